// Why Rosh Hashanah of a year falls where it does: on the day of the molad of Tishrei, or one or
// two days later under the four postponement rules.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// With finishUp: "Rosh Hashanah " + the reason + "."; without: the rule code ("", "1", "12",
// "2", "3" or "4"), ":" and the reason. NewLine separates the parts of a two-part reason; web
// wraps the Hebrew words and "molad" in <i> and </i>.
std::string PostponeReason(int32_t hYear, const std::string& newLine, bool web, bool finishUp);

}  // namespace orv
