// Visibility of the young crescent at dusk and of the old crescent at dawn, at the current locale,
// by a fixed test when the Sun is 4.5 degrees below the horizon: arc of light from 10.6 to 90
// degrees, geocentric lunar altitude above 4.1 degrees, and a phase of a young (0 to 90) or old
// (above 270) Moon. Moments are the locale's standard time; only their date matters to the tests.
#pragma once

#include <cstdint>

namespace orv::lunar {

// The arc of light when the new crescent is visible at dusk on the date of Moment, else 0.
double VisibleCrescent(double moment);
// The arc of light when the old crescent is visible at dawn on the date of Moment, else 0.
double VisibleOldCrescent(double moment);
// PlusOrMinus 1: the dusk of the first of the 5 days after Moment's date with a visible new
// crescent; otherwise the dawn of the first of the 5 days before it, going back, with a visible
// old crescent; Never when there is none.
double VisibleCrescentSearch(double moment, int16_t plusOrMinus);
// The dusk of the next (latest earlier) evening that begins a run of visible new crescents.
double VisibleCrescentAfter(double moment);
double VisibleCrescentBefore(double moment);
// The dawn of the next (latest earlier) morning that ends a run of visible old crescents.
double VisibleOldCrescentAfter(double moment);
double VisibleOldCrescentBefore(double moment);

// The searches above never look at their starting date, so from a new moon they miss a crescent
// seen on the new moon's own date (they turn to the neighbouring lunation, or to the next day of
// the run). These two count that date: NewMoon is a new moon's standard-time moment; the results
// are as the searches'.
// The dusk of the first visible new crescent of the lunation that NewMoon begins.
double FirstCrescentAfterNewMoon(double newMoon);
// The dawn of the last visible old crescent of the lunation that NewMoon ends.
double LastOldCrescentBeforeNewMoon(double newMoon);

}  // namespace orv::lunar
