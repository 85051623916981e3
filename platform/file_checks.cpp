// Still the file the program knows (platform/file_safety.h): the one check, for every caller, of
// whether a name holds the very file the program wrote or read, with its bytes.
#include <fcntl.h>

#include <cerrno>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"

namespace orv {
namespace safety {

// Cheap checks by name come first (existence, identity, size). Only then is the file opened, and
// the descriptor is checked again, since the name may have been replaced in between. The caller's
// Fd stays open when the result is Written.
FileLook OpenIfStill(int dirFd, const FileAsWritten& file, OwnedFd& fd, struct stat& info) {
    if (!StatAt(dirFd, file.name, info)) return errno == ENOENT ? FileLook{} : FileLook{FileNow::Unreadable, errno};
    if (!file.id.known()) return {FileNow::Unknown};
    if (!S_ISREG(info.st_mode) || !file.id.Is(info)) return {FileNow::Other};
    // A size that differs from the recorded one is Changed without reading any bytes.
    if (info.st_size != file.size) return {FileNow::Changed};
    int err = 0;
    // O_NONBLOCK keeps an open of something swapped in, such as a named pipe, from waiting.
    fd = OpenAt(dirFd, file.name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!fd.valid()) {
        if (err == ENOENT) return {};
        // ELOOP from the open counts as another file, not as a read failure.
        return err == ELOOP ? FileLook{FileNow::Other} : FileLook{FileNow::Unreadable, err};
    }
    // Re-stat the descriptor itself: only its identity proves which file was opened.
    if (::fstat(fd.get(), &info) != 0) return {FileNow::Unreadable, errno};
    return {S_ISREG(info.st_mode) && file.id.Is(info) ? FileNow::Written : FileNow::Other};
}

// Hashes from offset 0 up, reading at the running total, so the descriptor's own offset plays no
// part. For example, a recorded size of 100 with 200 bytes now present returns Changed after the
// first read.
FileLook BytesOf(int fd, const FileAsWritten& file) {
    ContentHash hash;
    char buf[65536];
    int64_t total = 0;
    for (;;) {
        size_t got = 0;
        if (const int err = ReadAt(fd, buf, sizeof buf, static_cast<off_t>(total), got); err != 0)
            return {FileNow::Unreadable, err};
        if (got == 0) break;
        hash.Add(std::string_view(buf, got));
        total += static_cast<int64_t>(got);
        if (total > file.size) return {FileNow::Changed};
    }
    // A shorter file, or equal length with another hash, is Changed.
    return {total == file.size && hash.value() == file.hash ? FileNow::Written : FileNow::Changed};
}

}  // namespace safety

using namespace safety;

FileLook LookAtFile(int dirFd, const FileAsWritten& file) {
    OwnedFd fd;
    struct stat info {};
    const FileLook look = OpenIfStill(dirFd, file, fd, info);
    // Bytes are hashed only after every identity check has passed.
    return look.now == FileNow::Written ? BytesOf(fd.get(), file) : look;
}

// Records a file as read, for a later LookAtFile to compare against.
FileAsWritten FileAsRead(const std::string& name, const struct stat& info, std::string_view bytes) {
    FileAsWritten file;
    file.name = name;
    file.id = FileId::Of(info);
    file.size = static_cast<int64_t>(bytes.size());
    file.hash = DigestOf(bytes);
    return file;
}

uint64_t DigestOf(std::string_view bytes) {
    ContentHash hash;
    hash.Add(bytes);
    return hash.value();
}

FileLook LookAtOpenFile(int dirFd, int fd, const FileAsWritten& file) {
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0) return {FileNow::Unreadable, errno};
    if (!file.id.known()) return {FileNow::Unknown};
    if (!S_ISREG(opened.st_mode) || !file.id.Is(opened)) return {FileNow::Other};
    // An editor's file renamed over the name is another file, even with the same bytes.
    if (!StatAt(dirFd, file.name, named)) return errno == ENOENT ? FileLook{} : FileLook{FileNow::Unreadable, errno};
    // The name must still hold the opened file.
    if (!FileId::Of(named).Is(opened)) return {FileNow::Other};
    if (opened.st_size != file.size) return {FileNow::Changed};
    return BytesOf(fd, file);
}

}  // namespace orv
