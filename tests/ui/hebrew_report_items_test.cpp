// The Hebrew report items of the Reports menu start their reports: the Save As dialog, the
// written file and the report-finished dialog.
#include <QAction>
#include <QCheckBox>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "support/report_text.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// The fixture sets the fake clock, starts the application, makes sure the Hebrew window is shown,
// makes a fresh temporary folder and swaps in a report-finished hook that only records the title
// and path it is given.
class HebrewReportItemsTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The clock is set before app_.Start(), so the application opens on this day and the
        // expected default names carry its year, 5786.
        platform_->clock = {2025, 10, 1, 12, 0, 0, 0};  // 9 Tishrei 5786
        app_.Start();
        mdi_ = Windows().mdi;
        // The window item is clicked only when it is unchecked, so the window ends up shown
        // whatever state the start left it in.
        if (!mdi_->WindowItemChecked("HebrewCal")) mdi_->HebrewCal_Click();
        // The process id in the folder name keeps test processes running at once out of each
        // other's files, and remove_all first clears anything an earlier run with the same id left
        // behind.
        dir_ = fs::temp_directory_path() / ("orv_ui_hebrew_reports_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The hook found here is kept so TearDown can put it back, because the recording lambda
        // captures this and must not outlive the fixture.
        shown_ = Hooks().showReportFinished;
        // The finished dialog is recorded instead of shown modally.
        Hooks().showReportFinished = [this](const std::string& title, const std::string&, const std::string& p,
                                            const std::string&) {
            finishedTitle_ = title;
            finishedPath_ = p;
        };
    }
    void TearDown() override {
        // The hook is restored first, before the folder and the base fixture go, so nothing later
        // reaches a lambda whose fixture is gone.
        Hooks().showReportFinished = shown_;
        fs::remove_all(dir_);
        UiTest::TearDown();
    }
    Application app_;
    OrvendalMDI* mdi_ = nullptr;
    fs::path dir_;
    decltype(Hooks().showReportFinished) shown_;
    std::string finishedTitle_;
    std::string finishedPath_;
};

TEST_F(HebrewReportItemsTest, ItemsStartTheirReports) {
    const struct {
        const char* item;
        const char* file;
        const char* defaultName;
        const char* dialogTitle;
        const char* finishedTitle;
        const char* piece;
    } cases[] = {
        {"ReportTraditionalMoladot", "moladot.htm", "Traditional-Moladot-Diaspora-5786-Greenwich",
         "Save As (Molad Times in Hours Parts)", "Traditional Moladot for Hebrew Year 5786",
         "<small>UT standard time</small>"},
        {"ReportProgressiveMoladot", "moladot.csv", "Progressive-Moladot-Diaspora-5786-Greenwich",
         "Save As (Molad Times in Hours Parts)", "Progressive Moladot for Hebrew Year 5786",
         "\"Progressive Molad Date (Traditional Calendar)\""},
        {"ReportZmanimMonth", "zmanim.tab", "Greenwich-Zmanim-5786-Tishrei", "Save As (Molad Times in Hours Parts)",
         "Jewish Ritual Times (Zmanim)", "Greenwich Zmanim 5786 Tishrei\r\n"},
        {"ReportOmer", "omer.csv", "Omer-Count-Diaspora-5786", "", "Omer Count", "\"Nisan 15\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = mdi_->ReportItem(c.item);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        // The requests and the recorded path are cleared for each case, so the size check and the
        // path check see only this item's dialog.
        platform_->saveAsRequests.clear();
        finishedPath_.clear();
        const fs::path path = dir_ / c.file;
        // The answer is queued before trigger(), because the item asks for its file while
        // trigger() runs and takes the answer from this queue.
        platform_->saveAsAnswers.push_back(SaveAsAnswer{path.string(), 0});
        item->trigger();
        ASSERT_EQ(platform_->saveAsRequests.size(), 1u);
        EXPECT_EQ(platform_->saveAsRequests[0].defaultName, c.defaultName);
        EXPECT_EQ(platform_->saveAsRequests[0].title, c.dialogTitle);
        EXPECT_EQ(finishedPath_, path.string());
        EXPECT_EQ(finishedTitle_, c.finishedTitle);
        EXPECT_NE(ReadAll(path).find(c.piece), std::string::npos);
        // After each report SuspendUpdates must be back at 0, so every suspension taken while
        // writing was undone.
        EXPECT_EQ(SuspendUpdates, 0);
    }
    // The items follow the Hebrew window.
    mdi_->ClickWindowItem("HebrewCal");
    for (const auto& c : cases) EXPECT_FALSE(mdi_->ReportItem(c.item)->isEnabled()) << c.item;
    mdi_->ClickWindowItem("HebrewCal");
    for (const auto& c : cases) EXPECT_TRUE(mdi_->ReportItem(c.item)->isEnabled()) << c.item;
}

// The Times Square location enables the daylight-saving box, and the month pages then carry one of
// two labels: Tishrei 5786 falls in New York's daylight-saving season and Kislev in its
// standard-time season.
TEST_F(HebrewReportItemsTest, ZmanimYearShortNamesWritesTheWebSetAndReadsTheDaylightSavingBox) {
    // The report reads the box as the panel shows it, not as the core last saw it.
    QAction* newYork = mdi_->findChild<QAction*>("SetTimesSquare");
    ASSERT_NE(newYork, nullptr);
    newYork->trigger();
    QCheckBox* dst = Windows().timeAstro->adjustDST();
    ASSERT_TRUE(dst->isEnabled());
    dst->setChecked(true);
    // The global is set false after the box is checked, so the two disagree and the Daylight
    // Saving label in tishrei.htm can only come from the box.
    AdjustDSTChecked = false;
    const fs::path index = dir_ / "index.htm";
    platform_->saveAsAnswers.push_back(SaveAsAnswer{index.string(), 0});
    mdi_->ReportItem("ZmanimYearShortNames")->trigger();
    ASSERT_EQ(platform_->saveAsRequests.size(), 1u);
    // The answered file becomes the index page, and the month pages such as tishrei.htm and
    // elul.htm are written beside it in the same folder.
    EXPECT_EQ(platform_->saveAsRequests[0].defaultName, "index.htm");
    EXPECT_EQ(finishedPath_, index.string());
    EXPECT_TRUE(fs::exists(dir_ / "tishrei.htm"));
    EXPECT_TRUE(fs::exists(dir_ / "elul.htm"));
    EXPECT_NE(ReadAll(dir_ / "tishrei.htm").find("(Daylight Saving)</a>"), std::string::npos);
    EXPECT_NE(ReadAll(dir_ / "kislev.htm").find("(Standard Time)</a>"), std::string::npos);
    EXPECT_EQ(SuspendUpdates, 0);
}

}  // namespace
}  // namespace orv
