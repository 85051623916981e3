// The Reports menu of the main window: every report of the program starts here, and the time
// panel's twilight report.
#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include "almanac/twilight_report.h"
#include "foundation/state.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

// One item of the menu tree: a submenu when it has children (Depth counts the nesting).
struct ReportMenuEntry {
    // Nesting level 0 to 2, used as an index into AddReportsMenu's parents array, so an entry at
    // depth n must come after a submenu entry at depth n-1.
    int depth;
    // Object name of the leaf action; for a submenu it names the QMenu, and its menu action gets
    // the same name plus "Item".
    const char* name;
    const char* caption;
    // True makes the entry a QMenu that receives the deeper entries after it; false makes a
    // disabled leaf action.
    bool submenu;
};

// Listed depth-first: each submenu is followed directly by its children. For example, AstroYear
// (depth 1) becomes parents[2], so the next two depth-2 entries land in it, until
// ReportLunarEvents (depth 1) replaces parents[2].
constexpr ReportMenuEntry kReportItems[] = {
    {0, "AstronomyReports", "&Astronomy...", true},
    {1, "AstroMonth", "Twilight for &Month", false},
    {1, "AstroYear", "Twilight for &Year", true},
    {2, "AstroYearShort", "&Short File Names (month) for Web", false},
    {2, "AstroYearLong", "&Long File Names (locale year month)", false},
    {1, "ReportLunarEvents", "Lunar Events", true},
    {2, "ReportLunarYerm", "Basic Yerm Cycle (17+17+15=49 months)", false},
    {2, "ReportLunarSaros", "Saros (223 months)", false},
    {2, "ReportLunarMetonic", "Metonic Cycle (19 years = 235 months)", false},
    {2, "ReportLunarTripleSaros", "Triple Saros (Exeligmos = 669 months)", false},
    {2, "ReportLunarTripleMetonic", "Triple Metonic (3 x 235 = 705 months)", false},
    {1, "ReportSolarEvents", "Solar Events", true},
    {2, "ReportSolarEvents19", "for 19 years", false},
    {2, "ReportSolarEvents57", "for 3 x 19 = 57 years", false},
    {2, "ReportSolarEvents100", "for 100 years", false},
    {2, "ReportSolarEvents500", "for 500 years", false},
    {2, "ReportSolarEvents1000", "for 1000 years", false},
    {0, "OrientEvents", "Chinese Calendar Events", true},
    {1, "OrientEventsNo60", "without 60-day cycle", false},
    {1, "OrientEvents60", "with 60-day cycle (numbers only)", false},
    {1, "OrientEvents60sb", "with 60-day cycle (numbers and names)", false},
    {0, "EasterCompare", "&Easter Comparison...", true},
    {1, "ReportEasterSymmetry", "by &Symmetry dates", false},
    {1, "ReportEasterGregorian", "by &Gregorian dates", false},
    {1, "ReportEasterJulian", "by &Julian dates", false},
    {0, "HebrewReports", "&Hebrew...", true},
    {1, "ReportZmanimMonth", "&Zmanim for Month", false},
    {1, "ReportZmanimYear", "Zmanim for Year...", true},
    {2, "ZmanimYearShortNames", "Short File Names (month) for Web", false},
    {2, "ZmanimYearLongNames", "Long File Names (locale year month)", false},
    {1, "ReportTekufot", "&Tekufot for Year", true},
    {2, "ReportTekufotZone", "by Local &Zone Time", false},
    {2, "ReportTekufotSolar", "by Local Mean &Solar Time", false},
    {2, "ReportTekufotApparent", "by Local &Apparent Time", false},
    {1, "ReportHebrewAnniv", "&Anniversaries for Date", true},
    {2, "AnnivPresentYear", "from &Present Year", false},
    {2, "AnnivOriginalYear", "from &Original Year", false},
    {1, "ReportHebrewBirthdays", "&Birthdays for Date", true},
    {2, "BirthPresentYear", "from &Present Year", false},
    {2, "BirthOriginalYear", "from &Original Year", false},
    {1, "ReportYahrzeits", "&Yahrzeits for Date", true},
    {2, "YahrzeitPresentYear", "from &Present Year", false},
    {2, "YahrzeitOriginalYear", "from &Original Year", false},
    {1, "ReportOmer", "&Omer Count for Year", false},
    {1, "ReportMoladot", "&Moladot for Year", true},
    {2, "ReportTraditionalMoladot", "&Traditional", false},
    {2, "ReportProgressiveMoladot", "&Progressive", false},
    {1, "Postponements", "&List New Year Postponements", true},
    {2, "ListPostpone19years", "for 19 years", false},
    {2, "ListPostpone57years", "for 3 x 19 = 57 years", false},
    {2, "ListPostpone100years", "for 100 years", false},
    {2, "ListPostpone500years", "for 500 years", false},
    {2, "ListPostpone1000years", "for 1000 years", false},
    {1, "Hebrew_Possible_Weekdays", "&Possible Weekdays (all dates)", false},
    {1, "ReportYermMolad", "Yerm Eras for Traditional Molad", false},
    {0, "ReportPersianLeap", "&Persian Leap Years", false},
    {0, "ReportSymLeapMenu", "&Symmetry Leap Years", false},
    {0, "ReportDateConvert", "Date Convert Sheet", false},
    {0, "ReportYerm", "&Yerm Eras for Mean Lunar...", true},
    {1, "ReportYermConj", "&Conjunctions, count time from...", true},
    {2, "ReportYermConjMidnight", "mean &midnight", false},
    {2, "ReportYermConjPriorSunset", "prior mean &sunset = Hebrew day", false},
    {2, "ReportYermConjPriorNoon", "prior mean &noon = molad zakein", false},
    {2, "ReportYermConjPriorMidnight", "prior mean midnight", false},
    {1, "ReportYermQ1", "&First Quadratures", false},
    {1, "ReportYermFull", "&Oppositions", false},
    {1, "ReportYermQ3", "&Last Quadratures", false},
};

}  // namespace

