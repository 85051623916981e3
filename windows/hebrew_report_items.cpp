/*
 * Connects the Hebrew report items of the Reports menu to their report functions. Each table pairs
 * a menu item's object name with the arguments its report takes, and a loop connects every entry
 * through the shell's ConnectReport. When a tekufot, zmanim, moladot or Omer report starts, the
 * time panel's daylight-saving box is first copied into the shared AdjustDST flags. The zmanim,
 * moladot and Omer reports also call EnsureCurrentHebrewDay before they run.
 */
#include "windows/hebrew_report_items.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <utility>

#include "foundation/state.h"
#include "hebrew/anniversaries_report.h"
#include "hebrew/jumps.h"
#include "hebrew/moladot_report.h"
#include "hebrew/omer_report.h"
#include "hebrew/postponements_report.h"
#include "hebrew/tekufot_report.h"
#include "hebrew/zmanim_report.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

// The reports follow the time panel's daylight-saving box as it stands.
void ReadDaylightSavingBox() {
    // With no time panel open, AdjustDSTChecked and AdjustDSTEnabled keep whatever values they
    // last had.
    if (TimeAstro* time = Windows().timeAstro) {
        AdjustDSTChecked = time->adjustDST()->isChecked();
        AdjustDSTEnabled = time->adjustDST()->isEnabled();
    }
}

// The tekufot report prints the time panel's Julian-day choice and tooltips.
void StartTekufot(int32_t mode) {
    // Without a time panel, the panel texts stay as they were constructed.
    TekufotPanelTexts panel;
    ReadDaylightSavingBox();
    if (TimeAstro* time = Windows().timeAstro) {
        panel.jdCaption = time->jdMjdToggle()->text().toStdString();
        // The JD/MJD widget is found by its object name; if no child has that name, jdTip is left
        // as constructed.
        if (const auto* jd = time->findChild<QWidget*>("JD_MJD")) panel.jdTip = jd->toolTip().toStdString();
        panel.dayTip = time->fixedDayNum()->toolTip().toStdString();
    }
    ReportTekufot(mode, panel);
}

}  // namespace

void ConnectHebrewYearReports(OrvendalMDI* mdi) {
    const std::pair<const char*, int32_t> tekufot[] = {
        {"ReportTekufotZone", 0}, {"ReportTekufotSolar", 1}, {"ReportTekufotApparent", 2}};
    // The mode is captured by copy as m because a structured binding cannot be captured by name
    // before C++20. Modes 0, 1 and 2 go to StartTekufot unchanged.
    for (const auto& [item, mode] : tekufot) mdi->ConnectReport(item, [m = mode] { StartTekufot(m); });

    // Each item passes the number that matches the count in its name to ReportPostponements; for
    // example, ListPostpone57years runs ReportPostponements(57).
    const std::pair<const char*, int32_t> postponements[] = {{"ListPostpone19years", 19},
                                                             {"ListPostpone57years", 57},
                                                             {"ListPostpone100years", 100},
                                                             {"ListPostpone500years", 500},
                                                             {"ListPostpone1000years", 1000}};
    for (const auto& [item, years] : postponements) mdi->ConnectReport(item, [n = years] { ReportPostponements(n); });

    struct AnnivItem {
        const char* item;
        AnnivKind kind;
        bool fromPresentYear;
    };
    // Each kind has two items. The PresentYear item passes true and the OriginalYear item passes
    // false, together with the kind, to ReportAnniv.
    const AnnivItem anniversaries[] = {{"AnnivPresentYear", AnnivKind::Anniversary, true},
                                       {"AnnivOriginalYear", AnnivKind::Anniversary, false},
                                       {"BirthPresentYear", AnnivKind::Birthday, true},
                                       {"BirthOriginalYear", AnnivKind::Birthday, false},
                                       {"YahrzeitPresentYear", AnnivKind::Yahrzeit, true},
                                       {"YahrzeitOriginalYear", AnnivKind::Yahrzeit, false}};
    for (const AnnivItem& a : anniversaries)
        mdi->ConnectReport(a.item, [k = a.kind, p = a.fromPresentYear] { ReportAnniv(k, p); });
}

void ConnectZmanimMoladotOmerReports(OrvendalMDI* mdi) {
    // std::function lets lambdas of different types share one array.
    const std::pair<const char*, std::function<void()>> reports[] = {
        {"ReportZmanimMonth", [] { ReportZmanim(false, false); }},
        {"ZmanimYearShortNames", [] { ReportZmanim(true, true); }},
        {"ZmanimYearLongNames", [] { ReportZmanim(true, false); }},
        {"ReportTraditionalMoladot", [] { ReportMoladot(false); }},
        {"ReportProgressiveMoladot", [] { ReportMoladot(true); }},
        {"ReportOmer", [] { ReportOmerCount(); }},
    };
    for (const auto& [item, report] : reports) {
        // Each report is copied into the connected slot, so the array may go out of scope after
        // the loop. The daylight-saving box is read when the item is clicked, not when it is
        // connected.
        mdi->ConnectReport(item, [report = report] {
            // The reports read the displayed day's record.
            ReadDaylightSavingBox();
            EnsureCurrentHebrewDay();
            report();
        });
    }
}

}  // namespace orv
