#include "platform/settings_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"
#include "platform/settings_debris.h"
#include "platform/stale_files.h"

namespace orv {
namespace {

constexpr long long kMostBytes = 1 << 20;  // no settings file the program reads is larger

std::string Why(int error) { return std::strerror(error); }

// A reason, and what more there is to tell after it ("" when nothing).
std::string Joined(const std::string& why, const std::string& more) { return more.empty() ? why : why + "; " + more; }

// Writes Bytes as the whole of the open file Fd, from its start, and to the disk: 0 or why not.
int WriteWhole(int fd, std::string_view bytes) {
    if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
    int err = WriteAll(fd, bytes);
    if (err == 0) err = TruncateFd(fd, static_cast<off_t>(bytes.size()));
    if (err == 0) err = SyncFd(fd);
    return err;
}

// Writes Bytes as the whole of the new file Fd, gives it the permission bits Mode, makes it durable
// and closes it: 0 or why not.
int WriteNewFile(OwnedFd& fd, std::string_view bytes, mode_t mode) {
    int err = WriteAll(fd.get(), bytes);
    if (err == 0) err = ModeFd(fd.get(), mode);
    if (err == 0) err = SyncFd(fd.get());
    if (err == 0) err = CloseFd(fd);
    return err;
}

// Removes the file Name of the open folder that a failed save leaves: "" when it is gone, else What
// (the kind of file it is), its path, why it stays, and After (what becomes of it).
std::string Unremoved(int dirFd, const std::string& folder, const std::string& name, const std::string& what,
                      const std::string& after) {
    const int err = UnlinkAt(dirFd, name);
    if (err == 0 || err == ENOENT) return {};
    return what + " " + folder + "/" + name + " could not be removed (" + Why(err) + ")" + after;
}

// A new file a failed save leaves unfinished goes at the next save or start, which remove such names.
std::string UnfinishedLeft(int dirFd, const std::string& folder, const std::string& name) {
    return Unremoved(dirFd, folder, name, "its unfinished new file", ", and goes at the next save or start");
}

// The whole new text kept beside a file written in place is written into it by the next read.
std::string KeptLeft(int dirFd, const std::string& folder, const std::string& name) {
    return Unremoved(dirFd, folder, name, "the new text kept beside it as",
                     ", so the next start of Orvendal writes that text into it");
}

// A new hidden file beside FileName in the open folder, named as the saves name theirs (with this
// process's id), open for writing; its name in Name.
OwnedFd CreateHidden(int dirFd, const std::string& fileName, std::string& name, int& err) {
    static unsigned serial = 0;
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned n = static_cast<unsigned>(::getpid()) * 2654435761u + ++serial * 40503u + static_cast<unsigned>(attempt);
        std::string tail;
        for (int k = 0; k < 6; ++k, n /= 62) tail += letters[n % 62];
        name = StaleSettingsPrefix(fileName) + std::to_string(::getpid()) + "." + tail;
        OwnedFd fd = OpenAt(dirFd, name, O_RDWR | O_CREAT | O_EXCL, 0600, err);
        if (fd.valid() || err != EEXIST) return fd;
    }
    return OwnedFd();
}

// The names of the saves in place of FileName left in the open folder.
std::vector<std::string> InPlaceSavesIn(int dirFd, const std::string& fileName) {
    std::vector<std::string> names =
        NamesIn(dirFd, [&](std::string_view name) { return IsInPlaceSaveName(std::string(name), fileName); });
    std::sort(names.begin(), names.end());
    return names;
}

// The whole new text a save in place left in the open folder (a regular file of this user, never a
// link); false when there is none.
bool InPlaceText(int dirFd, const std::string& name, std::string& text) {
    struct stat info {};
    int err = 0;
    const OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    return fd.valid() && ReadWhole(fd.get(), static_cast<size_t>(kMostBytes), text) == 0;
}

// Writes Bytes into the file Name of the open folder itself, which has other names too: a new file
// would take the place of one name only, and the others would keep the old text. The whole new
// text is kept beside it first, on the disk, so that a save cut off half-way is finished by the
// next start. "" when written, else why not.
std::string WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                         const struct stat& before) {
    int err = 0;
    std::string temp;
    OwnedFd kept = CreateHidden(dirFd, name, temp, err);
    if (!kept.valid()) return "no file can be written in its folder (" + Why(err) + ")";
    const std::string keptName = InPlaceSaveName(name, ::getpid());
    if ((err = WriteNewFile(kept, bytes, 0600)) != 0 || (err = RenameAt(dirFd, temp, keptName)) != 0)
        return Joined("the new text could not be written beside it (" + Why(err) + ")",
                      UnfinishedLeft(dirFd, folder, temp));
    if ((err = SyncFd(dirFd)) != 0)
        return Joined("the new text could not be written beside it (" + Why(err) + ")",
                      KeptLeft(dirFd, folder, keptName));
    OwnedFd file = OpenAt(dirFd, name, O_RDWR | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!file.valid())
        return Joined("it cannot be written in place (" + Why(err) + ")", KeptLeft(dirFd, folder, keptName));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || info.st_dev != before.st_dev || info.st_ino != before.st_ino)
        return Joined("it changed while it was being saved", KeptLeft(dirFd, folder, keptName));
    std::string old;
    if ((err = ReadWhole(file.get(), static_cast<size_t>(kMostBytes), old)) != 0)
        return Joined("it cannot be read before it is written in place (" + Why(err) + ")",
                      KeptLeft(dirFd, folder, keptName));
    if ((err = WriteWhole(file.get(), bytes)) == 0) {
        const std::string left = KeptLeft(dirFd, folder, keptName);
        return left.empty() ? left : kSavedBut + left;
    }
    const std::string failed = "it could not be written in place (" + Why(err) + ")";
    if (WriteWhole(file.get(), old) == 0)
        return Joined(failed + ", and is as it was", KeptLeft(dirFd, folder, keptName));
    return failed + "; the next start of Orvendal finishes the save from " + folder + "/" + keptName;
}

