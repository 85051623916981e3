// The mean-month excess of a yerm era as an exact fraction of seconds.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// Months x Excess (seconds) rounded half to even over Months, reduced and written as a mixed
// number: "4 + 44 / 49", compact "4+44/49", or the HTML form with web; "0" when the total rounds
// to 0; a negative value as "–(98 + 14 / 17)".
std::string ExcessFract(double excess, int32_t months, bool web, bool compact);

}  // namespace orv
