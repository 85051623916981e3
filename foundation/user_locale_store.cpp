#include "foundation/user_locale_store.h"

#include <cctype>
#include <cmath>
#include <string>

#include "foundation/preferences_store.h"

namespace orv {

Location ReadUserLocale(int n) {
    const std::string s = "User " + std::to_string(n);
    // The name is read whole: the longest name is a bound on typing, and a name stored longer
    // (an older file, one edited by hand) is the user's all the same.
    const std::string name = GetTextSetting(kLocalesApp, s, "Name", s);
    const auto number = [&s](const char* key, double low, double high) {
        const double v = GetDoubleSetting(kLocalesApp, s, key, 0);
        return std::isfinite(v) && v >= low && v <= high ? v : 0.0;
    };
    const double lat = number("Lat", -90, 90), lon = number("Long", -360, 360);
    const double elev = number("Elev", -12000, 100000), zone = number("Zone", -24, 24);
    const bool noDST = GetBoolSetting(kLocalesApp, s, "NoDST", false);
    const bool useLMT = GetBoolSetting(kLocalesApp, s, "UseLMT", false);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool outsideIsrael = upper.find("ISRAEL") == std::string::npos;
    return MakeLocation(s, name, lat, lon, elev, zone, noDST, outsideIsrael, useLMT);
}

}  // namespace orv
