/*
 * Converts between local mean and apparent time by adding or subtracting the equation of time,
 * taken at the moment's universal time.
 */
#include "astro/apparent_time.h"

#include "astro/solar.h"
#include "foundation/time_zones.h"

namespace orv {

double LocalToApparent(double moment) { return moment + EquationOfTime(LocalToUniversal(moment)); }

double ApparentToLocal(double moment) { return moment - EquationOfTime(LocalToUniversal(moment)); }

double ApparentToUniversal(double moment) { return LocalToUniversal(ApparentToLocal(moment)); }

}  // namespace orv
