#include "platform/settings_debris.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/stale_files.h"

namespace orv {

std::string StaleSettingsPrefix(const std::string& fileName) { return "." + fileName + "."; }

int RemoveStaleSettingsFiles(const std::string& folder, const std::string& fileName) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::string prefix = StaleSettingsPrefix(fileName);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = ProcessIdAfter(name, prefix, '.');
        if (pid >= 0 && ProcessHasEnded(pid)) stale.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : stale) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) removed += ::unlink(path.c_str()) == 0;
    }
    return removed;
}

}  // namespace orv
