// The yerm-era items of the Reports menu start the report with their phase and offset, and the
// molad report installs its era file for the Yerm calendar.
#include <QAction>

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

namespace fs = std::filesystem;

class YermEraMenuTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 2, 10);
    }
    testing::ScratchFolder folder_{"orv_yerm_menu_"};
};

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
        const size_t asked = platform_->saveAsRequests.size();
        item->trigger();
        ASSERT_EQ(platform_->saveAsRequests.size(), asked + 1) << c.item;
        EXPECT_EQ(platform_->saveAsRequests.back().defaultName, c.name);
    }
}

TEST_F(YermEraMenuTest, MoladReportInstallsItsEraFile) {
    // With the lunar window closed, the revert item still follows the newly installed file.
    QAction* lunarItem = mdi_->findChild<QAction*>("LunarWindow");
    ASSERT_NE(lunarItem, nullptr);
    if (lunarItem->isChecked()) lunarItem->trigger();
    QAction* revert = mdi_->findChild<QAction*>("RevertYerm52");
    ASSERT_NE(revert, nullptr);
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

}  // namespace
}  // namespace orv
