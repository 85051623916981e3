// Fuzz target for the reader of the user-defined locales: the input is the file
// "Orvendal-UDLs.ini", written to disk and read by the program's own settings store as a start
// reads it; the thirty locales, the chosen locale's number and the yerm era path are read as the
// preference loader reads them. A finding: a crash, a sanitizer report, or a locale the dialog and
// the calendars could not take (a name not read whole, a number out of its range or not finite).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/locale_entry.h"
#include "foundation/preferences_store.h"
#include "foundation/user_locale_store.h"
#include "fuzz_qt_support.h"
#include "fuzz_support.h"
#include "platform/qt/qt_platform.h"

namespace {

using namespace orv;

[[noreturn]] void Finding(int n, const char* what) {
    fuzz::Finding("user-defined locale %d: %s", n, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    fuzz::StartApplication();
    const std::string& folder = fuzz::ProcessFolder("user_locales");
    if (!fuzz::WriteFile(folder + "/Orvendal-UDLs.ini", {reinterpret_cast<const char*>(data), size})) return 0;
    QtPlatform store(folder);
    SetPlatform(&store);
    for (int n = 1; n <= kUserLocaleCount; ++n) {
        const Location loc = ReadUserLocale(n);
        const std::string stored = GetTextSetting(kLocalesApp, "User " + std::to_string(n), "Name", "");
        if (loc.FullName != (stored.empty() ? "User " + std::to_string(n) : stored)) Finding(n, "its name, not read whole");
        if (loc.ShortName != "User " + std::to_string(n)) Finding(n, "its short name");
        if (!(std::fabs(loc.Latitude) <= 90) || !(std::fabs(loc.Longitude) <= 360)) Finding(n, "its coordinates");
        if (!(std::fabs(loc.Zone) <= 24) || !std::isfinite(loc.Elevation)) Finding(n, "its zone or elevation");
        GetBoolSetting(kLocalesApp, "User " + std::to_string(n), "Chk", false);
    }
    GetLongSetting(kLocalesApp, "UserNum", "Num", 1);
    GetTextSetting(kLocalesApp, "YLC", "YP", "");
    store.TakeSettingsWarning();
    SetPlatform(nullptr);
    return 0;
}
