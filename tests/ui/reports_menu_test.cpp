// The Reports menu: the whole tree is there, and the twilight items start their reports.
#include <QAction>
#include <QMenu>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"
#include "support/report_files.h"
#include "ui_test_support.h"

namespace orv {
namespace {

// Each test in this fixture starts the program with its shown date set to 10 February 2024.
class ReportsMenuTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 2, 10);
    }
};

// Report items are looked up by object name through ReportItem. The names in the output identify
// any item that is missing.
TEST_F(ReportsMenuTest, EveryItemIsPresent) {
    const char* items[] = {
        "AstroMonth", "AstroYearShort", "AstroYearLong", "ReportLunarYerm", "ReportLunarSaros",
        "ReportLunarMetonic", "ReportLunarTripleSaros", "ReportLunarTripleMetonic", "ReportSolarEvents19",
        "ReportSolarEvents57", "ReportSolarEvents100", "ReportSolarEvents500", "ReportSolarEvents1000",
        "OrientEventsNo60", "OrientEvents60", "OrientEvents60sb", "ReportEasterSymmetry", "ReportEasterGregorian",
        "ReportEasterJulian", "ReportZmanimMonth", "ZmanimYearShortNames", "ZmanimYearLongNames",
        "ReportTekufotZone", "ReportTekufotSolar", "ReportTekufotApparent", "AnnivPresentYear",
        "AnnivOriginalYear", "BirthPresentYear", "BirthOriginalYear", "YahrzeitPresentYear",
        "YahrzeitOriginalYear", "ReportOmer", "ReportTraditionalMoladot", "ReportProgressiveMoladot",
        "ListPostpone19years", "ListPostpone57years", "ListPostpone100years", "ListPostpone500years",
        "ListPostpone1000years", "Hebrew_Possible_Weekdays", "ReportYermMolad", "ReportPersianLeap",
        "ReportSymLeapMenu", "ReportDateConvert", "ReportYermConjMidnight", "ReportYermConjPriorSunset",
        "ReportYermConjPriorNoon", "ReportYermConjPriorMidnight", "ReportYermQ1", "ReportYermFull", "ReportYermQ3"};
    for (const char* name : items) EXPECT_NE(mdi_->ReportItem(name), nullptr) << name;
    // findChild searches recursively by default, so submenus nested at any depth below ReportsMenu
    // are found from that one root.
    for (const char* sub : {"AstronomyReports", "AstroYear", "ReportLunarEvents", "ReportSolarEvents", "OrientEvents",
                            "EasterCompare", "HebrewReports", "ReportZmanimYear", "ReportTekufot",
                            "ReportHebrewAnniv", "ReportHebrewBirthdays", "ReportYahrzeits", "ReportMoladot",
                            "Postponements", "ReportYerm", "ReportYermConj"}) {
        EXPECT_NE(mdi_->menu("ReportsMenu")->findChild<QMenu*>(sub), nullptr) << sub;
    }
    EXPECT_EQ(mdi_->ReportItem("ReportLunarMetonic")->text().toStdString(), "Metonic Cycle (19 years = 235 months)");
    EXPECT_TRUE(mdi_->ReportItem("AstroMonth")->isEnabled());
}

TEST_F(ReportsMenuTest, TwilightForMonthWritesTheDisplayedMonth) {
    namespace fs = std::filesystem;
    // The process id in the name keeps concurrent test runs from writing to the same temporary
    // file.
    const fs::path path = fs::temp_directory_path() / ("orv_reports_menu_" + std::to_string(::getpid()) + ".csv");
    // The scripted platform answers the next Save As dialog with this path instead of asking a
    // user.
    platform_->saveAsAnswers.push_back(SaveAsAnswer{path.string(), 0});
    {
        // The finished dialog is recorded instead of shown modally.
        const testing::FinishedReports finished;
        mdi_->ReportItem("AstroMonth")->trigger();
        EXPECT_EQ(finished.LastPath(), path.string());
    }
    // The report asked for a file name exactly once.
    ASSERT_EQ(platform_->saveAsRequests.size(), 1u);
    // The default name ends with the month shown in SetUp, 2024-Feb, so this proves that the
    // displayed month was used.
    EXPECT_EQ(platform_->saveAsRequests[0].defaultName, "Greenwich-Twilight-Astro-Info-2024-Feb");
    EXPECT_TRUE(fs::exists(path));
    // EXPECT failures do not stop the test, so the file is removed even if the check above fails.
    fs::remove(path);
    // The report run leaves no update suspension outstanding.
    EXPECT_EQ(SuspendUpdates, 0);
}

}  // namespace
}  // namespace orv