// Builds the whole Reports tree from kReportItems in one pass, then connects the three twilight
// leaves. The "ReportsMenu" menu must already exist, since it is used as the depth-0 parent.
void OrvendalMDI::AddReportsMenu() {
    // Slot d holds the menu that receives depth-d entries. There are three slots, so only entries
    // at depth 0 or 1 may be submenus.
    QMenu* parents[3] = {menu("ReportsMenu"), nullptr, nullptr};
    for (const ReportMenuEntry& item : kReportItems) {
        QMenu* parent = parents[item.depth];
        if (item.submenu) {
            QMenu* sub = parent->addMenu(QString::fromUtf8(item.caption));
            sub->setObjectName(item.name);
            // The distinct suffix keeps a name search for the submenu's action from meeting the
            // QMenu of the same name.
            sub->menuAction()->setObjectName(QString(item.name) + "Item");
            // Each later entry one level deeper goes into this submenu, until another submenu at
            // the same depth overwrites the slot.
            parents[item.depth + 1] = sub;
            continue;
        }
        // Only leaf actions are disabled and marked; submenus stay enabled, so their lists can be
        // opened even when every item in them is greyed.
        QAction* a = parent->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(item.name);
        // Reports that are not part of the program yet stay disabled until ConnectReport.
        a->setProperty("needsBuild", true);
        a->setEnabled(false);
    }
    // Only these three leaves get handlers here; every other report item keeps the disabled,
    // needsBuild state set above.
    const std::pair<const char*, void (OrvendalMDI::*)()> handlers[] = {
        {"AstroMonth", &OrvendalMDI::AstroMonth_Click},
        {"AstroYearShort", &OrvendalMDI::AstroYearShort_Click},
        {"AstroYearLong", &OrvendalMDI::AstroYearLong_Click},
    };
    // The init-capture copies the member pointer into the lambda, so the lambda does not depend on
    // the local handlers array after this function returns.
    for (const auto& [name, handler] : handlers) ConnectReport(name, [this, h = handler] { (this->*h)(); });
}

// The search runs through nested submenus, so any leaf name can be given. It returns null when the
// Reports menu is missing or no QAction has that name; a submenu's own name finds nothing, because
// its action is named with "Item".
QAction* OrvendalMDI::ReportItem(const QString& name) const {
    QMenu* reports = menu("ReportsMenu");
    return reports ? reports->findChild<QAction*>(name) : nullptr;
}

// Month report: year=false, shortNames=false. Does nothing while the time panel does not exist.
void OrvendalMDI::AstroMonth_Click() {
    if (Windows().timeAstro) Windows().timeAstro->ReportTwilight(false, false);
}

// Year report with short file names: year=true, shortNames=true.
void OrvendalMDI::AstroYearShort_Click() {
    if (Windows().timeAstro) Windows().timeAstro->ReportTwilight(true, true);
}

// Year report with long file names: year=true, shortNames=false.
void OrvendalMDI::AstroYearLong_Click() {
    if (Windows().timeAstro) Windows().timeAstro->ReportTwilight(true, false);
}

// Copies the panel's current check-box state into AdjustDSTChecked and AdjustDSTEnabled, then
// calls the free almanac ReportTwilight with the state of the LP180 item.
void TimeAstro::ReportTwilight(bool year, bool shortNames) {
    // The report reads the daylight-saving check box and the phase-range choice as they stand.
    AdjustDSTChecked = adjustDST()->isChecked();
    AdjustDSTEnabled = adjustDST()->isEnabled();
    // The LP180 flag counts as false when there is no main window or no action of that name.
    const QAction* lp180 = mdi_ ? mdi_->findChild<QAction*>("LP180") : nullptr;
    orv::ReportTwilight(year, shortNames, lp180 && lp180->isChecked());
}

}  // namespace orv
