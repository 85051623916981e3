// The Reports-menu items of the Easter comparison, the date-conversion sheet and the possible
// weekdays: each is available with the window that owns it and writes its report from the
// displayed moment.
#include <QAction>
#include <QMenu>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/gregorian.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "solar/solar_state.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Each test starts on 10 February 2024; a test that needs another moment sets CurrentMoment and
// calls UpdateStatus so the windows show it.
class ReportItemsTest : public testing::ReportUiTest {
protected:
    void SetUp() override {
        ReportUiTest::SetUp();
        StartOn(2024, 2, 10);
    }
    // Triggers the item with the Save As dialog answering Name; returns the file's text.
    std::string Run(const char* item, const std::string& name) { return RunItem(item, name); }
    // Clicks the Window-menu item only when its check differs from Shown, so a call that asks for
    // the state the item already has changes nothing.
    void Show(const char* windowItem, bool shown) {
        if (mdi_->WindowItemChecked(windowItem) != shown) mdi_->ClickWindowItem(windowItem);
    }
    static bool Has(const std::string& text, const std::string& part) { return testing::Has(text, part); }
};

TEST_F(ReportItemsTest, EasterComparisonStartsFromTheDisplayedYear) {
    QAction* gregorian = mdi_->ReportItem("ReportEasterGregorian");
    ASSERT_TRUE(gregorian->isEnabled());
    // Even with the Gregorian window hidden the report starts from the displayed year.
    Show("GregCal", false);
    // A moment in 2031 makes 2031 the displayed year; the report's first row must be 2031, with no
    // row for 2030.
    CurrentMoment = GregorianToFixed(2031, 6, 1);
    Windows().timeAstro->UpdateStatus();
    // Uniform Easter is switched on before the report so that the checks below can show it is
    // still on afterwards, with its menu item checked.
    mdi_->Item("UniformEaster")->trigger();
    ASSERT_TRUE(UniformEaster);
    const Location before = CurrentLocation;
    const std::string text = Run("ReportEasterGregorian", "easter.tab");
    EXPECT_TRUE(Has(text, "\r\n2031\t")) << text.substr(0, 300);
    EXPECT_FALSE(Has(text, "\r\n2030\t"));
    // The proposed file name carries the start year taken from the displayed moment.
    EXPECT_EQ(platform_->saveAsRequests.back().defaultName, "Easter-by-Gregorian-Dates-start-2031");
    EXPECT_TRUE(UniformEaster);
    EXPECT_TRUE(mdi_->Item("UniformEaster")->isChecked());
    // Writing the report leaves the location and the update suspension as they were, and records
    // exactly one finished path.
    EXPECT_EQ(CurrentLocation.ShortName, before.ShortName);
    EXPECT_EQ(SuspendUpdates, 0);
    EXPECT_EQ(finished_->paths.size(), 1u);
}

TEST_F(ReportItemsTest, EachItemIsAvailableWithItsWindow) {
    ASSERT_NE(Windows().julian, nullptr);
    ASSERT_NE(Windows().hebrew, nullptr);
    ASSERT_NE(Windows().symmetry, nullptr);
    // The item's enabled state follows its window: hidden disables it, shown enables it.
    Show("JulianCal", false);
    EXPECT_FALSE(mdi_->ReportItem("ReportEasterJulian")->isEnabled());
    Show("JulianCal", true);
    EXPECT_TRUE(mdi_->ReportItem("ReportEasterJulian")->isEnabled());
    CurrentMoment = GregorianToFixed(2024, 6, 1);
    Windows().timeAstro->UpdateStatus();
    EXPECT_TRUE(Has(Run("ReportEasterJulian", "julian.csv"), "\"Easter Comparison by Julian Dates\""));

    Show("HebrewCal", false);
    EXPECT_FALSE(mdi_->ReportItem("Hebrew_Possible_Weekdays")->isEnabled());
    Show("HebrewCal", true);
    EXPECT_TRUE(mdi_->ReportItem("Hebrew_Possible_Weekdays")->isEnabled());
    // Saving under the print name also writes a view page beside it, named with "view" in place of
    // "print".
    Run("Hebrew_Possible_Weekdays", "weekdays-print.htm");
    EXPECT_TRUE(fs::exists(folder_ / "weekdays-print.htm"));
    EXPECT_TRUE(fs::exists(folder_ / "weekdays-view.htm"));

    // The Symmetry window connects its two.
    Show("SymCal", true);
    EXPECT_TRUE(mdi_->ReportItem("ReportEasterSymmetry")->isEnabled());
    EXPECT_TRUE(mdi_->ReportItem("ReportDateConvert")->isEnabled());
}

TEST_F(ReportItemsTest, DateConvertSheetHasTheColumnsOfTheShownWindows) {
    ASSERT_NE(Windows().symmetry, nullptr);
    ASSERT_NE(Windows().julian, nullptr);
    ASSERT_TRUE(mdi_->ReportItem("ReportDateConvert")->isEnabled());
    CurrentMoment = GregorianToFixed(2024, 6, 1);
    Windows().timeAstro->UpdateStatus();
    // With the Julian window shown, the sheet's header has a Julian date column right after the
    // Gregorian one.
    Show("JulianCal", true);
    EXPECT_TRUE(Has(Run("ReportDateConvert", "with.tab"), "\tGreg date\tJulian date"));
    Show("JulianCal", false);
    // Julian and Orient are both hidden, so the header ends after "Greg date" and each row ends
    // after its Gregorian date, as in the Jan 1 row.
    Show("OrientCal", false);
    const std::string without = Run("ReportDateConvert", "without.tab");
    // The proposed name takes its year, 2024, from the displayed moment.
    EXPECT_EQ(platform_->saveAsRequests.back().defaultName, "Symmetry454-Date-Convert-2024");
    EXPECT_TRUE(Has(without, "\tGreg date\r\n"));
    EXPECT_TRUE(Has(without, "\tJan 1\tJan 1\r\n"));
}

}  // namespace
}  // namespace orv
