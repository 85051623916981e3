// Records of the program (platform/file_safety.h) written by a test, byte for byte as the program
// writes them: a ledger or a note whose header carries its own identity, so that a test can model a
// writer that is gone, or a record a user wrote.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::testing {

// The identity fields of the file at Path (not followed).
inline std::vector<std::string> IdFields(const std::filesystem::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return {std::to_string(info.st_dev), std::to_string(info.st_ino)};
}

// A ledger's entry: Tag, Fields, and its end mark.
inline std::string EntryText(const std::string& tag, const std::vector<std::string>& fields) {
    std::string text = tag;
    text.push_back('\0');
    for (const std::string& f : fields) text.append(f).push_back('\0');
    return text.append("end").append(1, '\0');
}

// The entry of a new file the program made at Hidden in Folder (its identity as it is now).
inline std::string PartEntry(const std::filesystem::path& folder, const std::string& hidden) {
    std::vector<std::string> fields = {hidden};
    for (const std::string& f : IdFields(folder / hidden)) fields.push_back(f);
    return EntryText("part", fields);
}

// Writes a record of Kind at Path with Entries after its header, the identity in the header being
// the file's own (Self false: another's, as a copy of a record holds).
inline void WriteRecord(const std::filesystem::path& path, const std::string& entries, const std::string& kind = "ledger",
                        bool self = true) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "";
    std::vector<std::string> id = IdFields(path);
    if (!self) id[1] = std::to_string(std::stoull(id[1]) + 1);
    std::string text("orvendal-record/1\0", 18);
    text.append(kind).push_back('\0');
    text.append(id[0]).push_back('\0');
    text.append(id[1]).push_back('\0');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text + entries;
    std::filesystem::permissions(path, std::filesystem::perms(0600));
}

}  // namespace orv::testing
