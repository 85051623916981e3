// "Never over another file" is one step that the system refuses when a file stands at the new name:
// on a file system that cannot refuse to replace in a rename (renameat2 refused with EINVAL, as on a
// network file system or some FUSE ones), a second name for the file and then the first one's
// removal, never a look and then a rename; a file put at the new name at any instant is never
// replaced. Where the file system keeps no second names either, nothing moves, and why is said. A
// move cut off after its second name is finished by the next, whichever way the file system moves;
// a move whose first name cannot be removed takes its second name back, so that the file keeps the
// one name it had (a file with two names is written in place, never replaced), unless another file
// took that name meanwhile, which stays. A delete's put-back on such a file system keeps the user's
// new file of the page's name.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "almanac/startup_state.h"
#include "foundation/report_writer.h"
#include "foundation/report_writer_pages.h"
#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/folder_files.h"
#include "support/report_files.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// A file system that cannot refuse to replace in a rename: each rename that must not replace is
// refused with Refusal, EINVAL or EOPNOTSUPP (0: the system's own rename, which refuses to replace;
// a rename of the same names right after a refused one is let run, as a look and a rename would make
// it). A file of the user's arrives at ArrivesAt as the move is about to put something there (its
// second call there); with LinksRefused the file system keeps no second names either. With
// UnlinkRefused the removal of "a" fails (EIO), and with ArrivesAsAGoes the user's file is renamed
// over "b" at that instant.
struct Model {
    fs::path folder;
    std::string arrivesAt;
    bool linksRefused = false;
    int refusal = EINVAL;
    bool unlinkRefused = false;
    bool arrivesAsAGoes = false;
    std::string refusedFrom, refusedTo;
    int atTarget = 0;
    bool arrived = false;
};
Model model;

void Arrive(std::string_view to) {
    if (to != model.arrivesAt || ++model.atTarget != 2 || model.arrived) return;
    model.arrived = true;
    WriteBytes(model.folder / model.arrivesAt, "the user's new file");
}

int RenamesCannotRefuse(const FileCallAsked& asked) {
    if (asked.call == FileCall::Unlink && asked.name == "a" && model.unlinkRefused) {
        if (model.arrivesAsAGoes && !model.arrived) {
            model.arrived = true;
            WriteBytes(model.folder / "b~", "the user's new file");
            fs::rename(model.folder / "b~", model.folder / "b");
        }
        return EIO;
    }
    if (asked.call == FileCall::Rename && (asked.flags & RENAME_EXCHANGE) == 0 && model.refusal != 0) {
        if (asked.name == model.refusedFrom && asked.to == model.refusedTo) {
            model.refusedFrom.clear();
            model.refusedTo.clear();
            Arrive(asked.to);
            return 0;
        }
        model.refusedFrom = asked.name;
        model.refusedTo = asked.to;
        Arrive(asked.to);
        return model.refusal;
    }
    if (asked.call == FileCall::Link && !asked.name.empty()) {
        if (model.linksRefused) return EPERM;
        Arrive(asked.to);
    }
    return 0;
}

class FileMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = Model{};
        model.folder = scratch_.path();
    }
    void TearDown() override { model = Model{}; }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : testing::Names(scratch_.path())) files[name] = ReadBytes(scratch_ / name);
        return files;
    }
    testing::ScratchFolder scratch_{"orv_file_moves_"};
};

TEST_F(FileMovesTest, AMoveThatMustNotReplaceNeverReplacesWhereRenamesCannotRefuse) {
    using Names = std::map<std::string, std::string>;
    const struct Case {
        const char* what;
        bool arrives;       // the user's file arrives at "b" at the instant of the move
        bool linksRefused;  // the file system keeps no second names
        bool bothNames;     // a move cut off after its second name: "a" and "b" one file
        int err;
        Names after;
        int refusal = EINVAL;         // how a rename that must not replace is refused (0: it is not)
        bool unlinkRefused = false;   // the removal of "a" fails
        bool arrivesAsAGoes = false;  // the user's file is renamed over "b" as "a" is to go
    } cases[] = {
        {"the new name free", false, false, false, 0, {{"b", "mine"}}},
        {"a file put at the new name at its instant", true, false, false, EEXIST,
         {{"a", "mine"}, {"b", "the user's new file"}}},
        {"no second names either", false, true, false, kNoMoveWithoutReplacing, {{"a", "mine"}}},
        {"cut off after its second name", false, false, true, 0, {{"b", "mine"}}},
        {"refused with EOPNOTSUPP", false, false, false, 0, {{"b", "mine"}}, EOPNOTSUPP},
        {"cut off after its second name, renames that refuse", false, false, true, 0, {{"b", "mine"}}, 0},
        {"the first name cannot be removed", false, false, false, EIO, {{"a", "mine"}}, EINVAL, true},
        {"the first name cannot be removed, a file put at the new name then", false, false, false, EIO,
         {{"a", "mine"}, {"b", "the user's new file"}}, EINVAL, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : testing::Names(scratch_.path())) fs::remove(scratch_ / name);
        WriteBytes(scratch_ / "a", "mine");
        if (c.bothNames) fs::create_hard_link(scratch_ / "a", scratch_ / "b");
        model = Model{};
        model.folder = scratch_.path();
        if (c.arrives) model.arrivesAt = std::string(1, 'b');
        model.linksRefused = c.linksRefused;
        model.refusal = c.refusal;
        model.unlinkRefused = c.unlinkRefused;
        model.arrivesAsAGoes = c.arrivesAsAGoes;
        int err = 0;
        const OwnedFd dirFd = OpenFolder(scratch_.path().string(), err);
        {
            const testing::ScopedFileCallHook hook(RenamesCannotRefuse);
            err = RenameWithoutReplacingAt(dirFd.get(), "a", "b");
        }
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(Files(), c.after);
        EXPECT_EQ(model.arrived, c.arrives || c.arrivesAsAGoes);
        // What stays of "mine" keeps the one name it had.
        for (const auto& [name, text] : c.after) {
            if (text == "mine") {
                EXPECT_EQ(fs::hard_link_count(scratch_ / name), 1u) << name;
            }
        }
    }
}

