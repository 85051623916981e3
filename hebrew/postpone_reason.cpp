/*
 * Explains where Rosh Hashanah of a Hebrew year lies relative to the day of the molad of Tishrei.
 * It first checks the noon rule, then the weekday rule, and then the two rules that look at the
 * molad of the next or the previous Tishrei. It builds a reason in words and a string of rule
 * digits side by side. finishUp chooses which of the two is returned.
 */
#include "hebrew/postpone_reason.h"

#include "foundation/gregorian.h"
#include "hebrew/arithmetic.h"
#include "hebrew/molad.h"

namespace orv {

namespace {

// 18 hours of 1080 parts each is 19440 parts. Because the count starts at 18:00, that many parts
// lands on noon of the molad's day.
constexpr int64_t kNoonParts = 18 * 1080;  // noon, counted from 18:00 of the evening before

// Weekday (0 = Sunday) of a fixed day.
int32_t WeekdayOf(int64_t day) { return DayOfWeek(static_cast<double>(day)); }

// The weekday left after the molad-at-noon rule: the molad's day, or the next day from noon on.
int32_t WeekdayAfterNoonRule(const MoladParts& m) { return WeekdayOf(m.day + (m.parts >= kNoonParts ? 1 : 0)); }

}  // namespace

// days is Rosh Hashanah minus the molad's day. Zero means no rule applied, and the code stays
// empty. Every later test uses the weekday after the noon rule, so a postponement under R1 is
// counted before R2 is checked.
std::string PostponeReason(int32_t hYear, const std::string& newLine, bool web, bool finishUp) {
    const auto i = [web](const std::string& x) { return web ? "<i>" + x + "</i>" : x; };
    const int32_t lunation = ElapsedMonths19(hYear, 7);
    // The molad in whole parts, so a molad at noon exactly counts as at noon.
    const MoladParts mo = TraditionalMoladParts(lunation);
    const auto days = static_cast<int64_t>(HebrewNewYear(hYear)) - mo.day;
    std::string reason, code;
    if (days == 0) {
        reason = "on the day of the " + i("molad");
    } else {
        if (mo.parts >= kNoonParts) {
            reason = std::string("postponed due to ").append(i("molad")).append(" at or after noon (18h)");
            code = '1';
        }
        const int32_t w = WeekdayAfterNoonRule(mo);
        // Only w = 0, 3 and 5 pass. For example, 3·0 = 0, 3·3 = 9 ≡ 2 and 3·5 = 15 ≡ 1, while 1,
        // 2, 4 and 6 give 3, 6, 5 and 4.
        if ((3 * w) % 7 < 3) {  // Sunday, Wednesday or Friday
            code += "2";
            std::string detail;
            if (w == 0) {
                detail = i("Yom") + " 1 to 2" + newLine + "to avoid " + i("Hoshanah Rabbah") + " on " + i("Shabbat");
            } else if (w == 3) {
                detail = i("Yom") + " 4 to 5" + newLine + "to avoid " + i("Yom Kippur") + " just before " + i("Shabbat");
            } else {
                detail = i("Yom") + " 6 to " + i("Shabbat") + newLine + "to avoid " + i("Yom Kippur") + " right after " +
                         i("Shabbat");
            }
            reason = reason.empty() ? "postponed from " + detail : reason + newLine + "and then postponed from " + detail;
        } else if (w == 2 && !isHebrewLeapYear19(hYear)) {
            const MoladParts next = TraditionalMoladParts(lunation + 12);
            if (WeekdayAfterNoonRule(next) == 0) {
                reason = "postponed 2 days to prevent year " + std::to_string(hYear) + newLine +
                         "from being too long (year " + std::to_string(hYear + 1) + " postponed " +
                         (WeekdayOf(next.day) == 6 ? "2 days)" : "a day)");
                code += "3";
            }
        } else if (w == 1 && isHebrewLeapYear19(hYear - 1)) {
            // The previous year is a leap year, so its Tishrei molad lies 13 lunations back. The
            // rule needs it to fall on Wednesday once the noon rule has been applied.
            const MoladParts previous = TraditionalMoladParts(lunation - 13);
            if (WeekdayAfterNoonRule(previous) == 3) {
                reason = "postponed a day to prevent previous year" + newLine + "(leap year " +
                         std::to_string(hYear - 1) + ", postponed 2 days) from being too short";
                code += "4";
            }
        }
    }
    // Without finishUp, the code always precedes the colon, even when empty, so callers can split
    // the result at the first ":".
    if (finishUp) return i("Rosh Hashanah") + " " + reason + ".";
    return code + ":" + reason;
}

}  // namespace orv
