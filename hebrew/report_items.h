// The Hebrew reports of the Reports menu that the Hebrew window starts: the tekufot, the
// anniversaries, birthdays and yahrzeits, and the Rosh Hashanah postponements.
#pragma once

namespace orv {

class OrvendalMDI;

void ConnectHebrewYearReports(OrvendalMDI* mdi);

}  // namespace orv
