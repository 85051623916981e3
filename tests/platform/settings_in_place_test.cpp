// A save in place (Orvendal.ini with a second name) while another program writes the same file: it
// never says the preferences were saved over bytes it did not write. Another process that opens the
// file while the save writes into it waits, where the kernel grants the save a lease, until the file
// holds the new text, and then saves after it: nothing of either is lost. Where no lease can be had
// (another program holds the file open), another program's write found before the save cuts the file
// leaves the file as that program left it; an editor's file renamed over the name stays there; each
// time the save's text goes beside the file and the save says so and where, as what it is. So too
// where the kernel takes the lease away in the middle of the save.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/file_calls.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "support/cut_off_saves.h"
#include "support/folder_files.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr const char* kRead = "; mine\n[Item]\nStep=3\nGone=1\n";
// The program's text: Step changed, Gone erased; shorter, so the save cuts the file.
constexpr const char* kSaved = "; mine\n[Item]\nStep=4\n";
// What an editor adds to the file as it finds it.
constexpr char kSection[] = "[Editor]\nnote=kept\n";

void ProgramsChanges(SettingsFiles& files) {
    files.Save("Orvendal", "Item", "Step", "4");
    files.Delete("Orvendal", "Item", "Gone");
}

// Whether the descriptor Fd is open on File.
bool OpenOn(int fd, const fs::path& file) {
    char path[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    return ::readlink(link.c_str(), path, sizeof path - 1) > 0 && file == path;
}

// An editor's save in place, with nothing but system calls (it runs in a child process too): it
// opens the file, reads it, adds its section, writes it from the start and cuts it at its own end.
void EditorSavesInPlace(const char* file) {
    const int fd = ::open(file, O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    char text[4096];
    const ssize_t got = ::pread(fd, text, sizeof text - sizeof kSection, 0);
    if (got >= 0) {
        const size_t size = static_cast<size_t>(got) + sizeof kSection - 1;
        std::copy(kSection, kSection + sizeof kSection - 1, text + got);
        if (::pwrite(fd, text, size, 0) == static_cast<ssize_t>(size)) {
            const int cut = ::ftruncate(fd, static_cast<off_t>(size));
            static_cast<void>(cut);
        }
    }
    ::close(fd);
}

// Whether the kernel grants write leases in Folder to this process.
bool LeasesIn(const fs::path& folder) {
    const fs::path probe = folder / "lease-probe";
    WriteBytes(probe, "");
    const int fd = ::open(probe.c_str(), O_RDWR | O_CLOEXEC);
    const bool granted = fd >= 0 && ::fcntl(fd, F_SETSIG, SIGURG) == 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (granted) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    if (fd >= 0) ::close(fd);
    fs::remove(probe);
    return granted;
}

class SettingsInPlaceTest : public ::testing::Test {
protected:
    fs::path File() const { return scratch_ / "Orvendal.ini"; }
    fs::path Other() const { return scratch_ / "other.ini"; }
    fs::path Aside() const { return scratch_ / "Orvendal.ini.unfinished-save"; }
    void Make() {
        fs::remove_all(scratch_.path());
        fs::create_directories(scratch_.path());
        WriteBytes(File(), kRead);
        fs::create_hard_link(File(), Other());
    }
    testing::ScratchFolder scratch_{"orv_settings_in_place_"};
};

// ---- Another process that opens the file during the save -------------------------------------------

// The editor started at the first call of Kind that the save makes on the settings file: a thread of
// this process or another process. The hook goes on once the editor is done, or once it waits for
// the save's lease (the kernel then answers that the lease is to be given up): counted, not timed.
struct Opener {
    FileCall at = FileCall::Write;
    bool thread = true;
    fs::path file;
    bool started = false;
    bool leased = false;  // the save held a lease at that instant
    bool waited = false;  // the editor waited for it
    std::thread running;
    std::atomic<bool> done{false};
    pid_t child = -1;
};
Opener* opener = nullptr;

bool OpenerDone() {
    if (opener->thread) return opener->done;
    if (opener->done) return true;
    int status = 0;
    opener->done = ::waitpid(opener->child, &status, WNOHANG) == opener->child;
    return opener->done;
}

int OpenerAtTheInstant(const FileCallAsked& asked) {
    if (opener->started || asked.call != opener->at || !OpenOn(asked.fd, opener->file)) return 0;
    opener->started = true;
    opener->leased = ::fcntl(asked.fd, F_GETLEASE) == F_WRLCK;
    const std::string file = opener->file.string();
    if (opener->thread) {
        opener->running = std::thread([file] {
            EditorSavesInPlace(file.c_str());
            opener->done = true;
        });
    } else if ((opener->child = ::fork()) == 0) {
        EditorSavesInPlace(file.c_str());
        ::_exit(0);
    }
    for (int tries = 0; tries < 20000 && !OpenerDone(); ++tries) {
        if (opener->leased && ::fcntl(asked.fd, F_GETLEASE) != F_WRLCK) {
            opener->waited = true;
            break;
        }
        ::usleep(500);
    }
    return 0;
}

// Another program's save in place (it opens the file, reads it, adds a section, writes it from the
// start and cuts it at its end) begun at the instant the save writes into the file, or at the instant
// it cuts the file to its length: a thread of the program's own process, or another process. The other
// program's open waits for the save's lease: the save ends with the file holding its text, and is told
// saved; the other program then reads that text and adds its section to it. Both names see both. So
// too as the next start finishes a save a kill cut off before it wrote.
TEST_F(SettingsInPlaceTest, AnotherProcessOpeningTheFileDuringTheSaveSavesAfterIt) {
    Make();
    if (!LeasesIn(scratch_.path())) GTEST_SKIP() << "the kernel grants no write lease in " << scratch_.path();
    for (const bool finishing : {false, true}) {
        for (const bool thread : {true, false}) {
            for (const FileCall at : {FileCall::Write, FileCall::Truncate}) {
                const std::string what = std::string(thread ? "a thread" : "another process") + " opening it at the " +
                                         FileCallName(at) + (finishing ? " of a start finishing a cut-off save" : "");
                Make();
                if (finishing) {
                    ASSERT_TRUE(testing::SaveKilledAt(scratch_.path().string(), FileCall::Write, ProgramsChanges))
                        << what;
                }
                std::optional<SettingsFiles> files;
                files.emplace(scratch_.path().string());
                if (!finishing) {
                    ASSERT_EQ(files->Get("Orvendal", "Item", "Step", "-"), "3") << what;
                    ProgramsChanges(*files);
                }
                Opener o;
                o.at = at;
                o.thread = thread;
                o.file = File();
                std::string said;
                {
                    opener = &o;
                    const testing::ScopedFileCallHook hook(OpenerAtTheInstant);
                    if (finishing) {
                        EXPECT_EQ(files->Get("Orvendal", "Item", "Step", "-"), "4") << what;
                        said = files->TakeWarning();
                    } else {
                        said = files->Flush(Retell::Yes);
                    }
                }
                if (o.running.joinable()) o.running.join();
                if (o.child > 0 && !o.done) ::waitpid(o.child, nullptr, 0);
                opener = nullptr;
                EXPECT_TRUE(o.started) << what;
                EXPECT_TRUE(o.leased && o.waited) << what;
                EXPECT_EQ(said, "") << what;
                EXPECT_EQ(ReadBytes(File()), std::string(kSaved) + kSection) << what;
                EXPECT_EQ(ReadBytes(Other()), std::string(kSaved) + kSection) << what;
                files.reset();
                EXPECT_EQ(Names(scratch_.path()), (std::set<std::string>{"Orvendal.ini", "other.ini"})) << what;
            }
        }
    }
}

// ---- Another program's write or rename found -------------------------------------------------------

// What another program does to the file at one instant of the save: the first call of Kind the save
// makes on the file after it has written into it (At: Write, the write itself).
struct Meddler {
    FileCall at = FileCall::Read;
    fs::path file;
    std::function<void()> act;
    bool written = false;
    bool acted = false;
};
Meddler* meddler = nullptr;

int MeddlerAtTheInstant(const FileCallAsked& asked) {
    if (meddler->acted || !OpenOn(asked.fd, meddler->file)) return 0;
    if (asked.call == meddler->at && (meddler->written || asked.call == FileCall::Write)) {
        meddler->acted = true;
        meddler->act();
    }
    if (asked.call == FileCall::Write) meddler->written = true;
    return 0;
}

// Another program that holds the file open (so that the kernel grants no lease) writes its whole text
// into it after the save wrote into it, before the save cuts it: the file is left as that program left
// it, not cut. Or it writes after the cut, as the save syncs the file: its whole text, a section after
// the save's text, or more than the program reads; the file is left as it is then, and what it holds
// is told as it is. An editor renames a file of its own over the name as the save writes into the file:
// its file stays at the name as it saved it, and the file's other name holds the save's text. Each
// time the save's text is kept beside the file, and the save says what became of the file and
// where its text is, never that it saved. A file removed as the save writes into it is saved anew.
TEST_F(SettingsInPlaceTest, AnotherProgramsWriteOrRenameDuringTheSaveIsToldAsWhatItIs) {
    const std::string editors = std::string(kRead) + kSection;
    const std::string large = editors + "; " + std::string(kSettingsFileBytes, '7') + "\n";
    const std::string keptAsItIs =
        "another program wrote into it while Orvendal wrote into it in place, so it is kept as it is now: ";
    enum class Does { WritesThroughItsDescriptor, AddsThroughItsDescriptor, RenamesItsFileIn, Removes };
    const struct Case {
        const char* what;
        Does does;
        FileCall at;
        std::string why;    // what the save says ("": saved)
        std::string file;   // what the name holds after
        std::string other;  // what the other name holds after
    } cases[] = {
        {"a program holding it open writes into it before the cut", Does::WritesThroughItsDescriptor,
         FileCall::Read,
         "another program wrote into it while Orvendal wrote into it in place, so Orvendal did not finish its "
         "save and the file is kept as it is now",
         editors, editors},
        {"a program holding it open writes into it after the cut", Does::WritesThroughItsDescriptor, FileCall::Sync,
         keptAsItIs + "Orvendal's new text is no longer whole in it", editors, editors},
        {"a program holding it open adds a section after the save's text", Does::AddsThroughItsDescriptor,
         FileCall::Sync, keptAsItIs + "it holds Orvendal's new text whole, with what that program wrote",
         kSaved + std::string(kSection), kSaved + std::string(kSection)},
        {"a program holding it open writes more than Orvendal reads after the cut", Does::WritesThroughItsDescriptor,
         FileCall::Sync, keptAsItIs + "it is " + LargerThanRead(), large, large},
        {"an editor renames its file in at the write", Does::RenamesItsFileIn, FileCall::Write,
         "another program put a file of its own in its place while Orvendal wrote into it in place, so that "
         "program's file stays there as it saved it, and the file Orvendal wrote into is left under the file's "
         "other names",
         editors, kSaved},
        {"removed at the write", Does::Removes, FileCall::Write, "", "[Item]\nStep=4\n", kSaved},
    };
    for (const Case& c : cases) {
        Make();
        SettingsFiles files(scratch_.path().string());
        ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << c.what;
        ProgramsChanges(files);
        const bool holdsItOpen = c.does == Does::WritesThroughItsDescriptor || c.does == Does::AddsThroughItsDescriptor;
        const int held = holdsItOpen ? ::open(File().c_str(), O_RDWR | O_CLOEXEC) : -1;
        Meddler m;
        m.at = c.at;
        m.file = File();
        m.act = [&] {
            switch (c.does) {
                case Does::WritesThroughItsDescriptor:
                    ASSERT_EQ(::pwrite(held, c.file.data(), c.file.size(), 0), static_cast<ssize_t>(c.file.size()));
                    ASSERT_EQ(::ftruncate(held, static_cast<off_t>(c.file.size())), 0);
                    break;
                case Does::AddsThroughItsDescriptor:
                    ASSERT_EQ(::pwrite(held, kSection, sizeof kSection - 1, ::lseek(held, 0, SEEK_END)),
                              static_cast<ssize_t>(sizeof kSection - 1));
                    break;
                case Does::RenamesItsFileIn:
                    WriteBytes(scratch_ / "editor~", editors);
                    fs::rename(scratch_ / "editor~", File());
                    break;
                case Does::Removes:
                    fs::remove(File());
                    break;
            }
        };
        std::string said;
        {
            meddler = &m;
            const testing::ScopedFileCallHook hook(MeddlerAtTheInstant);
            said = files.Flush(Retell::Yes);
            meddler = nullptr;
        }
        if (held >= 0) ::close(held);
        EXPECT_TRUE(m.acted) << c.what;
        EXPECT_EQ(ReadBytes(File()), c.file) << c.what;
        EXPECT_EQ(ReadBytes(Other()), c.other) << c.what;
        std::set<std::string> names = {"Orvendal.ini", "other.ini"};
        if (c.why.empty()) {
            EXPECT_EQ(said, "") << c.what;
        } else {
            EXPECT_EQ(said, kNotSavedOpening + File().string() + "\n(" + c.why + "; Orvendal's new text is kept in " +
                                Aside().string() + ").")
                << c.what;
            EXPECT_EQ(ReadBytes(Aside()), kSaved) << c.what;
            names.insert(Aside().filename());
        }
        EXPECT_EQ(Names(scratch_.path()), names) << c.what;
        // The program's change is kept for the next save, which puts it onto the file as it is (one
        // larger than the program reads is not saved over).
        if (c.file.size() > kSettingsFileBytes) continue;
        EXPECT_EQ(files.Flush(Retell::Yes), "") << c.what;
        SettingsFiles next(scratch_.path().string());
        EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), "4") << c.what;
    }
}