// The names beside a file set aside: Name with Suffix, then with "-2" to "-99" added.
std::string AsideName(const std::string& name, const std::string& suffix, int n) {
    std::string aside = name + suffix;
    if (n > 1) aside.append("-").append(std::to_string(n));
    return aside;
}
constexpr int kAsideNames = 99;

}  // namespace

// Into a new file beside it, which then takes the old file's place, or into the file itself when it
// has other names.
std::string SaveSettingsFile(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes) {
    struct stat old {};
    const bool exists = ::fstatat(dirFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return "something that is not a regular file is in its place";
    if (exists && old.st_nlink > 1) return WriteInPlace(dirFd, folder, name, bytes, old);
    int err = 0;
    std::string temp;
    OwnedFd fd = CreateHidden(dirFd, name, temp, err);
    if (!fd.valid()) return "no file can be written in its folder (" + Why(err) + ")";
    // The new file is whole on the disk before it takes the old one's place, and the folder is
    // synced after: a power cut finds the one or the other.
    if ((err = WriteNewFile(fd, bytes, exists ? old.st_mode & 0777 : 0600)) != 0)
        return Joined("the new file could not be written (" + Why(err) + ")", UnfinishedLeft(dirFd, folder, temp));
    if ((err = RenameAt(dirFd, temp, name)) != 0)
        return Joined("the new file could not take the old one's place (" + Why(err) + ")",
                      UnfinishedLeft(dirFd, folder, temp));
    if ((err = SyncFd(dirFd)) != 0)
        return kSavedBut + std::string("its folder could not be written to the disk (") + Why(err) + ")";
    return {};
}

std::string FinishInPlaceSaves(int dirFd, const std::string& folder, const std::string& fileName) {
    int err = 0;
    for (const std::string& name : InPlaceSavesIn(dirFd, fileName)) {
        std::string text;
        if (!InPlaceText(dirFd, name, text)) continue;
        const OwnedFd file = OpenAt(dirFd, fileName, O_RDWR | O_NONBLOCK | O_NOCTTY, 0, err);
        struct stat info {};
        if (!file.valid() && err == ENOENT) {
            if ((err = RenameAt(dirFd, name, fileName)) == 0) err = SyncFd(dirFd);
        } else if (file.valid() && (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))) {
            return "something that is not a regular file is in its place";
        } else if (file.valid() && (err = WriteWhole(file.get(), text)) == 0) {
            err = UnlinkAt(dirFd, name);
        }
        if (err != 0)
            return "a save cut off earlier could not be finished from " + folder + "/" + name + " (" + Why(err) + ")";
    }
    return {};
}

bool CutOffSaveText(int dirFd, const std::string& name, std::string& text) {
    bool found = false;
    for (const std::string& kept : InPlaceSavesIn(dirFd, name)) found = InPlaceText(dirFd, kept, text) || found;
    return found;
}

std::string WriteBeside(int dirFd, const std::string& folder, const std::string& name, const std::string& suffix,
                        const std::string& bytes, mode_t mode, std::string& to) {
    int err = 0;
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string beside = AsideName(name, suffix, n);
        OwnedFd fd = OpenAt(dirFd, beside, O_WRONLY | O_CREAT | O_EXCL, 0600, err);
        if (!fd.valid() && err == EEXIST) continue;
        if (!fd.valid()) return Why(err);
        if ((err = WriteNewFile(fd, bytes, mode)) != 0)
            return Joined(Why(err), Unremoved(dirFd, folder, beside, "the unfinished copy", ""));
        // The copy itself is on the disk; should its name not be after a power cut, nothing is lost
        // that the file beside it does not hold, and the save that follows syncs the folder again.
        SyncFd(dirFd);
        to = folder + "/" + beside;
        return {};
    }
    return "every name for it beside it is taken";
}

std::string MoveAside(int dirFd, const std::string& folder, const std::string& name, const std::string& suffix,
                      std::string& to) {
    int err = 0;
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string beside = AsideName(name, suffix, n);
        if ((err = RenameWithoutReplacingAt(dirFd, name, beside)) == 0) {
            // A move a power cut undoes leaves the file whole where it was; the save that follows
            // syncs the folder again.
            SyncFd(dirFd);
            to = folder + "/" + beside;
            return {};
        }
        if (err != EEXIST) return Why(err);
    }
    return "every name for it beside it is taken";
}

}  // namespace orv