// A page a delete moved aside to check, found changed (another program wrote into it), goes back
// under its name; the user's new file of that name, saved at that very instant, stays, and the page
// is kept beside it and said to be.
TEST_F(FileMovesTest, ADeletesPutBackKeepsTheUsersNewFileWhereRenamesCannotRefuse) {
    const std::string report = "<p>the report</p>\r\n";
    WriteBytes(scratch_ / "index.htm", report);
    const struct stat info = testing::StatOf(scratch_ / "index.htm");
    // The page as the report wrote it: these bytes are not the ones there now.
    FileAsWritten page;
    page.name = "index.htm";
    page.id = FileId::Of(info);
    page.size = static_cast<int64_t>(report.size());
    page.hash = DigestOf(std::string(report.size(), 'x'));
    model.arrivesAt = "index.htm";
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch_.path().string(), err);
    DeleteOutcome out;
    {
        const testing::ScopedFileCallHook hook(RenamesCannotRefuse);
        out = DeleteIfStill(dirFd.get(), page);
    }
    EXPECT_TRUE(model.arrived);
    EXPECT_FALSE(out.deleted);
    EXPECT_EQ(out.look.now, FileNow::Changed);
    EXPECT_EQ(out.putBackErr, EEXIST);
    EXPECT_EQ(out.keptAs, "index.htm.not-deleted");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"index.htm", "the user's new file"},
                                                           {"index.htm.not-deleted", report}}));
}

// Where the file system can neither refuse to replace in a rename nor keep a second name, what cannot
// be moved without replacing is said so in the program's own words, in every box that tells of it: a
// first settings save, a save in place (its new text kept beside the file first), a report set (its
// old pages copied aside) and a delete of a report's page (its name moved aside to be checked).
TEST_F(FileMovesTest, WhereNothingCanBeMovedWithoutReplacingEveryBoxSaysSoInTheProgramsWords) {
    ResetSharedState();
    ScopedScriptedPlatform platform;
    const fs::path folder = scratch_.path();
    const auto saveSettings = [&](bool secondName) {
        if (secondName) {
            WriteBytes(folder / "Orvendal.ini", "[Item]\nStep=3\n");
            fs::create_hard_link(folder / "Orvendal.ini", folder / "other.ini");
        }
        SettingsFiles files(folder.string());
        files.Save("Orvendal", "Item", "Step", "4");
        const testing::ScopedFileCallHook hook(RenamesCannotRefuse);
        return files.Flush(Retell::Yes);
    };
    const auto writeSet = [&] {
        for (const char* name : {"a.htm", "b.htm"}) WriteBytes(folder / name, "old");
        const testing::ScopedFileCallHook hook(RenamesCannotRefuse);
        ReportSet set("a.htm and b.htm");
        ReportFile a((folder / "a.htm").string(), set);
        ReportFile b((folder / "b.htm").string(), set);
        if (a.Open() && b.Open()) {
            b.WriteLine("new b");
            b.Close();
            a.WriteLine("new a");
            a.FinishReport("AB", false, "");
        }
        return platform->messages.empty() ? std::string() : platform->messages.back().text;
    };
    const auto deletePage = [&] {
        testing::FinishedReports finished;
        ReportFile page((folder / "page.htm").string());
        if (!page.Open()) return std::string();
        page.WriteLine("the page");
        if (!page.FinishReport("Page", true, "") || finished.pages.empty()) return std::string();
        const testing::ScopedFileCallHook hook(RenamesCannotRefuse);
        return PagesLeftMessage(DeleteWrittenPages(finished.pages.back())).text;
    };
    const struct Case {
        const char* what;
        std::function<std::string()> told;
    } cases[] = {
        {"a first settings save", [&] { return saveSettings(false); }},
        {"a settings save in place", [&] { return saveSettings(true); }},
        {"a report set over old pages", writeSet},
        {"a delete of a report's page", deletePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : testing::Names(folder)) fs::remove(folder / name);
        model = Model{};
        model.folder = folder;
        model.linksRefused = true;
        const std::string told = c.told();
        EXPECT_NE(told.find(FileCallWhy(kNoMoveWithoutReplacing)), std::string::npos) << told;
        EXPECT_EQ(told.find(std::strerror(EOPNOTSUPP)), std::string::npos) << told;
    }
    ResetSharedState();
}

}  // namespace
}  // namespace orv
