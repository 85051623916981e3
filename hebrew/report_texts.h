// Texts the Hebrew reports share: the locale caption of a web page, the short Gregorian date of a
// day and the clock time of a moment as the reports print them.
#pragma once

#include <string>

namespace orv {

// The time panel's caption (the current locale's description) escaped for a web page, its
// degree signs as "&deg;".
std::string HtmlLocaleCaption();
// "Sat Apr 12, 2025": the weekday and month abbreviated to three letters.
std::string ShortGregorianText(double fixed);
// The time panel's daylight-saving box is enabled (the locale observes it) and ticked.
bool DaylightSavingApplies();

}  // namespace orv
