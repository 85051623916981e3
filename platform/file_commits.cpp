// Commits of several files (platform/file_safety.h): the journal that names every move before the
// first is made, the moves, and the one point of no return; undone in reverse on a failure before it.
// What a commit a kill cut off leaves is finished by recovery (platform/file_recovery.cpp).
#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"
#include "platform/test_seams.h"

namespace orv {
namespace safety {
namespace {

// The first field of a journal; no entry's name can be it.
constexpr std::string_view kJournalVersion("orvendal/2\0", 11);
// Follows the end mark once the commit is done (with its ending NUL).
constexpr std::string_view kDoneMark("done\0", 5);

// Writes the journal of a commit at the open, empty file Fd and makes it durable: 0 or why not.
int WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries) {
    std::string text(kJournalVersion);
    for (const CommitEntry& e : entries) {
        for (const std::string* s : {&e.name, &e.tempName, &e.aside}) text.append(*s).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.id.dev))).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.id.ino))).push_back('\0');
    }
    text.append(kEndMark).push_back('\0');
    const int err = WriteAll(fd, text);
    return err != 0 ? err : SyncFd(fd);
}

// Gives the file Name of the open folder the second name Aside: a link, or where the file system keeps
// none a whole copy written hidden first (with Name's permission bits). 0 or why not.
int LinkAside(int dirFd, const std::string& name, const std::string& aside) {
    const int err = LinkAt(dirFd, name, aside);
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK && err != ENOSYS) return err;
    // A file system that keeps no hard links: a whole copy.
    struct stat info {};
    int openErr = 0;
    const OwnedFd from = OpenOwnFile(dirFd, name, O_RDONLY, info, openErr);
    if (!from.valid()) return openErr == EPERM ? EINVAL : openErr;
    return WriteHiddenThenName(dirFd, {}, from.get(), info.st_mode & 07777, aside);
}

// Marks the journal at Fd (of Length bytes) done, durably: 0, or why not. A mark that failed is
// taken back; one that cannot be counts as made when it stands in the journal, as a recovery will read
// it: read back, or, when that fails too, as its write said.
int MarkDone(int fd, off_t length) {
    const int written = WriteAll(fd, kDoneMark);
    const int err = written != 0 ? written : SyncFd(fd);
    if (err == 0 || TruncateFd(fd, length) == 0) return err;
    std::string text;
    if (ReadWhole(fd, kMaxJournalBytes, text) == 0) return std::string_view(text).ends_with(kDoneMark) ? 0 : err;
    return written == 0 ? 0 : err;
}

void CommitStep(int step) {
    if (const CommitStepHook hook = seams::CommitStepHookInForce()) hook(step);
}

}  // namespace
}  // namespace safety

using namespace safety;

JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries, JournalEnd* end) {
    entries.clear();
    const auto refuse = [&entries] {
        entries.clear();
        return JournalRead::Refused;
    };
    std::string_view stem, suffix;
    if (!SplitHiddenStem(journalName, stem, suffix) || suffix != kJournalSuffix) return refuse();
    std::string_view body(text);
    // A kill as its version was written: no name had changed.
    if (!body.starts_with(kJournalVersion)) return kJournalVersion.starts_with(body) ? JournalRead::CutShort : refuse();
    body.remove_prefix(kJournalVersion.size());
    // The done mark after the end mark; a kill may have cut the mark itself.
    JournalEnd how = JournalEnd::Back;
    for (size_t length = kDoneMark.size(); length > 0; --length) {
        const std::string tail = std::string(kEndMark) + '\0' + std::string(kDoneMark.substr(0, length));
        if (body.ends_with(tail)) {
            body.remove_suffix(length);
            how = length == kDoneMark.size() ? JournalEnd::Forward : JournalEnd::Back;
            break;
        }
    }
    std::vector<std::string> fields;
    const bool ended = SplitFields(body, fields);
    const bool complete = ended && !fields.empty() && fields.back() == kEndMark;
    if (complete) fields.pop_back();
    std::set<std::string> seen;
    for (size_t i = 0; i < fields.size(); i += 5) {
        // An end mark with more after it: nothing this program writes.
        if (fields[i] == kEndMark && i + 1 < fields.size() && !IsHiddenName(fields[i + 1], kPartSuffix, stem))
            return refuse();
        if (i + 5 > fields.size()) break;
        CommitEntry e;
        e.name = fields[i];
        e.tempName = fields[i + 1];
        e.aside = fields[i + 2];
        // Each name directly in the journal's folder, the waiting and aside names its own, none twice.
        if (!PlainName(e.name) || e.name.rfind(kHiddenPrefix, 0) == 0 || !IsHiddenName(e.tempName, kPartSuffix, stem) ||
            (!e.aside.empty() && !IsHiddenName(e.aside, kAsideSuffix, stem)))
            return refuse();
        for (const std::string* s : {&e.name, &e.tempName, &e.aside})
            if (!s->empty() && !seen.insert(*s).second) return refuse();
        if (!Digits(fields[i + 3], 20) || !Digits(fields[i + 4], 20)) return refuse();
        e.id = {static_cast<dev_t>(std::strtoull(fields[i + 3].c_str(), nullptr, 10)),
                static_cast<ino_t>(std::strtoull(fields[i + 4].c_str(), nullptr, 10))};
        entries.push_back(std::move(e));
    }
    // Cut short: what there is reads as the start of a journal, and no name was changed by it.
    if (!complete) {
        entries.clear();
        return JournalRead::CutShort;
    }
    if (fields.size() % 5 != 0 || entries.empty()) return refuse();
    if (end) *end = how;
    return JournalRead::Complete;
}

