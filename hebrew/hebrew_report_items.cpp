/*
 * Wires six Reports-menu items to the zmanim, moladot and Omer reports through the MDI window.
 * Each handler runs in a fixed order: it copies the time panel's daylight-saving box state (when
 * the panel exists), makes sure the displayed day's Hebrew record is current, and then runs its
 * report.
 */
#include "hebrew/hebrew_report_items.h"

#include <QCheckBox>

#include <functional>
#include <utility>

#include "foundation/state.h"
#include "hebrew/jumps.h"
#include "hebrew/moladot_report.h"
#include "hebrew/omer_report.h"
#include "hebrew/zmanim_report.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace orv {

void ConnectZmanimMoladotOmerReports(OrvendalMDI* mdi) {
    const std::pair<const char*, std::function<void()>> reports[] = {
        {"ReportZmanimMonth", [] { ReportZmanim(false, false); }},
        {"ZmanimYearShortNames", [] { ReportZmanim(true, true); }},
        {"ZmanimYearLongNames", [] { ReportZmanim(true, false); }},
        {"ReportTraditionalMoladot", [] { ReportMoladot(false); }},
        {"ReportProgressiveMoladot", [] { ReportMoladot(true); }},
        {"ReportOmer", [] { ReportOmerCount(); }},
    };
    for (const auto& [item, report] : reports) {
        // The init-capture copies the std::function into the handler, because the local array ends
        // when this function returns.
        mdi->ConnectReport(item, [report = report] {
            // The reports read the displayed day's record and the time panel's daylight-saving box.
            if (TimeAstro* panel = Windows().timeAstro) {
                AdjustDSTChecked = panel->adjustDST()->isChecked();
                AdjustDSTEnabled = panel->adjustDST()->isEnabled();
            }
            EnsureCurrentHebrewDay();
            report();
        });
    }
}

}  // namespace orv
