// The Reports-menu items of the zmanim, moladot and Omer reports, connected by the Hebrew window.
#pragma once

namespace orv {

class OrvendalMDI;

void ConnectZmanimMoladotOmerReports(OrvendalMDI* mdi);

}  // namespace orv
