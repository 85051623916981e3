#include "foundation/report_writer_pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orv {
namespace {

// Why a page that is not the report's stays, as a sentence of its own, and as the end of one that
// began with its folder's move ("Its folder was moved ... since the report wrote it").
std::string WhyItStays(const FileLook& look) {
    switch (look.now) {
        case FileNow::Changed: return "It was changed after the report wrote it.";
        case FileNow::Other: return "It is no longer the file the report wrote.";
        case FileNow::Unknown: return "It could not be told to be the file the report wrote.";
        case FileNow::Unreadable: return "It could not be read to tell whether it is the file the report wrote (" +
                                         std::string(std::strerror(look.err)) + ").";
        case FileNow::Gone:
        case FileNow::Written: break;
    }
    return {};
}
std::string WhyItStaysThere(const FileLook& look) {
    switch (look.now) {
        case FileNow::Written: return "; the file is there.";
        case FileNow::Changed: return ", and the file there was changed after the report wrote it.";
        case FileNow::Other: return ", and the file of that name there is no longer the file the report wrote.";
        case FileNow::Unknown: return ", and the file there could not be told to be the file the report wrote.";
        case FileNow::Unreadable: return ", and the file there could not be read (" + std::string(std::strerror(look.err)) + ").";
        case FileNow::Gone: break;
    }
    return {};
}

// Why a page a delete left stays, and where, when not at its name (Folder: the folder's part of
// its path); "" when nothing of it stays.
std::string WhyItStays(const DeleteOutcome& out, const std::string& folder) {
    // Its name went, but another program wrote into it meanwhile: what it held then is kept beside.
    if (out.writtenAsItWent) {
        if (out.keptAs.empty())
            return "Another program wrote into it as it was being deleted, and what it held then could not be kept (" +
                   out.notKept + ").";
        return "Another program wrote into it as it was being deleted, so what it held then is kept as " + folder +
               out.keptAs + ".";
    }
    std::string why = out.look.now == FileNow::Written ? (out.deleted ? "" : FileCallWhy(out.err)) : WhyItStays(out.look);
    if (out.keptAs.empty()) return why;
    const std::string cause =
        out.putBackErr == EEXIST ? "another file took its name meanwhile" : FileCallWhy(out.putBackErr);
    return why + (why.empty() ? "" : " ") + "It could not be put back under its name (" + cause + ") and is kept as " +
           folder + out.keptAs + ".";
}

}  // namespace

std::string WhereFolderIs(int fd) {
    char buf[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf || buf[0] != '/') return {};
    return std::string(buf, static_cast<size_t>(n));
}

namespace {

// The pages of a folder no longer at its path (moved, renamed or removed): nothing at the path now
// is the report's, and nothing is removed. A folder removed holds no page any more; one moved holds
// them still, each looked at as any page is, and the user is told where. Err: why the path could not
// be opened.
void TellPagesOfAMovedFolder(const WrittenPages& written, const std::string& shown, bool openedPath, int err,
                             std::vector<PageLeft>& left) {
    const int held = written.folderFd ? written.folderFd->get() : -1;
    struct stat heldInfo {};
    const bool heldKnown = held >= 0 && ::fstat(held, &heldInfo) == 0;
    if (heldKnown && heldInfo.st_nlink == 0) return;
    const std::string where = heldKnown ? WhereFolderIs(held) : std::string();
    const bool movedTo = !where.empty() && where != shown;
    std::string reason;
    if (!openedPath && err != ENOENT && err != ENOTDIR)
        reason = std::strerror(err);
    else if (!movedTo)
        reason = "Its folder " + shown + " was moved, renamed or removed since the report wrote it.";
    for (const WrittenPages::Page& page : written.pages) {
        const FileLook look = heldKnown ? LookAtFile(held, page) : FileLook{FileNow::Unknown};
        // A page the moved folder no longer holds is gone: nothing of it stays.
        if (heldKnown && look.now == FileNow::Gone) continue;
        left.push_back({written.folder + page.name,
                        !reason.empty() ? reason
                                        : "Its folder was moved or renamed to " + where + " since the report wrote it" +
                                              WhyItStaysThere(look)});
    }
}

}  // namespace

OwnedFd OpenFolderToWorkIn(const std::string& shown, int& err) {
    OwnedFd folder = OpenFolder(shown, err);
    if (!folder.valid()) folder = OpenFolder(shown, err, true);
    return folder;
}

