// The Previous and Next jumps of the Symmetry calendar. Each starts from the Symmetry date of the
// displayed day (CurrentSymDate, renewed first when the window is hidden and its refresh has not
// kept it), only sets CurrentMoment, and leaves the refresh to the menu. plusOrMinus is -1 for
// Previous and +1 for Next.
#pragma once

#include <cstdint>

namespace orv {

// To the first day of the next or previous leap week, at midnight.
void JumpLeapWeek(int16_t plusOrMinus);
// To the next or previous new-year moment of the active rule (the first day of the year under
// the ISO rules), with its fraction of a day.
void JumpNYmoment(int16_t plusOrMinus);
// To the start of the next leap cycle, or of the current or previous one; from the first year of
// a cycle exactly one cycle of days on or back, the time of day kept.
void JumpSymCycle(int16_t plusOrMinus);
// To the next or previous fixed Easter (the Sunday among April 4 to 10), at midnight.
void JumpFixedEaster(int16_t plusOrMinus);

}  // namespace orv
