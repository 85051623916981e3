// The weekly Torah portion of a day: the portion read on a Shabbat, or for a weekday on the
// coming Shabbat, in the annual cycle that restarts after Simchat Torah, with the seven pairs read
// together in some years and the joins that differ between Israel and the Diaspora.
#pragma once

#include <string>

#include "hebrew/arithmetic.h"

namespace orv {

// The 54 portions, index 1 = "Bereishit" to 54 = "V'zot Habrachah" (index 0 empty).
extern const char* const TorahPortionNames[55];

// The portion text for a day record built with its events ("Vayakhel-Pekudei" for a pair). A day
// with a festival, intermediate day, or on a weekday a fast, minor festival or Rosh Chodesh, gives
// that text with flag set and an empty text without it; years before 3623 give an empty text.
// The cycle start and the joins follow the current locale's outside-Israel flag; the skipped
// festival Shabbatot follow the day records.
std::string TorahPortion(const HebrewDayRecord& day, bool flag);

}  // namespace orv
