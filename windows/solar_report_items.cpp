/*
 * Connects the Reports-menu items for the solar calendars to their report functions, each through
 * a lambda that runs when the item is chosen. Before reporting, each lambda brings the shared date
 * record it reads up to the current moment, because the window that would normally refresh it may
 * be hidden.
 */
#include "windows/solar_report_items.h"


#include "almanac/date_convert_report.h"
#include "almanac/easter_comparison.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"

namespace orv {

void ConnectEasterComparison(OrvendalMDI* mdi, int32_t calendarType) {
    static constexpr const char* kItems[] = {"ReportEasterGregorian", "ReportEasterJulian", "ReportEasterSymmetry"};
    // A null mdi or a type outside kEasterByGregorian..kEasterBySymmetry connects nothing;
    // otherwise the type picks its item from kItems at calendarType - 1.
    if (!mdi || calendarType < kEasterByGregorian || calendarType > kEasterBySymmetry) return;
    mdi->ConnectReport(kItems[calendarType - 1], [calendarType] {
        // The report starts from the displayed year, whether or not the Gregorian window is shown
        // to keep its date up to date.
        if (CurrentGregorianDate.Fixed != Floor(CurrentMoment))
            CurrentGregorianDate = FixedToGregorian(CurrentMoment, false);
        ReportEasterComparison(calendarType);
    });
}

void ConnectDateConvertReport(OrvendalMDI* mdi) {
    if (!mdi) return;
    mdi->ConnectReport("ReportDateConvert", [mdi] {
        // The Symmetry record is renewed when its day differs from the current one or when
        // MonthInQuarter is 0.
        if (CurrentSymDate.Fixed != Floor(CurrentMoment) || CurrentSymDate.MonthInQuarter == 0)
            CurrentSymDate = FixedToSymRecord(CurrentMoment, false);
        // Each extra column appears only when that window object exists and its Window menu item
        // is checked.
        ReportDateConvertMonthly(Windows().julian && mdi->WindowItemChecked("JulianCal"),
                                 Windows().chinese && mdi->WindowItemChecked("OrientCal"));
    });
}

}  // namespace orv
