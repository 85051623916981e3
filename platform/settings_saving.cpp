/*
 * Builds the values and messages shared by the two settings saves: a file as read, the ways a save
 * ends, and the removal of what a failed save leaves.
 */
#include "platform/settings_saving.h"

#include <cerrno>

namespace orv {

std::string LargerThanRead() {
    // 1 MB plus 64 KB shifted right by 10 gives 1088, so the message reads "larger than 1088 KB".
    return "larger than " + std::to_string(kSettingsFileBytes >> 10) + " KB, the most Orvendal reads";
}

SettingsAsRead AsReadOf(const std::string& name, const struct stat& info, std::string bytes) {
    SettingsAsRead read;
    read.there = true;
    // The check is taken from Bytes before Bytes is moved into the result; the other order would
    // hash an emptied string.
    read.file = FileAsRead(name, info, bytes);
    read.bytes = std::move(bytes);
    return read;
}

namespace saving {

std::string Why(int error) { return FileCallWhy(error); }

std::string Joined(const std::string& why, const std::string& more) { return more.empty() ? why : why + "; " + more; }

int WriteNew(const HiddenFile& file, std::string_view bytes, mode_t mode) {
    int err = WriteAll(file.fd(), bytes);
    // The first error is returned as it is, and Complete runs only once the bytes and the mode are
    // both written.
    if (err == 0) err = ModeFd(file.fd(), mode);
    return err == 0 ? Complete(file) : err;
}

std::string Unremoved(int dirFd, const std::string& folder, const std::string& name, const FileId& id,
                      const std::string& what, const std::string& after) {
    const int err = UnlinkIfStillAt(dirFd, name, id);
    // ENOENT counts as removed, because nothing is left at that name to tell of.
    if (err == 0 || err == ENOENT) return {};
    return what + " " + folder + "/" + name + " could not be removed (" + Why(err) + ")" + after;
}

std::string UnfinishedLeft(int dirFd, const std::string& folder, const HiddenFile& file, const std::string& name) {
    return Unremoved(dirFd, folder, name, file.id(), "its unfinished new file", ", and goes at the next save or start");
}

SettingsSave ChangedMeanwhile() {
    SettingsSave save;
    save.changedMeanwhile = true;
    return save;
}

}  // namespace saving
}  // namespace orv
