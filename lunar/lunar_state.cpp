/*
 * Defines the lunar calendars' shared variables and ResetLunarState, which gives them their
 * start-up values. The reset empties the oriental caches, clears the Yerm era file and its offset,
 * and puts the Yerm calendar back on its fixed cycle. It then turns English names on and copies in
 * the oriental window's four background and text colours.
 */
#include "lunar/lunar_state.h"

#include "lunar/oriental.h"
#include "lunar/yerm_eras.h"

namespace orv {

// The oriental window's start-up colours of the Chinese, Japanese, Korean and Vietnamese variants.
constexpr std::array<int32_t, 4> kOrientBackColors = {255, 16777215, 16777215, 65535};
constexpr std::array<int32_t, 4> kOrientForeColors = {65535, 217, 16711680, 255};

std::string YermEraPath;
double EraOneMLCoffset{};
int32_t LunationOffset{};
std::string LunationName;
bool OrientUseEnglish{};
std::array<int32_t, 4> OrientBackColor{};
std::array<int32_t, 4> OrientForeColor{};

void ResetLunarState() {
    oriental::EmptyOrientCaches();
    YermEraPath.clear();
    EraOneMLCoffset = 0;
    lunar::ResetYermCalendar();
    LunationOffset = 0;
    LunationName.clear();
    OrientUseEnglish = true;
    OrientBackColor = kOrientBackColors;
    OrientForeColor = kOrientForeColors;
}

}  // namespace orv
