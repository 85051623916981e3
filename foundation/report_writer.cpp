#include "foundation/report_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "foundation/shell_hooks.h"
#include "foundation/state.h"

namespace orv {
namespace {

constexpr const char* kAllKindsFilter =
    "Web Page (*.htm)|*.htm|Tab-Delimited Text (*.tab)|*.tab|Comma-Separated Values (*.csv)|*.csv";

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The text after the last "." of the path ("" when there is none).
std::string ExtensionText(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

size_t NamePartStart(const std::string& path) {
    const auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? 0 : sep + 1;
}

// Windows-1252 bytes 0x80-0x9F and the characters they stand for (0 where the code page has none).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// What: the report's path, or the name of its set.
void ShowNotWritten(const std::string& what, const std::string& reason) {
    MessageRequest m;
    m.title = "Report Not Written";
    m.text = "The report was not written:\n\n" + what + "\n\n" + reason;
    m.icon = MsgIcon::Exclamation;
    m.buttons = MsgButtons::OK;
    platform().MessageBox(m);
}

constexpr const char* kLeftAsTheyWere = "The files already there were left as they were.";

// Why a report cannot work in a folder whose lock it did not get; "" when the user stopped the wait.
std::string LockProblem(const LockedFolder& folder, const std::string& path) {
    switch (folder.state()) {
        case LockState::Busy: return "Another program is using the folder " + FolderShown(FolderPart(path)) + ".";
        case LockState::Stopped: return {};
        default: return std::strerror(folder.error());
    }
}

// Why a new file could not be made in the folder of Path: a folder that may not be written is named
// as the cause.
std::string FolderProblem(const std::string& path, int err) {
    const std::string folder = "The folder " + FolderShown(FolderPart(path));
    if (err == EACCES || err == EPERM) return folder + " is read-only.";
    if (err == EROFS) return folder + " is on a read-only file system.";
    return std::strerror(err);
}
bool FolderIsTheCause(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// What the user is told of a report's folder (Folder, its path's folder part) once the folder at that
// path is no longer the one the report opened as it began (Held): removed, or moved or renamed, and
// where to when that can be told; "" while it is the same. Now: the folder at the path, opened
// already (-1: opened here). A path that cannot be opened for another reason is told as that.
std::string FolderMovedProblem(const std::string& folder, int held, int now = -1) {
    const std::string shown = FolderShown(folder);
    int err = 0;
    OwnedFd opened;
    if (now < 0) {
        opened = OpenFolderToWorkIn(shown, err);
        now = opened.get();
    }
    struct stat heldInfo {}, nowInfo {};
    if (::fstat(held, &heldInfo) != 0) return std::strerror(errno);
    if (now >= 0 && ::fstat(now, &nowInfo) == 0 && FileId::Of(nowInfo).Is(heldInfo)) return {};
    if (now < 0 && err != ENOENT && err != ENOTDIR) return std::strerror(err);
    const std::string was = "The folder " + shown + " was ";
    constexpr const char* kWhile = " while the report was being written.";
    if (heldInfo.st_nlink == 0) return was + "removed" + kWhile;
    const std::string where = WhereFolderIs(held);
    if (!where.empty() && where != shown) return was + "moved or renamed to " + where + kWhile;
    return was + "moved, renamed or removed" + kWhile;
}

// A report waiting for a folder that another holds: for a moment it only tries again; then the
// progress window says what it waits for, with its Cancel, and the window's events run, so the
// program stays drawn and the user can stop the wait.
class FolderWait {
public:
    explicit FolderWait(const std::string& folder) : caption_("Waiting for \"" + FolderShown(folder) + "\"") {}
    FolderWait(const FolderWait&) = delete;
    FolderWait& operator=(const FolderWait&) = delete;
    ~FolderWait() { Over(); }
    LockWait Limit() {
        return LockWait{FolderLockLimits().reportMs, [this](int waitedMs, bool) { return KeepWaiting(waitedMs); }};
    }
    // The window goes again (before a message, or as the wait ends).
    void Over() {
        if (shown_) CallHook(Hooks().folderWaitOver);
        shown_ = false;
    }

private:
    // Milliseconds of a wait that go by unseen: another copy's commit is over well within them.
    static constexpr int kUnseenMs = 250;
    bool KeepWaiting(int waitedMs) {
        if (waitedMs < kUnseenMs) return true;
        if (!shown_) {
            shown_ = true;
            CallHook(Hooks().folderWait, caption_);
        }
        platform().PumpEvents(Platform::Pump::Cancel);
        return !ReportCancelled;
    }
    std::string caption_;
    bool shown_ = false;
};

// A wait the user cancelled ends the report as a cancel in the progress window does: a beep,
// nothing written.
void WaitCancelled() {
    platform().Beep();
    ReportCancelled = false;
}

}  // namespace

bool OpensInBrowser(const std::string& path) {
    const std::string ext = LowerAscii(ExtensionText(path.substr(NamePartStart(path))));
    return ext == "htm" || ext == "html" || ext == "xhtml" || ext == "shtml";
}

ReportKind ReportKindOf(const std::string& path) {
    const std::string ext = LowerAscii(ExtensionText(path));
    if (ext == "htm") return ReportKind::WebPage;
    if (ext == "csv") return ReportKind::CommaSeparated;
    return ReportKind::TabDelimited;
}

ReportMarks MarksOf(ReportKind kind) {
    switch (kind) {
        case ReportKind::WebPage: return {"", "", "&deg;", "&nbsp;", " &ndash; "};
        case ReportKind::CommaSeparated: return {"\"", ",", "\u00B0", " ", " - "};
        case ReportKind::TabDelimited: break;
    }
    return {"", "\t", "\u00B0", " ", " - "};
}

std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Utf8ToWindows1252(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            len = 1, cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07;
        }
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + static_cast<size_t>(k)] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out += ToCp1252(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

void CleanFileName(std::string& name) {
    for (size_t i = NamePartStart(name); i < name.size();) {
        if (name[i] == ' ' || name[i] == '/') name[i] = '-';
        if (name[i] == ',')
            name.erase(i, 1);
        else
            ++i;
    }
}

std::string SaveAsFilterText(const std::string& filter) {
    return (filter.empty() ? std::string(kAllKindsFilter) : filter) + ";";
}

std::vector<FileFilter> SaveAsFilters(const std::string& filterText) {
    std::string text = filterText;
    if (!text.empty() && text.back() == ';') text.pop_back();
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const auto bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back(FileFilter{parts[i], parts[i + 1]});
    return filters;
}

std::string SaveAsDialog([[maybe_unused]] const std::string& fileType, const std::string& filter,
                         const std::string& defaultName, [[maybe_unused]] bool deleteExisting,
                         const std::string& title) {
    // The proposal is a bare name: a "/" or "\" in it (a locale name, a month pair) is text, not
    // a folder, so it cannot lead the dialog elsewhere.
    std::string name = defaultName;
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\\', '-');
    CleanFileName(name);

    SaveAsRequest request;
    if (!title.empty()) request.title = "Save As (" + title + ")";
    request.filters = SaveAsFilters(SaveAsFilterText(filter));
    request.filterIndex = SaveAsFilterIndex;
    request.defaultName = name;
    const std::optional<SaveAsAnswer> answer = platform().SaveAs(request);
    if (!answer || answer->path.empty()) return {};
    SaveAsFilterIndex = answer->filterIndex;
    return answer->path;
}

int32_t DeleteFileIfPresent(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || UnlinkAt(AT_FDCWD, path) == 0) return 1;
    MessageRequest m;
    m.title = "File In Use";
    m.text = "Can't delete file:\n\n" + path +
             "\n\nIs the file open in another program?\nClose it now, then click OK to continue:";
    m.icon = MsgIcon::Exclamation;
    m.buttons = MsgButtons::RetryCancel;
    return platform().MessageBox(m) == MsgAnswer::Retry ? 4 : 2;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void DeleteFileOrCancel(std::string& path) {
    for (;;) {
        const int32_t result = DeleteFileIfPresent(path);
        if (result == 2) {
            path.clear();
            return;
        }
        platform().PumpEvents(Platform::Pump::Repaint);
        if (result == 1) return;
    }
}

std::string ProgressCaption(const std::string& fileSpec) {
    if (fileSpec.find('.') == std::string::npos) return fileSpec;
    return "Reporting \"" + fileSpec.substr(NamePartStart(fileSpec)) + "\"";
}

void ProgressSetup(int32_t startNum, int32_t endNum, const std::string& fileSpec) {
    ReportCancelled = false;
    const int64_t steps = static_cast<int64_t>(endNum) - startNum + 1;
    CallHook(Hooks().progressSetup, ProgressCaption(fileSpec),
             static_cast<int32_t>(std::clamp<int64_t>(steps, 0, INT32_MAX)));
    platform().PumpEvents(Platform::Pump::Cancel);
}

std::string ReportPathInfo(const std::string& path) {
    const std::string ext = ExtensionText(path);
    std::string kind;
    if (ext == "htm") kind = "Web Browser (.htm)";
    if (ext == "tab") kind = "Tab-Delimited Text (.tab)";
    if (ext == "csv") kind = "Comma-Separated Values (.csv)";
    return "Path to report " + kind + " file:";
}

std::string ReportWebMessage(bool isHtml) {
    return isHtml ? "Use web browser to fit report to page by adjusting text size, margins, and page layout."
                  : "Usually a spreadsheet or database program can import this file type.";
}

void ShowReportFinished(const std::string& path, const std::string& title, bool isHtml, const WrittenPages& pages) {
    CallHook(Hooks().showReportFinished, title, ReportPathInfo(path), path, ReportWebMessage(isHtml), pages);
}

void OpenInShell(const std::string& path) { platform().OpenDocument(path); }

void RestoreGuard::Run() {
    while (!restores_.empty()) {
        auto restore = std::move(restores_.back());
        restores_.pop_back();
        if (restore) restore();
    }
}

// ------------------------------------------------------------------------------------------------

ReportFile::ReportFile(std::string path)
    : path_(std::move(path)), kind_(ReportKindOf(path_)), marks_(MarksOf(kind_)), forBrowser_(OpensInBrowser(path_)) {}

ReportFile::ReportFile(std::string path, bool spreadsheetOnly) : ReportFile(std::move(path)) {
    if (spreadsheetOnly && kind_ == ReportKind::WebPage) {
        kind_ = ReportKind::TabDelimited;
        marks_ = MarksOf(kind_);
    }
}

ReportFile::ReportFile(std::string path, ReportSet& set, SetMember member) : ReportFile(std::move(path)) {
    set_ = &set;
    member_ = member;
}

ReportFile::~ReportFile() {
    Abandon();
    guard_.Run();
}

bool ReportFile::Open() {
    if (open_ || committed_ || handedToSet_) return open_;
    // Raised until the report is done, whichever way it ends (the guard runs in the destructor).
    auto suspended = std::make_shared<SuspendedUpdates>();
    guard_.Add([suspended] { suspended->End(); });
    // The folder is noted first: whatever a kill leaves from here on, the next start finds.
    const std::string folder = FolderPart(path_);
    note_ = FolderNote(folder);
    FolderWait wait(folder);
    const LockedFolder locked(folder, true, wait.Limit());
    wait.Over();
    std::string problem;
    bool aboutTheFolder = locked.state() == LockState::Busy;
    if (locked.usable()) {
        // What a report killed in this folder left behind is finished or removed first; what would
        // have to be told (a delete cut off put back, hidden files left as they are) stays for the
        // next start, which this process's note sends there. The new file grows beside the chosen
        // one, its lock held (platform/file_safety.h), and takes its place only when it is complete.
        RecoverDebrisAt(locked.fd(), Saves::Leave, Telling::Later);
        std::string name;
        int err = 0;
        // The folder is held open apart from its lock, which goes as soon as the file is made.
        auto reopened = std::make_shared<OwnedFd>(ReopenFolder(locked.fd(), err));
        if (reopened->valid()) {
            folder_ = std::move(reopened);
            part_ = CreateHidden(folder_->get(), kPartSuffix, 0666, name, err);
            if (set_) set_->Opened(folder, folder_);
        }
        open_ = part_.valid();
        if (open_) {
            tempPath_ = folder + name;
            return true;
        }
        problem = FolderProblem(path_, err);
        aboutTheFolder = FolderIsTheCause(err);
    } else {
        problem = LockProblem(locked, path_);
        // A folder gone from its path since an earlier member of the set began there was moved.
        if (const std::string moved = set_ && locked.state() == LockState::NoFile ? set_->FolderMoved(folder) : "";
            !moved.empty()) {
            problem = moved;
            aboutTheFolder = true;
        }
    }
    Abandon();
    if (problem.empty()) {
        WaitCancelled();
        if (set_) set_->GiveUp();
    } else if (set_) {
        set_->Fail(aboutTheFolder ? std::string() : path_, problem);
    } else {
        ShowNotWritten(path_, locked.state() == LockState::Busy ? problem + "\n\n" + kLeftAsTheyWere : problem);
    }
    guard_.Run();
    return false;
}

void ReportFile::WriteLine(const std::string& text) { AppendBytes(Utf8ToWindows1252(text) + "\r\n"); }

void ReportFile::WriteBytes(const std::string& bytes) { AppendBytes(bytes); }

void ReportFile::AppendBytes(const std::string& bytes) {
    if (!open_ || writeErrno_ != 0) return;
    pending_ += bytes;
    // Written in pieces of a size that costs a report of many lines few calls.
    if (pending_.size() >= 1 << 16) WritePending();
}

void ReportFile::WritePending() {
    if (writeErrno_ == 0) {
        // What the report wrote is known by its digest, taken as it goes into the file.
        hash_.Add(pending_);
        size_ += static_cast<int64_t>(pending_.size());
        writeErrno_ = WriteAll(part_.fd(), pending_);
    }
    pending_.clear();
}

std::string ReportFile::Field(const std::string& text) const {
    // A text file under a web page's name opens in a browser: its texts must not be markup.
    return forBrowser_ && kind_ != ReportKind::WebPage ? HtmlEscape(KindField(text)) : KindField(text);
}

std::string ReportFile::KindField(const std::string& text) const {
    switch (kind_) {
        case ReportKind::WebPage: return HtmlEscape(text);
        case ReportKind::CommaSeparated: {
            std::string out = "\"";
            for (char c : text) {
                out += c;
                if (c == '"') out += '"';
            }
            return out + "\"";
        }
        case ReportKind::TabDelimited: break;
    }
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string ReportFile::Row(const std::vector<ReportCell>& cells) const {
    std::string line;
    if (IsHtml()) {
        line = "<tr>";
        for (const auto& cell : cells) line += "<td>" + HtmlEscape(cell.text) + "</td>";
        return line + "</tr>";
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += marks_.sep;
        if (cells[i].quoted || kind_ == ReportKind::TabDelimited) {
            line += Field(cells[i].text);
        } else {
            // A bare number of a comma-separated row: nothing that would split or quote it.
            std::string bare;
            for (char c : cells[i].text)
                if (c != ',' && c != '"' && c != '\r' && c != '\n') bare += c;
            line += forBrowser_ ? HtmlEscape(bare) : bare;
        }
    }
    return line;
}

void ReportFile::WriteHtmlHeader(const std::string& generator, const std::string& title, bool centered,
                                 int16_t headingLevel, const std::string& extraHead) {
    const std::string safeTitle = HtmlEscape(title);
    WriteLine("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    WriteLine("<html><HEAD><meta name=\"GENERATOR\" content=\"" + HtmlEscape(generator) + "\">");
    WriteLine(std::string("<meta name=\"ProgID\" content=\"") + kProductName + " " + kVersionText + "\">");
    WriteLine("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=ISO-8859-1\">");
    if (!extraHead.empty()) WriteLine(extraHead);
    WriteLine("<TITLE>" + safeTitle + "</TITLE></HEAD><body>");
    if (centered) WriteLine("<DIV ALIGN=CENTER>");
    if (headingLevel > 0) {
        const std::string n = std::to_string(headingLevel);
        WriteLine("<H" + n + ">" + safeTitle + "</H" + n + ">");
    }
}

void ReportFile::WriteReportFooter(const std::string& pageSuffix) {
    const std::string url = HomePageAddress + pageSuffix;
    if (IsHtml()) {
        const std::string safeUrl = HtmlEscape(url);
        WriteLine(std::string("<p>Generated by <i>") + kProductName + "</i> " + kVersionText + " &lt;<a href=\"" +
                  safeUrl + "\" target=_blank>" + safeUrl + "</a>&gt;</p>");
        WriteLine("</div></body></html>");
        return;
    }
    WriteLine("");
    WriteLine(Field(std::string("Generated by '") + kProductName + "' " + kVersionText + " <" + url + ">"));
}

void ReportFile::ProgressSetup(int32_t startNum, int32_t endNum, const std::string& fileSpec) {
    orv::ProgressSetup(startNum, endNum, fileSpec);
    if (!progressShown_) {
        progressShown_ = true;
        guard_.Add([] { CallHook(Hooks().progressHide); });
    }
}

bool ReportFile::ProgressStep(int32_t value) {
    CallHook(Hooks().progressValue, value);
    platform().PumpEvents(Platform::Pump::Cancel);
    return !ReportCancelled;
}

void ReportFile::Fail(const std::string& reason) {
    Abandon();
    if (set_) {
        set_->Fail(path_, reason);
    } else {
        ShowNotWritten(path_, reason);
    }
}

bool ReportFile::Close() {
    if (!open_) return committed_ || handedToSet_;
    open_ = false;
    WritePending();
    // The content is durable before the file takes a name that an old file held.
    if (writeErrno_ == 0) writeErrno_ = Complete(part_);
    if (writeErrno_ != 0) {
        Fail(std::strerror(writeErrno_));
        return false;
    }
    if (set_) {
        set_->Completed(ReportSet::Waiting{std::move(tempPath_), path_, std::move(part_), std::move(folder_),
                                           std::move(note_), member_ == SetMember::Page, size_, hash_});
        tempPath_.clear();
        handedToSet_ = true;
        return true;
    }
    // A folder moved meanwhile is not where the user asked for the report: nothing is put in place.
    if (const std::string moved = FolderMovedProblem(FolderPart(path_), folder_->get()); !moved.empty()) {
        Fail(moved);
        return false;
    }
    // The new name is made durable too; the report stands at its name whatever that says.
    bool placed = false;
    // The file is known by what it is as it takes its name, looked at through the report's own
    // descriptor before it does: whatever takes the name after it is another file, and whatever
    // changes it after it is not what the report wrote.
    struct stat before {};
    const int err = ::fstat(part_.fd(), &before) != 0 ? errno
                                                       : PutInPlace(folder_->get(), NamePart(tempPath_), NamePart(path_), placed);
    if (!placed) {
        Fail(std::strerror(err));
        return false;
    }
    placed_ = WrittenPages{};
    HoldWrittenFolder(placed_, FolderPart(path_), folder_->get());
    folder_.reset();
    placed_.pages.push_back(PageAsPlaced(NamePart(path_), before, size_, hash_));
    tempPath_.clear();
    part_.Release();
    note_ = FolderNote();
    committed_ = true;
    return true;
}

void ReportFile::Abandon() {
    open_ = false;
    pending_.clear();
    // A file in flight that cannot be removed stays noted for the next start. It is removed through
    // its folder as opened, wherever the folder went since.
    if (!tempPath_.empty()) {
        const int err = UnlinkAt(folder_->get(), NamePart(tempPath_));
        if (err != 0 && err != ENOENT) note_.Keep();
    }
    tempPath_.clear();
    folder_.reset();
    part_.Release();
    note_ = FolderNote();
}

bool ReportFile::FinishReport(const std::string& title, bool showDialog, const std::string& pageSuffix) {
    platform().PumpEvents(Platform::Pump::Cancel);
    CallHook(Hooks().progressHide);
    bool written = false;
    if (ReportCancelled) {
        platform().Beep();
        Abandon();
        // A report that completed its file itself already put it in place: it goes while it is still
        // the file the report wrote.
        if (committed_)
            if (const std::vector<PageLeft> left = DeleteWrittenPages(placed_); !left.empty())
                platform().MessageBox(PagesLeftMessage(left));
        committed_ = false;
        placed_ = WrittenPages{};
        if (set_) set_->Abandon();
        ReportCancelled = false;
    } else {
        if (open_) {
            WriteReportFooter(pageSuffix);
            written = Close();
        } else {
            written = committed_ || handedToSet_;
        }
        if (written && set_) written = set_->Commit();
        // The dialog's Cancel and Delete File removes the whole set's pages with this file.
        if (written && showDialog) ShowReportFinished(path_, title, IsHtml(), Placed());
    }
    platform().PumpEvents(Platform::Pump::Repaint);
    guard_.Run();
    return written;
}

WrittenPages ReportFile::Placed() const {
    if (!set_) return committed_ ? placed_ : WrittenPages{};
    // The shown file first, then the rest of its set in the order they were written.
    WrittenPages placed = set_->Placed();
    std::stable_partition(placed.pages.begin(), placed.pages.end(),
                          [&](const WrittenPages::Page& page) { return placed.folder + page.name == path_; });
    return placed;
}

// ------------------------------------------------------------------------------------------------

ReportSet::ReportSet(std::string name) : name_(std::move(name)) {}

ReportSet::~ReportSet() { Abandon(); }

void ReportSet::Completed(Waiting waiting) {
    waiting_.push_back(std::move(waiting));
    if (failed_) Abandon();
}

void ReportSet::Opened(const std::string& folder, const std::shared_ptr<const OwnedFd>& fd) {
    folders_.emplace(folder, fd);
}

std::string ReportSet::FolderMoved(const std::string& folder) const {
    const auto held = folders_.find(folder);
    return held == folders_.end() ? std::string() : FolderMovedProblem(folder, held->second->get());
}

void ReportSet::Abandon() {
    for (Waiting& w : waiting_) {
        const int err = UnlinkAt(w.folder->get(), NamePart(w.tempPath));
        if (err != 0 && err != ENOENT) w.note.Keep();
    }
    waiting_.clear();
}

void ReportSet::GiveUp() {
    Abandon();
    failed_ = true;
}

void ReportSet::Fail(std::string path, const std::string& reason) {
    Abandon();
    if (failed_) return;
    failed_ = true;
    const std::string about = path.empty() ? reason : path.substr(NamePartStart(path)) + ": " + reason;
    ShowNotWritten(name_, about + "\n\n" + kLeftAsTheyWere);
}

namespace {

// The message of a commit that failed and could not put every old file back: each such name
// holds its new file, and its old one is kept aside where the next recovery finds it.
std::string NotPutBack(const std::string& folder, const std::vector<CommitOutcome::NotBack>& notBack) {
    std::string text = "The files already there were left as they were, except:\n";
    for (const CommitOutcome::NotBack& n : notBack) {
        text += "\n" + n.name + " holds the new file";
        text += n.aside.empty() ? ", where there was none before" : "; the old one is kept as " + folder + n.aside;
    }
    return text + "\n\nThe next start of Orvendal, or the next report into that folder, tries again to put them back "
                  "as they were.";
}

}  // namespace

bool ReportSet::Commit() {
    if (failed_) return false;
    if (waiting_.empty()) return true;
    // Every member waits in one folder (each report's pages lie beside its index), which is locked
    // for the whole commit: another copy of the program committing into it waits until this one is
    // done, and so does a recovery there.
    const std::string folder = FolderPart(waiting_.front().path);
    for (const Waiting& w : waiting_) {
        if (const std::string moved = FolderMovedProblem(FolderPart(w.path), w.folder->get()); !moved.empty()) {
            Fail({}, moved);
            return false;
        }
        struct stat info {};
        const int err = ::fstatat(w.folder->get(), NamePart(w.tempPath).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ? errno
                        : FolderPart(w.path) != folder                                                           ? EXDEV
                                                                                                                 : 0;
        if (err != 0) {
            Fail(w.path, std::strerror(err));
            return false;
        }
    }
    FolderWait wait(folder);
    const LockedFolder locked(folder, true, wait.Limit());
    wait.Over();
    const int dirFd = locked.fd();
    // The folder locked (or not found) at the path is the one the report wrote in, unless it was
    // moved as the lock was waited for.
    if (dirFd >= 0 || locked.state() == LockState::NoFile) {
        if (const std::string moved = FolderMovedProblem(folder, waiting_.front().folder->get(), dirFd);
            !moved.empty()) {
            Fail({}, moved);
            return false;
        }
    }
    if (dirFd < 0) {
        const std::string problem = LockProblem(locked, waiting_.front().path);
        if (problem.empty()) {
            WaitCancelled();
            GiveUp();
        } else {
            Fail(locked.state() == LockState::Busy ? std::string() : waiting_.front().path, problem);
        }
        return false;
    }
    // A folder where a file goes cannot be replaced (it could only be moved aside): found before
    // anything moves.
    std::vector<CommitEntry> entries;
    for (const Waiting& w : waiting_) {
        CommitEntry e;
        e.name = NamePart(w.path);
        e.tempName = NamePart(w.tempPath);
        struct stat info {};
        if (::fstatat(dirFd, e.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(info.st_mode)) {
                Fail(w.path, std::strerror(EISDIR));
                return false;
            }
            e.aside = FreeHiddenName(dirFd, kAsideSuffix);
        }
        if (::fstatat(dirFd, e.tempName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            e.id = FileId::Of(info);
        }
        entries.push_back(std::move(e));
    }
    // From here the waiting files are the commit's: it puts each in place or removes it, or its
    // journal keeps it for the next recovery. Their locks go when the commit is over, however it
    // ends, an exception included; the note of the folder stays unless the commit ends.
    const std::vector<Waiting> committing = std::move(waiting_);
    waiting_.clear();
    // Each file is known by what it is as it takes its name (ReportFile::Close).
    std::vector<struct stat> before(committing.size());
    for (size_t i = 0; i < committing.size(); ++i)
        if (::fstat(committing[i].file.fd(), &before[i]) != 0) before[i] = {};
    FolderNote note = committing.front().note;
    note.CommitStarted();
    const CommitOutcome outcome = CommitEntries(dirFd, entries);
    if (outcome.leftForRecovery) note.Keep();
    note.CommitEnded();
    if (outcome.err == 0) {
        placed_ = WrittenPages{};
        HoldWrittenFolder(placed_, folder, dirFd);
        for (size_t i = 0; i < committing.size(); ++i)
            if (committing[i].page)
                placed_.pages.push_back(PageAsPlaced(entries[i].name, before[i], committing[i].size, committing[i].hash));
        return true;
    }
    const std::string failed = outcome.failedName.empty() ? std::string() : folder + outcome.failedName;
    if (outcome.notBack.empty()) {
        Fail(failed, FileCallWhy(outcome.err));
    } else {
        failed_ = true;
        const std::string about = failed.empty() ? "" : NamePart(failed) + ": ";
        ShowNotWritten(name_, about + FileCallWhy(outcome.err) + "\n\n" + NotPutBack(folder, outcome.notBack));
    }
    return false;
}

}  // namespace orv
