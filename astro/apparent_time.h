// Local apparent time, the clock of the sundial: local mean time of the current locale corrected
// by the equation of time. Moments are in the current day numbering.
#pragma once

namespace orv {

double LocalToApparent(double moment);       // local mean + equation of time
double ApparentToLocal(double moment);       // apparent - equation of time at the apparent moment
double ApparentToUniversal(double moment);   // local apparent to UT

}  // namespace orv
