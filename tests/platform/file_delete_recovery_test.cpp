// What a delete cut off leaves (a file moved aside to a hidden name to be checked) is put back by
// recovery under the name its hidden name carries, or beside it where another file took that name,
// never over a file; and only that: a name of exactly that form, a regular file of this user, not
// through a link, that no one holds locked (the delete at work holds it). Anything else stays as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/file_safety.h"
#include "support/folder_files.h"
#include "support/lock_holder.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Every name in Folder with its kind and its text or a link's target.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_symlink()) {
            seen[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            seen[name] = "folder";
        } else {
            seen[name] = testing::ReadBytes(e.path());
        }
    }
    return seen;
}

TEST(DeleteRecovery, PutsBackOnlyADeletesOwnFileThatNoOneHolds) {
    const testing::ScratchFolder scratch("orv_delete_recovery_");
    const fs::path folder = scratch / "reports";
    const fs::path outside = scratch / "outside.htm";
    const std::string aside = ".orvendal-7-1.del-page.htm";
    using Names = std::map<std::string, std::string>;
    const struct Case {
        const char* what;
        Names before;
        bool held;  // another process holds the lock of the file at Aside
        Names after;
    } cases[] = {
        {"a file moved aside", {{aside, "report"}}, false, {{"page.htm", "report"}}},
        {"its name taken meanwhile",
         {{aside, "report"}, {"page.htm", "mine"}, {"page.htm.not-deleted", "older"}},
         false,
         {{"page.htm", "mine"}, {"page.htm.not-deleted", "older"}, {"page.htm.not-deleted-2", "report"}}},
        {"its delete still at work", {{aside, "report"}}, true, {{aside, "report"}}},
        {"a link", {{aside, "link"}}, false, {{aside, "link to " + outside.string()}}},
        {"a folder", {{aside, "folder"}}, false, {{aside, "folder"}}},
        {"no name carried", {{".orvendal-7-1.del-", "x"}}, false, {{".orvendal-7-1.del-", "x"}}},
        {"the name too long to be carried", {{".orvendal-7-1.del", "x"}}, false, {{".orvendal-7-1.del", "x"}}},
        {"not the program's form", {{".orvendal-x-1.del-page.htm", "x"}, {".orvendal-7-1.delx-page.htm", "y"}},
         false,
         {{".orvendal-x-1.del-page.htm", "x"}, {".orvendal-7-1.delx-page.htm", "y"}}},
        {"a name that is not plain", {{".orvendal-7-1.del-..", "x"}}, false, {{".orvendal-7-1.del-..", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        testing::WriteBytes(outside, "outside");
        for (const auto& [name, text] : c.before) {
            if (text == "link") {
                fs::create_symlink(outside, folder / name);
            } else if (text == "folder") {
                fs::create_directories(folder / name);
            } else {
                testing::WriteBytes(folder / name, text);
            }
        }
        std::optional<testing::LockHolder> holder;
        if (c.held) holder.emplace(std::vector<fs::path>{folder / aside});
        int err = 0;
        const OwnedFd dirFd = OpenFolder(folder.string(), err);
        ASSERT_TRUE(dirFd.valid());
        RecoverDebrisAt(dirFd.get());
        EXPECT_EQ(Snapshot(folder), c.after);
        EXPECT_EQ(testing::ReadBytes(outside), "outside");
    }
}

}  // namespace
}  // namespace orv