CommitOutcome CommitEntries(int dirFd, const std::vector<CommitEntry>& entries) {
    CommitOutcome out;
    const size_t n = entries.size();
    const auto fail = [&out](int err, const std::string& name) {
        out.err = err;
        out.failedName = name;
    };
    // The journal names every move before the first is made, and its own name is durable first.
    std::string journalName;
    int err = 0;
    const HiddenFile journal = CreateHidden(dirFd, kJournalSuffix, 0600, journalName, err);
    if (err == 0) err = WriteCommitJournal(journal.fd(), entries);
    if (err == 0) err = SyncFd(dirFd);
    if (err != 0) fail(err, {});

    int step = 0;
    size_t linked = 0;
    for (; out.err == 0 && linked < n; ++linked) {
        const CommitEntry& e = entries[linked];
        if (e.aside.empty()) continue;
        CommitStep(++step);
        if ((err = LinkAside(dirFd, e.name, e.aside)) != 0) {
            fail(err, e.name);
            break;
        }
    }
    size_t placed = 0;
    for (; out.err == 0 && placed < n; ++placed) {
        const CommitEntry& e = entries[placed];
        CommitStep(++step);
        if ((err = RenameAt(dirFd, e.tempName, e.name)) != 0) {
            fail(err, e.name);
            break;
        }
    }
    // The new names are durable, then the journal says the commit is done: from there on no old file
    // is needed, and a recovery goes forward.
    if (out.err == 0 && (err = SyncFd(dirFd)) != 0) fail(err, {});
    struct stat info {};
    if (out.err == 0 && (err = ::fstat(journal.fd(), &info) == 0 ? MarkDone(journal.fd(), info.st_size) : errno) != 0)
        fail(err, {});
    if (out.err == 0) CommitStep(0);

    // Undone in reverse: each old file back over its name, a new name back to waiting.
    std::vector<bool> back(n, false);
    for (size_t i = out.err != 0 ? placed : 0; i-- > 0;) {
        const CommitEntry& e = entries[i];
        back[i] = (e.aside.empty() ? RenameAt(dirFd, e.name, e.tempName) : RenameAt(dirFd, e.aside, e.name)) == 0;
        if (!back[i]) out.notBack.push_back({e.name, e.aside});
    }

    // An aside name goes once its old file is let go (the commit is done) or stands at its name
    // again (it was never replaced); one that was renamed back is gone already, and one whose file
    // could not be put back is all there is of the old file.
    bool left = !out.notBack.empty();
    for (size_t i = 0; i < linked && i < n; ++i) {
        const CommitEntry& e = entries[i];
        const bool replaced = out.err != 0 && i < placed;
        if (e.aside.empty() || replaced) continue;
        // Given up, the old file must still stand at its name (under both names, or as a copy).
        const bool oldStands = out.err == 0 || SameContentAt(dirFd, e.aside, e.name);
        if (!oldStands || UnlinkAt(dirFd, e.aside) != 0) left = true;
    }
    // The waiting files not in place go: those never moved, and the new names put back to waiting.
    for (size_t i = 0; out.err != 0 && i < n; ++i) {
        const CommitEntry& e = entries[i];
        const bool waiting = i >= placed || (back[i] && e.aside.empty());
        const int removed = waiting ? UnlinkAt(dirFd, e.tempName) : 0;
        if (removed != 0 && removed != ENOENT) left = true;
    }
    // The journal goes last, and only when nothing it names is left.
    if (journal.valid() && (left || UnlinkAt(dirFd, journalName) != 0)) left = true;
    out.leftForRecovery = left;
    return out;
}

}  // namespace orv