// The kernel takes a save's lease away once a process that opened the file has waited the system's
// lease-break time (45 seconds unless set otherwise); here the test lets the lease go as the kernel
// would, at the instant the save writes into the file, and another program writes its whole text into
// the file then. The save, its lease gone, reads the file before it cuts it, as where no lease is had:
// it finds that program's bytes, cuts none of them away, keeps its own text beside the file and says
// so, never that it saved; the next save puts the program's change onto what that program wrote.
fs::path leasedFile;
bool leaseTakenAway = false;
bool leaseWasHeld = false;
int LeaseTakenAwayAtTheWrite(const FileCallAsked& asked) {
    if (leaseTakenAway || asked.call != FileCall::Write || !OpenOn(asked.fd, leasedFile)) return 0;
    leaseTakenAway = true;
    leaseWasHeld = ::fcntl(asked.fd, F_GETLEASE) == F_WRLCK;
    ::fcntl(asked.fd, F_SETLEASE, F_UNLCK);
    const std::string editors = std::string(kRead) + kSection;
    const int fd = ::open(leasedFile.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(::pwrite(fd, editors.data(), editors.size(), 0), static_cast<ssize_t>(editors.size()));
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(editors.size())), 0);
    ::close(fd);
    return 0;
}

TEST_F(SettingsInPlaceTest, ASaveWhoseLeaseTheKernelTakesAwayReadsTheFileBeforeItCutsIt) {
    Make();
    if (!LeasesIn(scratch_.path())) GTEST_SKIP() << "the kernel grants no write lease in " << scratch_.path();
    SettingsFiles files(scratch_.path().string());
    ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
    ProgramsChanges(files);
    leasedFile = File();
    leaseTakenAway = leaseWasHeld = false;
    std::string said;
    {
        const testing::ScopedFileCallHook hook(LeaseTakenAwayAtTheWrite);
        said = files.Flush(Retell::Yes);
    }
    EXPECT_TRUE(leaseTakenAway);
    EXPECT_TRUE(leaseWasHeld);
    // The program's text written over the start of that program's, and nothing cut away.
    const std::string left = kSaved + (std::string(kRead) + kSection).substr(std::string(kSaved).size());
    EXPECT_EQ(ReadBytes(File()), left);
    EXPECT_EQ(said, kNotSavedOpening + File().string() +
                        "\n(another program wrote into it while Orvendal wrote into it in place, so Orvendal did not "
                        "finish its save and the file is kept as it is now; Orvendal's new text is kept in " +
                        Aside().string() + ").");
    EXPECT_EQ(ReadBytes(Aside()), kSaved);
    EXPECT_EQ(files.Flush(Retell::Yes), "");
    EXPECT_NE(ReadBytes(File()).find(kSection), std::string::npos);
    EXPECT_EQ(ReadBytes(Other()), ReadBytes(File()));
    SettingsFiles next(scratch_.path().string());
    EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), "4");
}

}  // namespace
}  // namespace orv
