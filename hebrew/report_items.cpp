/*
 * Binds the Reports menu's Hebrew year items to their report calls. There are five postponement
 * items, each with a fixed span of years, and six items covering anniversaries, birthdays and
 * yahrzeits. Each of the three kinds is counted either from the present year or from the original
 * year.
 */
#include "hebrew/report_items.h"

#include <utility>

#include "hebrew/anniversaries_report.h"
#include "hebrew/postponements_report.h"
#include "shell/orvendal_mdi.h"

namespace orv {

void ConnectHebrewYearReports(OrvendalMDI* mdi) {
    const std::pair<const char*, int32_t> postponements[] = {{"ListPostpone19years", 19},
                                                             {"ListPostpone57years", 57},
                                                             {"ListPostpone100years", 100},
                                                             {"ListPostpone500years", 500},
                                                             {"ListPostpone1000years", 1000}};
    // The count is copied into each callback through an init-capture, so every item keeps its own
    // span after the loop ends.
    for (const auto& [item, years] : postponements) mdi->ConnectReport(item, [n = years] { ReportPostponements(n); });

    struct AnnivItem {
        const char* item;
        AnnivKind kind;
        bool fromPresentYear;
    };
    const AnnivItem anniversaries[] = {{"AnnivPresentYear", AnnivKind::Anniversary, true},
                                       {"AnnivOriginalYear", AnnivKind::Anniversary, false},
                                       {"BirthPresentYear", AnnivKind::Birthday, true},
                                       {"BirthOriginalYear", AnnivKind::Birthday, false},
                                       {"YahrzeitPresentYear", AnnivKind::Yahrzeit, true},
                                       {"YahrzeitOriginalYear", AnnivKind::Yahrzeit, false}};
    // The kind and the starting-year choice are copied by value, so each callback carries its own
    // pair independently of the local array.
    for (const AnnivItem& a : anniversaries)
        mdi->ConnectReport(a.item, [k = a.kind, p = a.fromPresentYear] { ReportAnniv(k, p); });
}

}  // namespace orv
