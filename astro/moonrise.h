// Moonrise and moonset: the moments at which the Moon's upper limb crosses the horizon of the
// current locale, found by bisection to one second on the observed altitude.
#pragma once

namespace orv::lunar {

// From the universal-time moment UT that starts a local day: the rise (set) found in the day
// centred on an estimate from the Moon's phase and altitude, universal time, or Never when that
// day holds none (the Moon stays up or down through it).
double Moonrise(double ut);
double Moonset(double ut);

// The rise (set) on local date FixedDate as a moment of the locale's clock (standard time plus
// daylight saving time while in force): FixedDate <= result < FixedDate + 1, or Never only when
// the Moon crosses the horizon that way nowhere in the date. The search above gives it where it
// brackets a crossing on the date; otherwise (near and beyond the polar circles a short, low
// appearance of the Moon lies beside its window) the whole date is scanned.
double MoonriseDST(double fixedDate);
double MoonsetDST(double fixedDate);

}  // namespace orv::lunar
