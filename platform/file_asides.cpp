// Asides the user sees (platform/file_safety.h): a file given a name beside its own that says why,
// never over another file, and new files written whole under a hidden name before they take theirs.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"

namespace orv {
namespace safety {
namespace {

// The names of an aside the user sees: Base and Reason, then that with "-2" to "-99".
constexpr int kAsideNames = 99;
std::string AsideName(const std::string& base, const std::string& reason, int n) {
    return n > 1 ? base + reason + "-" + std::to_string(n) : base + reason;
}

// Name cut so that it, Reason and "-99" take at most Limit bytes: the start of its stem, "~" and its
// extension (a short one), cut at the end of a character of UTF-8 text.
std::string Fitted(const std::string& name, const std::string& reason, size_t limit) {
    const size_t room = limit > reason.size() + 3 ? limit - reason.size() - 3 : 0;
    if (name.size() <= room) return name;
    const size_t dot = name.rfind('.');
    const bool shortExt =
        dot != std::string::npos && dot > 0 && name.size() - dot <= 10 && name.size() - dot < room / 2;
    const std::string ext = shortExt ? name.substr(dot) : std::string();
    size_t keep = room > ext.size() + 1 ? room - ext.size() - 1 : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep) + "~" + ext;
}

// The shortest a name cut to fit may be, beyond its reason.
constexpr size_t kShortestStem = 8;

// Writes Bytes, or the bytes of the open file From, whole into the hidden file File (Temp) with Mode,
// and makes it durable: 0 or why not.
int WriteWhole(const HiddenFile& file, std::string_view bytes, int from, mode_t mode) {
    int err = 0;
    char buf[65536];
    for (off_t at = 0; err == 0 && from >= 0;) {
        size_t got = 0;
        if ((err = ReadAt(from, buf, sizeof buf, at, got)) != 0 || got == 0) break;
        err = WriteAll(file.fd(), std::string_view(buf, got));
        at += static_cast<off_t>(got);
    }
    if (err == 0) err = WriteAll(file.fd(), bytes);
    if (err == 0) err = ModeFd(file.fd(), mode);
    if (err == 0) err = Complete(file);
    return err;
}

}  // namespace

std::string PlaceAside(int dirFd, const std::string& folder, const std::string& name, const std::string& reason,
                       std::string& to, const std::function<int(const std::string& aside)>& place) {
    size_t limit = NAME_MAX;
    for (int n = 1; n <= kAsideNames;) {
        const std::string aside = AsideName(Fitted(name, reason, limit), reason, n);
        const int err = place(aside);
        // A file system that keeps shorter names than the system: shorter, until one fits.
        if (const size_t shorter = std::min(limit, aside.size()) * 3 / 4;
            err == ENAMETOOLONG && shorter >= reason.size() + 3 + kShortestStem) {
            limit = shorter;
            continue;
        }
        if (err == EEXIST) {
            ++n;
            continue;
        }
        if (err != 0) return Why(err);
        // Its failure is not told: a move a power cut undoes leaves the file whole where it was, and
        // a copy's name lost leaves nothing its file does not hold; the save that follows syncs the
        // folder again, and says so when that fails.
        SyncFd(dirFd);
        to = folder.empty() ? aside : folder + "/" + aside;
        return {};
    }
    return "every name for it beside it is taken";
}

int WriteHiddenThenName(int dirFd, std::string_view bytes, int from, mode_t mode, const std::string& to) {
    std::string temp;
    int err = 0;
    const HiddenFile file = CreateHidden(dirFd, kPartSuffix, 0600, temp, err);
    if (err == 0) err = WriteWhole(file, bytes, from, mode);
    if (err == 0) err = RenameWithoutReplacingAt(dirFd, temp, to);
    // What is left of it when it cannot be removed is the ledger's, for recovery.
    if (err != 0 && file.valid()) UnlinkIfStillAt(dirFd, temp, file.id());
    return err;
}

std::string KeepBeside(int dirFd, int from, mode_t mode, const std::string& name, const char* reason,
                       std::string& keptAs) {
    std::string temp;
    int err = 0;
    const HiddenFile file = CreateHidden(dirFd, kPartSuffix, 0600, temp, err);
    if (!file.valid()) return Why(err);
    // Written down to be kept before a byte of it is written: from here, a kill leaves it to a
    // recovery that gives it its name.
    LedgerEntry keep;
    keep.kind = EntryKind::Keep;
    keep.hidden = keep.made.name = temp;
    keep.name = name;
    keep.reason = reason;
    keep.made.id = file.id();
    if ((err = LedgerOf(file)->Add(keep)) == 0) err = WriteWhole(file, {}, from, mode);
    if (err != 0) {
        UnlinkIfStillAt(dirFd, temp, file.id());
        return Why(err);
    }
    std::string to;
    const std::string why = PlaceAside(dirFd, "", name, reason, to, [&](const std::string& aside) {
        return RenameWithoutReplacingAt(dirFd, temp, aside);
    });
    if (why.empty()) {
        keptAs = to;
        return {};
    }
    keptAs = temp;
    return why;
}

}  // namespace safety

using namespace safety;

std::string PutAside(int dirFd, const std::string& folder, const std::string& from, const std::string& name,
                     const std::string& reason, std::string& to) {
    return PlaceAside(dirFd, folder, name, reason, to,
                      [&](const std::string& aside) { return RenameWithoutReplacingAt(dirFd, from, aside); });
}

std::string WriteAside(int dirFd, const std::string& folder, const std::string& name, const std::string& reason,
                       std::string_view bytes, mode_t mode, std::string& to) {
    return PlaceAside(dirFd, folder, name, reason, to, [&](const std::string& aside) {
        return WriteHiddenThenName(dirFd, bytes, -1, mode, aside);
    });
}

int WriteNewFile(int dirFd, const std::string& name, std::string_view bytes, mode_t mode) {
    const int err = WriteHiddenThenName(dirFd, bytes, -1, mode, name);
    return err == 0 ? SyncFd(dirFd) : err;
}

}  // namespace orv
