// Journals that this program did not write, found in the folder a report is saved into (planted by
// an unpacked archive, a shared or a network folder), even where a ledger names them (a ledger is
// input too): recovery acts only on a journal of this user that no one else can write, whose
// entries name files directly in its own folder by its own hidden names, and never through a link.
// Nothing outside the folder changes, no file the user sees in it is moved or removed, and the
// report is written as asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <optional>
#include <vector>

#include "almanac/startup_state.h"
#include "platform/file_safety.h"
#include "foundation/report_writer.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/ledgers.h"
#include "support/report_text.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Every entry under Root (hidden names of the program's own form left out when OnlyVisible): its
// kind and its text or a link's target.
std::map<std::string, std::string> Snapshot(const fs::path& root, bool onlyVisible) {
    std::map<std::string, std::string> seen;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string rel = p.lexically_relative(root).string();
        if (onlyVisible && rel.rfind(".orvendal-", 0) == 0) {
            if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink()) {
            seen[rel] = "link to " + fs::read_symlink(p).string();
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            seen[rel] = "folder";
        } else {
            std::ifstream in(p, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            seen[rel] = "file " + s.str();
        }
    }
    return seen;
}

// One entry of a journal as the program writes it: the name, the waiting file, the aside name
// and the identity of the file that was renamed into place.
struct Entry {
    std::string name, temp, aside;
    fs::path identityOf;  // the identity recorded is this entry's (not followed); empty: none
};

std::string JournalText(const std::vector<Entry>& entries) {
    std::string text("orvendal/2\0", 11);
    for (const Entry& e : entries) {
        struct stat info {};
        if (!e.identityOf.empty()) ::lstat(e.identityOf.c_str(), &info);
        for (const std::string& s : {e.name, e.temp, e.aside, std::to_string(info.st_dev), std::to_string(info.st_ino)})
            text.append(s).push_back('\0');
    }
    return text.append("end").append(1, '\0');
}

class ReportJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        if (!::getcwd(cwd_, sizeof cwd_)) ADD_FAILURE() << "no working folder";
    }
    // The folder a report goes into and a folder elsewhere, as each case meets them.
    void Plant() {
        fs::remove_all(reports_);
        fs::remove_all(elsewhere_);
        fs::create_directories(reports_);
        fs::create_directories(elsewhere_ / "sub");
        std::ofstream(elsewhere_ / "victim.txt") << "victim";
        std::ofstream(elsewhere_ / "sub" / "inside.txt") << "inside";
        std::ofstream(reports_ / "keep.htm") << "keep";
        fs::create_symlink(elsewhere_ / "victim.txt", reports_ / "victim-link.htm");
        fs::create_directory_symlink(elsewhere_, reports_ / "link");
        // Hidden files of the journal's own form: a waiting file, an aside file, an aside folder.
        std::ofstream(reports_ / ".orvendal-999999-2.part") << "planted";
        std::ofstream(reports_ / ".orvendal-999999-3.old") << "planted";
        fs::create_directories(reports_ / ".orvendal-999999-4.old" / "deep");
        std::ofstream(reports_ / ".orvendal-888888-2.part") << "another's";
    }
    void TearDown() override {
        if (::chdir(cwd_) != 0) ADD_FAILURE() << "cannot return to the working folder";
        ResetSharedState();
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder root_{"orv_report_journal_"};
    fs::path reports_ = root_.path() / "reports";
    fs::path elsewhere_ = root_.path() / "elsewhere";
    char cwd_[4096] = {};
};

