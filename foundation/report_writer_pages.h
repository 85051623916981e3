// The pages a finished report put in place, as the report-finished dialog's "Cancel and Delete
// File" removes them: each known by the file the report put at its name and by the bytes the report
// wrote into it, so that only the report's own bytes are ever removed.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "platform/platform.h"

namespace orv {

// The folder part of Path up to its last "/" included ("" for a bare name), and the name after it.
inline std::string FolderPart(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
inline std::string NamePart(const std::string& path) { return path.substr(path.rfind('/') + 1); }
// A folder as the user is told of it: its path without the closing "/" ("." the working folder).
std::string FolderShown(const std::string& folder);
// Where the open folder Fd lies now, as an absolute path ("" when that cannot be told).
std::string WhereFolderIs(int fd);
// The folder Shown opened to work in: a folder that may be written but not listed is worked in all
// the same.
OwnedFd OpenFolderToWorkIn(const std::string& shown, int& err);

// The files a finished report put in place: the shown file and, for a report written as a set of
// pages, every other page of the set (or, where each page has a dialog of its own, that page alone).
// Each is a name in one folder, known too by the file the report put there (its identity, taken from
// the report's own open file before it took the name) and by the bytes the report wrote into it (their
// number and digest, taken as they were written). A file that another program puts at the name
// later, or the page changed in place since, is not that file any more.
struct WrittenPages {
    using Page = FileAsWritten;
    std::string folder;  // the folder part of the shown path, with its closing "/" ("" the working folder)
    // The folder the pages were put in, held open while the dialog may ask for them, so that a folder
    // moved or removed since can be told from the one now at its path (none when it could not be had).
    std::shared_ptr<OwnedFd> folderFd;
    FileId folderId;
    std::vector<Page> pages;

    // Only the page of that path (none when it is not one of these).
    WrittenPages Only(const std::string& path) const;
};

// The page Name as the report placed it: File, how the report's open file was just before it took
// the name, and the bytes the report wrote into it, Size of them with their digest Hash.
WrittenPages::Page PageAsPlaced(const std::string& name, const struct stat& file, int64_t size, const ContentHash& hash);
// Holds the pages' folder (Folder its path, open as DirFd) for the dialog, with its identity.
void HoldWrittenFolder(WrittenPages& written, const std::string& folder, int dirFd);

// A page that "Cancel and Delete File" could not remove, and why; or one whose name went while another
// program wrote into it, what it held then kept beside (NameGone).
struct PageLeft {
    std::string path;
    std::string reason;
    bool nameGone = false;
};
// Removes every page, each as the file it checked (DeleteIfStill, platform/file_safety.h), only while
// the folder at its path is the one the report wrote in and the name holds the file the report put
// there with the report's bytes in it; a page already gone counts as removed. Returns the pages that
// stay, each with why (and where, when not at its name).
std::vector<PageLeft> DeleteWrittenPages(const WrittenPages& written);
// The message that tells which pages stay, and which went while another program wrote into them.
MessageRequest PagesLeftMessage(const std::vector<PageLeft>& left);
// The message of a start that put back the files of deletes a kill cut off, or left hidden files it
// could not prove its own where they are (FinishInterruptedReportSets).
MessageRequest PagesPutBackMessage(const std::vector<DeletePutBack>& putBack,
                                   const std::vector<std::string>& hiddenLeft = {});

}  // namespace orv