std::string FolderShown(const std::string& folder) {
    if (folder.empty()) return ".";
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

WrittenPages WrittenPages::Only(const std::string& path) const {
    WrittenPages only;
    only.folder = folder;
    only.folderFd = folderFd;
    only.folderId = folderId;
    if (FolderPart(path) != folder) return only;
    for (const Page& page : pages)
        if (page.name == NamePart(path)) only.pages.push_back(page);
    return only;
}

WrittenPages::Page PageAsPlaced(const std::string& name, const struct stat& file, int64_t size, const ContentHash& hash) {
    WrittenPages::Page page;
    page.name = name;
    if (!S_ISREG(file.st_mode) || !FileId::Of(file).known()) return page;
    page.id = FileId::Of(file);
    page.size = size;
    page.hash = hash.value();
    return page;
}

void HoldWrittenFolder(WrittenPages& written, const std::string& folder, int dirFd) {
    written.folder = folder;
    int err = 0;
    OwnedFd held = OpenAt(dirFd, ".", O_PATH | O_DIRECTORY, 0, err);
    struct stat info {};
    if (!held.valid() || ::fstat(held.get(), &info) != 0) return;
    written.folderId = FileId::Of(info);
    written.folderFd = std::make_shared<OwnedFd>(std::move(held));
}

std::vector<PageLeft> DeleteWrittenPages(const WrittenPages& written) {
    std::vector<PageLeft> left;
    if (written.pages.empty()) return left;
    const std::string shown = FolderShown(written.folder);
    int err = 0;
    // Opened once, so that every name is removed in it and no link on the way is followed anew for
    // each page.
    const OwnedFd folder = OpenFolderToWorkIn(shown, err);
    struct stat info {};
    const bool sameFolder = folder.valid() && (!written.folderId.known() ||
                                               (::fstat(folder.get(), &info) == 0 && written.folderId.Is(info)));
    if (!sameFolder) {
        TellPagesOfAMovedFolder(written, shown, folder.valid(), err, left);
        return left;
    }
    // The folder is noted, as any folder the program has hidden files in: a page moved aside to be
    // checked when the program is killed is put back by the next start. The note stays through an
    // exception, as it would through a kill.
    FolderNote note(written.folder);
    note.CommitStarted();
    for (const WrittenPages::Page& page : written.pages) {
        const DeleteOutcome out = DeleteIfStill(folder.get(), page);
        if (out.hidden) note.Keep();
        if (std::string why = WhyItStays(out, written.folder); !why.empty())
            left.push_back({written.folder + page.name, std::move(why), out.writtenAsItWent});
    }
    note.CommitEnded();
    return left;
}

MessageRequest PagesPutBackMessage(const std::vector<DeletePutBack>& putBack,
                                   const std::vector<std::string>& hiddenLeft) {
    MessageRequest m;
    m.title = putBack.empty() ? "Hidden Files Left" : "Report Files Put Back";
    if (!putBack.empty()) m.text = PutBackText(putBack);
    if (!hiddenLeft.empty()) m.text += (m.text.empty() ? "" : "\n\n") + HiddenLeftText(hiddenLeft);
    m.icon = MsgIcon::Exclamation;
    m.buttons = MsgButtons::OK;
    return m;
}

MessageRequest PagesLeftMessage(const std::vector<PageLeft>& left) {
    // A page whose name went is deleted, though what another program wrote into it is kept: it is
    // told apart from the pages that stay, so that neither heading says what is not so.
    std::vector<const PageLeft*> stay, gone;
    for (const PageLeft& page : left) (page.nameGone ? gone : stay).push_back(&page);
    const auto list = [](const std::vector<const PageLeft*>& pages) {
        std::string text;
        for (const PageLeft* page : pages) text += "\n" + page->path + "\n    " + page->reason;
        return text;
    };
    MessageRequest m;
    m.title = stay.empty() ? "Report Deleted" : "Report Not Deleted";
    if (!stay.empty())
        m.text = (stay.size() == 1 ? "This file of the report could not be deleted and stays:\n"
                                   : "These files of the report could not be deleted and stay:\n") +
                 list(stay);
    if (!gone.empty())
        m.text += (m.text.empty() ? "" : "\n\n") +
                  std::string(gone.size() == 1 ? "This file of the report was deleted as another program wrote into it:\n"
                                               : "These files of the report were deleted as another program wrote into "
                                                 "them:\n") +
                  list(gone);
    m.icon = MsgIcon::Exclamation;
    m.buttons = MsgButtons::OK;
    return m;
}

}  // namespace orv
