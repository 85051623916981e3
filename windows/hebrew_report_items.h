// The Hebrew reports of the Reports menu that the Hebrew window starts: the tekufot, the
// anniversaries, birthdays and yahrzeits, the Rosh Hashanah postponements, the zmanim, the
// moladot and the Omer count.
#pragma once

namespace orv {

class OrvendalMDI;

void ConnectHebrewYearReports(OrvendalMDI* mdi);
void ConnectZmanimMoladotOmerReports(OrvendalMDI* mdi);

}  // namespace orv
