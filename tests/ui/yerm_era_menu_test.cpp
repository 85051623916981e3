// The yerm-era items of the Reports menu start the report with their phase and offset, and the
// molad report installs its era file for the Yerm calendar.
#include <QAction>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"
#include "lunar/yerm_eras.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"
#include "support/report_files.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Each test starts the program through StartOn at a fixed year, month and day, and gets folder_, a
// scratch folder for the report and era files it writes.
class YermEraMenuTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 2, 10);
    }
    testing::ScratchFolder folder_{"orv_yerm_menu_"};
};

// Each yerm-era item must exist, be enabled and ask exactly one Save As question whose proposed
// name tells its report apart; an empty answer is queued before each trigger so the question gets
// a reply without a path.
TEST_F(YermEraMenuTest, EachItemAsksForItsOwnReport) {
    struct Case {
        const char* item;
        const char* name;  // the proposed file name
    };
    const Case cases[] = {
        {"ReportYermMolad", "Traditional-Molad-Yerm-Eras"},
        {"ReportYermConjMidnight", "UT-Conjunction-Yerm-Eras"},
        {"ReportYermConjPriorSunset", "UT-Conjunction-plus6h-Yerm-Eras"},
        {"ReportYermConjPriorNoon", "UT-Conjunction-plus12h-Yerm-Eras"},
        {"ReportYermConjPriorMidnight", "UT-Conjunction-plus24h-Yerm-Eras"},
        {"ReportYermQ1", "UT-First-Quadrature-Yerm-Eras"},
        {"ReportYermFull", "UT-Opposition-Yerm-Eras"},
        {"ReportYermQ3", "UT-Last-Quadrature-Yerm-Eras"},
    };
    for (const Case& c : cases) {
        QAction* item = mdi_->ReportItem(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_TRUE(item->isEnabled()) << c.item;
        platform_->saveAsAnswers.push_back(std::nullopt);
        // Counting the requests before the trigger makes the check below hold for this item alone:
        // with three earlier requests, exactly four must follow.
        const size_t asked = platform_->saveAsRequests.size();
        item->trigger();
        ASSERT_EQ(platform_->saveAsRequests.size(), asked + 1) << c.item;
        EXPECT_EQ(platform_->saveAsRequests.back().defaultName, c.name);
    }
}

// The molad report, saved as Molad.htm, must leave its era file Molad.txt beside it under the same
// stem, make that file the one YermEraPath names, enable the revert item and leave SuspendUpdates
// at zero.
TEST_F(YermEraMenuTest, MoladReportInstallsItsEraFile) {
    // With the lunar window closed, the revert item still follows the newly installed file.
    QAction* lunarItem = mdi_->findChild<QAction*>("LunarWindow");
    ASSERT_NE(lunarItem, nullptr);
    // Triggering the checked item closes the window; an unchecked one is left alone.
    if (lunarItem->isChecked()) lunarItem->trigger();
    QAction* revert = mdi_->findChild<QAction*>("RevertYerm52");
    ASSERT_NE(revert, nullptr);
    // The item is disabled before the report, so its enabling at the end comes from the newly
    // installed file.
    EXPECT_FALSE(revert->isEnabled());
    const fs::path report = folder_ / "Molad.htm";
    platform_->saveAsAnswers.push_back(SaveAsAnswer{report.string(), 0});
    {
        // The finished dialog is recorded instead of shown modally.
        const testing::FinishedReports finished;
        mdi_->ReportItem("ReportYermMolad")->trigger();
        EXPECT_EQ(finished.LastPath(), report.string());
    }
    EXPECT_TRUE(fs::exists(report));
    EXPECT_TRUE(fs::exists(folder_ / "Molad.txt"));
    EXPECT_EQ(YermEraPath, (folder_ / "Molad.txt").string());
    EXPECT_TRUE(revert->isEnabled());
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(YermEraMenuTest, AnExistingEraFileTheCalendarCannotUseIsRefusedAndTheErasKept) {
    // The Yerm calendar counts the eras of a file in use.
    const double start = Floor(CurrentMoment) - 1000;
    const std::string good = (folder_ / "Good.txt").string();
    std::ofstream(good, std::ios::binary) << "Good\r\n0\r\n"
                                          << NumberText(GregorianEpoch) << "\r\n0\r\n"
                                          << NumberText(start) << "\r\n"
                                          << NumberText(start + 25544) << "\r\n";
    YermEraPath = good;
    // Recomputes the record on each call, so the checks after each refused report see the eras the
    // calendar uses at that moment.
    const auto eras = [] { return lunar::FixedToYermRecord(lunar::YermCalendarRecord(), CurrentMoment); };
    ASSERT_TRUE(eras().Progressive);

    // Existing era files answered "use it as is": each once hung, ended the program, threw or
    // showed wrapped counts.
    const std::string head = "Bad\r\n0\r\n1\r\n0\r\n100000\r\n";
    // name labels the case and its files, content is the era file's text, and why is a fragment
    // the refusal message must contain.
    const struct {
        const char* name;
        std::string content;  // empty: a pipe
        const char* why;
    } cases[] = {
        {"Pipe", "", "it is not a regular file"},
        {"Huge", head + "125101\r\n" + std::string(static_cast<size_t>(lunar::kMaxEraFileBytes), '\n'),
         "it is larger than 1 MB"},
        {"Run", head + "125101\r\n150202\r\n1e30\r\n", "it lists more eras than"},
        {"Long", head + NumberText(100000 + 1447 * 30000.0 + 502) + "\r\n", "has more yerms than"},
        {"From2191",
         "Bad\r\n0\r\n1\r\n0\r\n" + NumberText(GregorianToFixed(2191, 1, 1)) + "\r\n" +
             NumberText(GregorianToFixed(2191, 1, 1) + 1447 * 100000.0 + 502) + "\r\n",
         "has more yerms than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path eraFile = folder_ / (std::string(c.name) + ".txt");
        // The Pipe case gets a named pipe with owner read and write rights instead of a written
        // file.
        if (c.content.empty())
            ASSERT_EQ(::mkfifo(eraFile.c_str(), 0600), 0);
        else
            std::ofstream(eraFile, std::ios::binary) << c.content;
        const fs::path report = folder_ / (std::string(c.name) + ".htm");
        platform_->saveAsAnswers.push_back(SaveAsAnswer{report.string(), 0});
        // Yes answers the already-exists question; clearing the messages makes indices 0 and 1
        // belong to this case alone.
        platform_->messageAnswers.push_back(MsgAnswer::Yes);
        platform_->messages.clear();
        mdi_->ReportItem("ReportYermMolad")->trigger();
        ASSERT_EQ(platform_->messages.size(), 2u);
        EXPECT_EQ(platform_->messages[0].title, "Yerm Era File Already Exists");
        EXPECT_EQ(platform_->messages[1].title, "Yerm Eras");
        const std::string& told = platform_->messages[1].text;
        // The refusal names the file in double quotes, then gives the reason matched against why.
        EXPECT_NE(told.find(std::string("\"").append(eraFile.string()) + "\""), std::string::npos) << told;
        EXPECT_NE(told.find("is not a yerm era file the Yerm calendar can use: "), std::string::npos) << told;
        EXPECT_NE(told.find(c.why), std::string::npos) << told;
        // A refused file leaves no report, keeps YermEraPath on the good file and keeps its eras.
        EXPECT_FALSE(fs::exists(report));
        EXPECT_EQ(YermEraPath, good);
        const lunar::YermEraRecord kept = eras();
        EXPECT_TRUE(kept.Progressive);
        EXPECT_EQ(kept.EraDays, 25544);
    }
}

}  // namespace
}  // namespace orv