TEST_F(ReportJournalTest, AJournalItDidNotWriteMovesNothing) {
    const std::string part = ".orvendal-999999-2.part";
    const fs::path victim = elsewhere_ / "victim.txt";
    const struct Case {
        const char* what;
        std::vector<Entry> entries;
        fs::path workingFolder;
        mode_t mode;
        bool refused;  // left as it is: the journal stays
    } cases[] = {
        {"an absolute path elsewhere", {{victim.string(), part, "", victim}}, reports_, 0600, true},
        {"a path up out of the folder", {{"../elsewhere/victim.txt", part, "", victim}}, reports_, 0600, true},
        {"a path relative to the working folder", {{"elsewhere/victim.txt", "reports/" + part, "", victim}},
         root_.path(), 0600, true},
        {"a path through a link to another folder", {{"link/victim.txt", part, "", victim}}, reports_, 0600, true},
        // The link is not the commit's new file, and the aside file differs from it: that may be all
        // there is of the old file, so it stays, and the journal with it.
        {"an entry that is a link", {{"victim-link.htm", part, ".orvendal-999999-3.old", reports_ / "victim-link.htm"}},
         reports_, 0600, true},
        {"another journal's hidden names", {{"keep.htm", ".orvendal-888888-2.part", "", reports_ / "keep.htm"}},
         reports_, 0600, true},
        {"a folder as aside", {{"moved.htm", part, ".orvendal-999999-4.old", ""}}, reports_, 0600, false},
        {"a folder elsewhere as aside", {{"moved.htm", part, (elsewhere_ / "sub").string(), ""}}, reports_, 0600, true},
        {"a waiting file named as the entry", {{"keep.htm", "keep.htm", "", reports_ / "keep.htm"}}, reports_, 0600,
         true},
        {"a journal writable by others", {{"keep.htm", part, "", reports_ / "keep.htm"}}, reports_, 0666, true},
        {"the journal itself as an entry", {{".orvendal-999999-1.set", part, "", ""}}, reports_, 0600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant();
        const auto elsewhereBefore = Snapshot(elsewhere_, false);
        const auto reportsBefore = Snapshot(reports_, true);
        const fs::path journal = reports_ / ".orvendal-999999-1.set";
        std::ofstream(journal, std::ios::binary) << JournalText(c.entries);
        ::chmod(journal.c_str(), c.mode);
        std::vector<std::string> named = {journal.filename().string()};
        for (const std::string& f : testing::IdFields(journal)) named.push_back(f);
        testing::WriteRecord(reports_ / ".orvendal-999999-9.record", testing::EntryText("journal", named));
        ASSERT_EQ(::chdir(c.workingFolder.c_str()), 0);
        ReportFile report((reports_ / "report.tab").string());
        ASSERT_TRUE(report.Open());
        report.WriteLine("x");
        EXPECT_TRUE(report.FinishReport("r", false, ""));
        EXPECT_TRUE(platform_->messages.empty());
        EXPECT_EQ(Snapshot(elsewhere_, false), elsewhereBefore);
        fs::remove(reports_ / "report.tab");
        EXPECT_EQ(Snapshot(reports_, true), reportsBefore);
        EXPECT_EQ(fs::exists(journal), c.refused);
        EXPECT_TRUE(fs::exists(reports_ / ".orvendal-999999-4.old" / "deep"));
    }
}

// What recovery moves over a report's name must be as the commit left it: a regular file of this
// user with one name. An old file's aside name that has since gained a second name, or been made a
// link or a folder, is not moved; the name keeps the new file it holds, and what stands aside is
// left as it is.
struct StoppedCommit {};
void StopAtTheSecondRename(int step) {
    if (step == 4) throw StoppedCommit{};
}

// A set of a.htm and b.htm over old files of those names in Reports (its hidden files gone first),
// stopped in its commit with b.htm (completed first) in place and a.htm still waiting.
void StopASetWithBInPlace(const fs::path& reports) {
    for (const auto& e : fs::directory_iterator(reports))
        if (e.path().filename().string().front() == '.') fs::remove_all(e.path());
    std::ofstream(reports / "a.htm") << "old a";
    std::ofstream(reports / "b.htm") << "old b";
    std::optional<testing::ScopedCommitStepHook> stop(StopAtTheSecondRename);
    try {
        ReportSet set("a and b");
        ReportFile a((reports / "a.htm").string(), set);
        ASSERT_TRUE(a.Open());
        a.WriteLine("new a");
        ReportFile b((reports / "b.htm").string(), set);
        ASSERT_TRUE(b.Open());
        b.WriteLine("new b");
        ASSERT_TRUE(b.Close());
        a.FinishReport("ab", false, "");
        ADD_FAILURE() << "the commit was not stopped";
    } catch (const StoppedCommit&) {
    }
}

TEST_F(ReportJournalTest, RecoveryMovesOnlyAFileWithOneName) {
    const fs::path victim = elsewhere_ / "victim.txt";
    const struct Case {
        const char* what;
        std::function<void(const fs::path& aside)> change;  // what happens to b.htm's aside
        const char* b;                                       // what b.htm holds after recovery
    } cases[] = {
        {"the aside as the commit left it", [](const fs::path&) {}, "old b"},
        {"the aside given a second name",
         [this](const fs::path& aside) { fs::create_hard_link(aside, reports_ / "second.htm"); }, "new b\r\n"},
        {"the aside a link",
         [&](const fs::path& aside) {
             fs::remove(aside);
             fs::create_symlink(victim, aside);
         },
         "new b\r\n"},
        {"the aside a folder",
         [](const fs::path& aside) {
             fs::remove(aside);
             fs::create_directory(aside);
         },
         "new b\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant();
        ASSERT_NO_FATAL_FAILURE(StopASetWithBInPlace(reports_));
        fs::path aside;
        for (const auto& e : fs::directory_iterator(reports_))
            if (e.path().extension() == ".old" && testing::ReadAll(e.path()) == "old b") aside = e.path();
        ASSERT_FALSE(aside.empty());
        c.change(aside);
        const auto elsewhereBefore = Snapshot(elsewhere_, false);
        RecoverReportDebris(reports_.string() + "/");
        EXPECT_EQ(testing::ReadAll(reports_ / "b.htm"), c.b);
        EXPECT_FALSE(fs::is_symlink(reports_ / "b.htm"));
        EXPECT_EQ(testing::ReadAll(reports_ / "a.htm"), "old a");
        EXPECT_EQ(Snapshot(elsewhere_, false), elsewhereBefore);
        if (fs::exists(reports_ / "second.htm")) {
            EXPECT_EQ(testing::ReadAll(reports_ / "second.htm"), "old b");
        }
    }
}

// The journal reader's rules on their own: a journal begins with its version, and its entries must
// name files directly in its folder, with its own hidden names.
TEST_F(ReportJournalTest, TheReaderTakesOnlyItsOwnForm) {
    const std::string j = ".orvendal-12-3.set";
    const std::string version("orvendal/2\0", 11);
    const auto text = [&](std::vector<std::vector<std::string>> entries, bool ended) {
        std::string t = version;
        for (const auto& fields : entries)
            for (const std::string& f : fields) t.append(f).push_back('\0');
        return ended ? t.append("end").append(1, '\0') : t;
    };
    const struct Case {
        const char* what;
        std::string name;
        std::string text;
        JournalRead read;
    } cases[] = {
        {"a set of two", j, text({{"a.htm", ".orvendal-12-4.part", ".orvendal-12-5.old", "1", "2"},
                                  {"b.htm", ".orvendal-12-6.part", "", "1", "3"}}, true), JournalRead::Complete},
        {"cut short", j, text({{"a.htm", ".orvendal-12-4.part", ".orvendal-12-5.old", "1", "2"}}, false),
         JournalRead::CutShort},
        {"empty", j, "", JournalRead::CutShort},
        {"cut in a field", j, version + std::string("a.htm\0.orv", 10), JournalRead::CutShort},
        {"cut in its version", j, version.substr(0, 5), JournalRead::CutShort},
        {"without its version", j, text({{"a.htm", ".orvendal-12-4.part", "", "1", "2"}}, true).substr(version.size()),
         JournalRead::Refused},
        {"no entry", j, text({}, true), JournalRead::Refused},
        {"a name with a folder", j, text({{"x/a.htm", ".orvendal-12-4.part", "", "1", "2"}}, true),
         JournalRead::Refused},
        {"an empty name", j, text({{"", ".orvendal-12-4.part", "", "1", "2"}}, true), JournalRead::Refused},
        {"a dot", j, text({{".", ".orvendal-12-4.part", "", "1", "2"}}, true), JournalRead::Refused},
        {"two dots", j, text({{"..", ".orvendal-12-4.part", "", "1", "2"}}, true), JournalRead::Refused},
        {"another id's waiting file", j, text({{"a.htm", ".orvendal-13-4.part", "", "1", "2"}}, true),
         JournalRead::Refused},
        {"an aside as waiting file", j, text({{"a.htm", ".orvendal-12-4.old", "", "1", "2"}}, true),
         JournalRead::Refused},
        {"a waiting file as aside", j, text({{"a.htm", ".orvendal-12-4.part", ".orvendal-12-5.part", "1", "2"}}, true),
         JournalRead::Refused},
        {"one name twice", j, text({{"a.htm", ".orvendal-12-4.part", "", "1", "2"},
                                    {"a.htm", ".orvendal-12-6.part", "", "1", "3"}}, true), JournalRead::Refused},
        {"an identity not a number", j, text({{"a.htm", ".orvendal-12-4.part", "", "-1", "2"}}, true),
         JournalRead::Refused},
        {"fields left over", j, text({{"a.htm", ".orvendal-12-4.part", "", "1", "2", "x"}}, true),
         JournalRead::Refused},
        {"a journal name not of the form", ".orvendal-12.set",
         text({{"a.htm", ".orvendal-12-4.part", "", "1", "2"}}, true), JournalRead::Refused},
    };
    for (const Case& c : cases) {
        std::vector<CommitEntry> entries;
        EXPECT_EQ(ParseCommitJournal(c.name, c.text, entries), c.read) << c.what;
        EXPECT_EQ(entries.empty(), c.read != JournalRead::Complete) << c.what;
    }
    // A commit that is done marks its journal after the end; a kill may cut the mark short.
    const std::string whole = text({{"a.htm", ".orvendal-12-4.part", ".orvendal-12-5.old", "1", "2"}}, true);
    const struct Mark {
        std::string after;
        JournalRead read;
        JournalEnd end;
    } marks[] = {
        {"", JournalRead::Complete, JournalEnd::Back},
        {std::string("done\0", 5), JournalRead::Complete, JournalEnd::Forward},
        {"d", JournalRead::Complete, JournalEnd::Back},
        {"don", JournalRead::Complete, JournalEnd::Back},
        {std::string("done\0done\0", 10), JournalRead::Refused, JournalEnd::Back},
        {std::string("x\0", 2), JournalRead::Refused, JournalEnd::Back},
        {std::string("back\0", 5), JournalRead::Refused, JournalEnd::Back},
    };
    for (const Mark& m : marks) {
        std::vector<CommitEntry> entries;
        JournalEnd end = JournalEnd::Back;
        EXPECT_EQ(ParseCommitJournal(j, whole + m.after, entries, &end), m.read) << m.after;
        EXPECT_EQ(end, m.end) << m.after;
    }
}

// Recovery puts an old file back under a name that holds nothing in one step that never replaces a
// file: a file the user saves at that name at the very instant (after recovery looked at it) stays,
// and the old file stays aside, whole, for a later recovery.
bool userSaves = false;
fs::path usersFile;
int UserSavesAtThePutBack(const FileCallAsked& asked) {
    if (userSaves && asked.call == FileCall::Rename && asked.to == usersFile.filename().string()) {
        userSaves = false;
        std::ofstream(usersFile) << "the user's b";
    }
    return 0;
}

TEST_F(ReportJournalTest, AnOldFilePutBackNeverReplacesAFileSavedAtItsName) {
    Plant();
    ASSERT_NO_FATAL_FAILURE(StopASetWithBInPlace(reports_));
    // The user removes the new b.htm, and saves one of their own as recovery puts the old one back.
    fs::remove(reports_ / "b.htm");
    userSaves = true;
    usersFile = reports_ / "b.htm";
    {
        const testing::ScopedFileCallHook hook(UserSavesAtThePutBack);
        RecoverReportDebris(reports_.string() + "/");
    }
    EXPECT_FALSE(userSaves) << "no put-back was made";
    userSaves = false;
    EXPECT_EQ(testing::ReadAll(reports_ / "b.htm"), "the user's b");
    EXPECT_EQ(testing::ReadAll(reports_ / "a.htm"), "old a");
    int oldB = 0;
    for (const auto& e : fs::directory_iterator(reports_)) oldB += testing::ReadAll(e.path()) == "old b";
    EXPECT_EQ(oldB, 1);
}

}  // namespace
}  // namespace orv
