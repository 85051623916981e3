// Whether a copy of the program is still saving a settings file is told by the lock it holds while
// its files are in flight, never by the process id their names carry: another copy (here a child
// process) holding the lock keeps its files, even those named with this process's own id (ids
// repeat across sandboxes), and a save of the same file waits for it.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "platform/settings_save.h"
#include "support/ledgers.h"
#include "support/lock_holder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class QtSettingsFileLock : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("orv_settings_lock_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // A child process, standing for another copy of the program, takes the settings lock of
    // Orvendal.ini, holds it a while, writes the file "released" and lets it go. Returns once it
    // holds the lock.
    void AnotherCopyHoldsTheLock() {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        child_ = ::fork();
        ASSERT_NE(child_, -1);
        if (child_ == 0) {
            ::close(ready[0]);
            SettingsLock lock(folder_.string(), "Orvendal.ini", SettingsLock::Kind::Exclusive, 0);
            const char held = lock.held() ? 'y' : 'n';
            if (::write(ready[1], &held, 1) != 1) ::_exit(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            std::ofstream(folder_ / "released") << "done";
            lock.Release();
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 0;
        ASSERT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(held, 'y');
    }
    fs::path folder_;
    pid_t child_ = -1;
    // The waits for the other copy last as long as it holds the lock, however slow the machine.
    const testing::ScopedWaitClock clock_{testing::ScopedWaitClock::Kind::Standing};
};

TEST_F(QtSettingsFileLock, DebrisIsLeftAloneWhileAnotherCopyHoldsTheLock) {
    std::ofstream(folder_ / "Orvendal.ini") << "[Item]\nStep=3\n";
    const pid_t ended = ::fork();
    ASSERT_NE(ended, -1);
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // New files of saves that were killed, each named in its ledger, named with this process's id
    // and with the id of a process that has ended: the lock decides.
    const std::vector<std::string> debris = {".orvendal-" + std::to_string(::getpid()) + "-1001.part",
                                             ".orvendal-" + std::to_string(ended) + "-2.part"};
    for (const std::string& name : debris) {
        std::ofstream(folder_ / name) << "[Item]\nStep=9\n";
        testing::WriteRecord(folder_ / (name.substr(0, name.size() - 5) + ".record"),
                             testing::PartEntry(folder_, name));
    }
    AnotherCopyHoldsTheLock();
    {
        QtPlatform p(folder_.string());
        EXPECT_EQ(p.GetSetting("Orvendal", "Item", "Step", "-"), "3");
        for (const std::string& name : debris) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
    }
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    // The other copy is done: its files are left behind, and the next start removes them.
    QtPlatform next(folder_.string());
    EXPECT_EQ(next.GetSetting("Orvendal", "Item", "Step", "-"), "3");
    for (const std::string& name : debris) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    EXPECT_FALSE(fs::exists(folder_ / SettingsLockName("Orvendal.ini")));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) files += entry.path().filename() != "released";
    EXPECT_EQ(files, 1u);  // the settings file alone: the ledgers went with what they named
}

TEST_F(QtSettingsFileLock, ASaveWaitsForAnotherCopySavingTheSameFile) {
    std::ofstream(folder_ / "Orvendal.ini") << "[Item]\nStep=3\n";
    QtPlatform p(folder_.string());
    ASSERT_EQ(p.GetSetting("Orvendal", "Item", "Step", "-"), "3");
    AnotherCopyHoldsTheLock();
    p.SaveSetting("Orvendal", "Item", "Step", "4");
    EXPECT_EQ(p.FlushSettings(Retell::Yes), "");
    EXPECT_TRUE(fs::exists(folder_ / "released"));  // written only after the other copy was done
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    QtPlatform again(folder_.string());
    EXPECT_EQ(again.GetSetting("Orvendal", "Item", "Step", "-"), "4");
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) files += entry.path().filename() != "released";
    EXPECT_EQ(files, 1u);  // the settings file alone
}

}  // namespace
}  // namespace orv
