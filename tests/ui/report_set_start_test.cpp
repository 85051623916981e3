// A report set whose commit a kill stopped is whole again after the program's next start, with no
// report written into its folder: its old files when the kill came before every new file had taken
// its place, else its new ones, and none of the hidden files of the commit left in the folder or
// in the settings folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_safety.h"
#include "foundation/report_writer.h"
#include "platform/testing/scoped_seams.h"
#include "support/report_files.h"
#include "support/scratch_folder.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 5;
int killAt = -1;

void KillAtStep(int step) {
    if (step == killAt) ::raise(SIGKILL);
}

class ReportSetStartTest : public testing::UiTest {
protected:
    fs::path Page(int i) const { return folder_ / ("page-" + std::to_string(i) + ".htm"); }
    std::string Text(int i) const { return testing::ReadAll(Page(i)); }
    // A copy of the program writing the new set, killed before step Step of its commit.
    void KilledCommit(int step) {
        const pid_t child = ::fork();
        if (child == 0) {
            killAt = step;
            const testing::ScopedCommitStepHook killing(KillAtStep);
            ReportSet set("the set");
            std::vector<std::unique_ptr<ReportFile>> files;
            for (int i = 0; i < kPages; ++i) {
                files.push_back(std::make_unique<ReportFile>(Page(i).string(), set));
                if (!files.back()->Open()) ::_exit(2);
                files.back()->WriteBytes("new " + std::to_string(i));
                if (!files.back()->Close()) ::_exit(3);
            }
            set.Commit();
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    std::vector<std::string> Hidden(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::erase_if(names, [](const std::string& n) { return n.front() != '.'; });
        return names;
    }

    testing::ScratchFolder folder_{"orv_ui_set_"};
    testing::ScratchFolder settings_{"orv_ui_set_settings_"};
};

TEST_F(ReportSetStartTest, TheNextStartMakesAKilledSetWhole) {
    // Steps: each old page linked aside (1-5), each new page renamed into place (6-10), and 0 once
    // all are in place, before the aside names go.
    const struct Case {
        int step;
        const char* version;
    } cases[] = {{1, "old"}, {4, "old"}, {6, "old"}, {8, "old"}, {10, "old"}, {0, "new"}};
    platform_->settingsFolder = settings_.path().string();
    for (const Case& c : cases) {
        SCOPED_TRACE("killed at step " + std::to_string(c.step));
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
        for (int i = 0; i < kPages; ++i) std::ofstream(Page(i)) << "old " << i;
        KilledCommit(c.step);
        EXPECT_FALSE(Hidden(folder_.path()).empty());
        EXPECT_FALSE(fs::is_empty(settings_.path()));
        {
            Application app;
            app.Start();
        }
        for (int i = 0; i < kPages; ++i) EXPECT_EQ(Text(i), c.version + std::string(" ") + std::to_string(i)) << i;
        EXPECT_EQ(Hidden(folder_.path()), std::vector<std::string>{});
        EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{});
        ResetSharedState();
    }
}

// Kills the program at the removal of a page a delete moved aside to check it.
int KillAtTheRemoval(const FileCallAsked& asked) {
    const std::string name(asked.name);
    if (asked.call == FileCall::Unlink && name.starts_with(".orvendal-") && name.find(".del") != std::string::npos &&
        !name.ends_with(".name"))
        ::raise(SIGKILL);
    return 0;
}

// Cancel and Delete File killed as it checks a page (moved aside to a hidden name): the next start
// puts the page back under its name, whatever its length (a name too long to be carried by the
// hidden name is named by a record beside it), leaves nothing hidden, and says what it put back.
TEST_F(ReportSetStartTest, TheNextStartPutsBackADeleteKilledAndSaysSo) {
    platform_->settingsFolder = settings_.path().string();
    for (const size_t length : {8u, 240u}) {
        SCOPED_TRACE(std::to_string(length) + "-byte name");
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
        const fs::path page = folder_ / (std::string(length - 4, 'p') + ".htm");
        const pid_t child = ::fork();
        if (child == 0) {
            testing::FinishedReports finished;
            ReportFile file(page.string());
            if (!file.Open()) ::_exit(2);
            file.WriteRow({"Row", "5785", "Tishri 1"});
            if (!file.FinishReport("Page", true, "") || finished.pages.size() != 1) ::_exit(3);
            const testing::ScopedFileCallHook killing(KillAtTheRemoval);
            DeleteWrittenPages(finished.pages.back());
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ASSERT_FALSE(fs::exists(page));
        platform_->messages.clear();
        {
            Application app;
            app.Start();
        }
        EXPECT_TRUE(fs::is_regular_file(page));
        EXPECT_NE(testing::ReadAll(page).find("Tishri 1"), std::string::npos);
        EXPECT_EQ(Hidden(folder_.path()), std::vector<std::string>{});
        EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{});
        int told = 0;
        for (const MessageRequest& m : platform_->messages) {
            if (m.title != "Report Files Put Back") continue;
            ++told;
            EXPECT_EQ(m.text, "Orvendal ended while it was deleting this file of a report, so it has been put back:\n\n" +
                                  page.string() + "\n    It is back under its name.");
        }
        EXPECT_EQ(told, 1);
        ResetSharedState();
    }
}

}  // namespace
}  // namespace orv
