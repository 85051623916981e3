// The frame every report shares: the Save As question, the kind of file by its extension, the
// file itself (written beside the chosen path and put in its place only when complete), the web
// page's head, the credit line, the progress window and the report-finished dialog.
//
// A report runs:
//   std::string path = SaveAsDialog("", filter, defaultName, true, title);
//   if (path.empty()) return;
//   ReportFile file(path);
//   if (!file.Open()) return;             // raised SuspendUpdates; a failure is told and undone
//   ... head, file.ProgressSetup(...), rows while file.ProgressStep(i) ...
//   file.FinishReport(title, true, pageSuffix);
// Every exit, a cancel, a write error or an exception included, removes the unfinished file and
// gives back what the report raised or borrowed (SuspendUpdates, the progress window, and
// whatever the report registers with OnExit, such as a locale it switched to).
//
// A report written as several files (an index page with its month pages, a print and a view
// version, a report with its era file) makes each file a member of one ReportSet:
//   ReportSet set(indexPath + " and its 12 month pages");
//   ReportFile index(indexPath, set);     // the file whose FinishReport ends the report
//   ReportFile page(pagePath, set);       // ... written, then page.Close(): it waits, complete
//   index.FinishReport(title, true, "");  // all of them take their places, or none does
// A cancel, a failure of any member or any other exit before that leaves every file the set would
// replace as it was. Once the set is in place, the report-finished dialog's "Cancel and Delete
// File" removes every page of it with the shown file; a data file of the set (ReportFile's
// SetMember::DataFile, such as the yerm era file another part of the program reads) stays.
//
// A folder moved, renamed or removed while the report writes into it ends the report, told as such:
// the unfinished files are removed from the folder wherever it went, and nothing is put in place.
//
// A folder that another program holds locked (another copy at work in it, or anything else) is
// waited for a few seconds, with the progress window and its Cancel shown after a moment; then the
// report is not written, and says so, and every file there stays as it was.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/report_writer_pages.h"
#include "platform/file_safety.h"
#include "platform/platform.h"

namespace orv {

inline constexpr const char* kProductName = "Orvendal";
inline constexpr const char* kVersionText = "11.157(1678)";

enum class ReportKind { WebPage, CommaSeparated, TabDelimited };

// The kind by the lower-cased text after the last "." of the path: "htm" a web page, "csv"
// comma-separated values, anything else (no "." too) tab-delimited text.
ReportKind ReportKindOf(const std::string& path);

// Whether a browser opens a file of that name (".htm", ".html" and the like, in any case).
bool OpensInBrowser(const std::string& path);

// What a report writes for each kind: the text quote, the field separator and the degree sign,
// blank and dash of its texts.
struct ReportMarks {
    const char* quote;
    const char* sep;
    const char* degree;
    const char* blank;
    const char* dash;
};
ReportMarks MarksOf(ReportKind kind);

// Text for a web page: & < > " become entities.
std::string HtmlEscape(const std::string& text);
// UTF-8 text in the Western single-byte code page (Windows-1252); a character it lacks, or a
// byte that is not UTF-8, becomes "?".
std::string Utf8ToWindows1252(const std::string& text);

// Makes the file-name part of Name (after its last "/" or "\") safe: blanks and "/" become "-",
// commas go.
void CleanFileName(std::string& name);

// The filter list as the dialog gets it: the three kinds for an empty Filter, else Filter; both
// end in ";". Entries alternate description and pattern, separated by "|".
std::string SaveAsFilterText(const std::string& filter);
std::vector<FileFilter> SaveAsFilters(const std::string& filterText);

// Asks for the report's path; the cleaned default name is proposed, without a folder. Returns the
// chosen full path or "" when the user cancelled. An existing file of that name is not touched
// here: the finished report replaces it, so a cancelled or failed report leaves it as it was.
// FileType and DeleteExisting are accepted for the reports' calls and change nothing.
std::string SaveAsDialog(const std::string& fileType, const std::string& filter, const std::string& defaultName,
                         bool deleteExisting, const std::string& title);

// Whether anything (a file or a folder) stands at Path.
bool FileExists(const std::string& path);
// Deletes a file at Path if there is one: 1 when none is left, else the answer to the
// "File In Use" question, 4 Retry or 2 Cancel.
int32_t DeleteFileIfPresent(const std::string& path);
// Deletes a file at Path, asking Retry or Cancel while that fails; Cancel empties Path.
void DeleteFileOrCancel(std::string& path);

// The progress window's caption: FileSpec itself when it holds no ".", else "Reporting " and the
// file name (the part after the last "/" or "\") in double quotes.
std::string ProgressCaption(const std::string& fileSpec);
// Progress.Setup: clears ReportCancelled and shows the progress window with its caption and a
// bar of EndNum - StartNum + 1 steps, then lets pending events run once.
void ProgressSetup(int32_t startNum, int32_t endNum, const std::string& fileSpec);

// The report-finished dialog's line above the path: "Path to report ", the kind by the exact
// extension ("Web Browser (.htm)", "Tab-Delimited Text (.tab)", "Comma-Separated Values (.csv)",
// else nothing), " file:".
std::string ReportPathInfo(const std::string& path);
std::string ReportWebMessage(bool isHtml);
// Fills the report-finished dialog and shows it modally. Pages: what the report put in place
// (ReportFile::Placed, ReportSet::Placed), which the dialog's Cancel and Delete File removes.
void ShowReportFinished(const std::string& path, const std::string& title, bool isHtml, const WrittenPages& pages);

// Opens a file or a web address with the application associated with it, through the platform
// (never a command line).
void OpenInShell(const std::string& path);

// Runs the registered callbacks, last first, once: at Run() or when it goes out of scope.
class RestoreGuard {
public:
    RestoreGuard() = default;
    RestoreGuard(const RestoreGuard&) = delete;
    RestoreGuard& operator=(const RestoreGuard&) = delete;
    ~RestoreGuard() { Run(); }
    void Add(std::function<void()> restore) { restores_.push_back(std::move(restore)); }
    void Run();

private:
    std::vector<std::function<void()>> restores_;
};

// One cell of a report row: a text (quoted in comma-separated files) or a bare number.
struct ReportCell {
    ReportCell(std::string t) : text(std::move(t)) {}  // NOLINT: texts are the usual cell
    ReportCell(const char* t) : text(t) {}             // NOLINT
    static ReportCell Number(std::string t) {
        ReportCell c(std::move(t));
        c.quoted = false;
        return c;
    }
    std::string text;
    bool quoted = true;
};

class ReportFile;

// The files of one report that replace the files of their names only together. A member that is
// complete waits under a temporary name beside its place; Commit puts every waiting file in its
// place, or, when any cannot take it, none. A failure is told once, naming the set, and gives the
// set up: every waiting file is removed and the files already there stay as they were.
class ReportSet {
public:
    // Name: the set as the user is told of it, such as the index page's path and "and its 12
    // month pages".
    explicit ReportSet(std::string name);
    ReportSet(const ReportSet&) = delete;
    ReportSet& operator=(const ReportSet&) = delete;
    // A set not committed is given up.
    ~ReportSet();

    const std::string& Name() const { return name_; }
    // Puts every waiting file in its place, all or none, no name ever missing (CommitEntries,
    // platform/file_safety.h); an old file that cannot be put back after a failure is kept aside,
    // and the message says where. True when the set is in place.
    bool Commit();
    // Removes every waiting file; nothing in place is touched.
    void Abandon();
    // The set's pages that the last Commit put in place (its data files left out), as the files they
    // were when they took their names.
    const WrittenPages& Placed() const { return placed_; }

private:
    friend class ReportFile;
    struct Waiting {
        std::string tempPath;
        std::string path;
        HiddenFile file;  // holds the waiting file's lock until it is in place or removed
        std::shared_ptr<const OwnedFd> folder;  // the folder it waits in, opened as it began
        FolderNote note;
        bool page = true;  // removed with the report by the report-finished dialog's Cancel
        int64_t size = 0;  // the bytes the report wrote into it, and their digest
        ContentHash hash;
    };
    void Completed(Waiting waiting);
    // A member began in Folder (its path's folder part), opened as Fd: the first of each folder is
    // kept, so that a folder moved while the set is written is told as moved.
    void Opened(const std::string& folder, const std::shared_ptr<const OwnedFd>& fd);
    // What the user is told of Folder when it was moved, renamed or removed since the set's first
    // member began in it; "" when it was not.
    std::string FolderMoved(const std::string& folder) const;
    // Tells the user that the set was not written (once) and gives it up. Path (by value: it may
    // name a waiting file) is the file the reason is about, "" for the set.
    void Fail(std::string path, const std::string& reason);
    // Gives the set up without a word (the user cancelled).
    void GiveUp();

    std::string name_;
    std::vector<Waiting> waiting_;
    std::map<std::string, std::shared_ptr<const OwnedFd>> folders_;
    WrittenPages placed_;
    bool failed_ = false;
};

// What a member is to its set: a page of the report, or a data file that another part of the
// program reads from its place (the yerm era file), which outlives the report's pages.
enum class SetMember { Page, DataFile };

class ReportFile {
public:
    explicit ReportFile(std::string path);
    // A report written only as spreadsheet text: comma-separated for a ".csv" path, else (a web
    // page's name included) tab-delimited.
    ReportFile(std::string path, bool spreadsheetOnly);
    // A member of Set, which must outlive it: Close completes it without putting it in place, and
    // its FinishReport ends the whole set (a cancel gives the set up, else the set is committed).
    ReportFile(std::string path, ReportSet& set, SetMember member = SetMember::Page);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    // An unfinished report is abandoned: its file removed, everything given back.
    ~ReportFile();

    // Raises SuspendUpdates and creates the file beside the chosen path. On failure the user is
    // told the report was not written, SuspendUpdates is lowered again and the result is false.
    bool Open();

    const std::string& Path() const { return path_; }
    ReportKind Kind() const { return kind_; }
    bool IsHtml() const { return kind_ == ReportKind::WebPage; }
    const ReportMarks& Marks() const { return marks_; }
    const char* Quote() const { return marks_.quote; }
    const char* Sep() const { return marks_.sep; }

    // A callback that gives back something the report borrowed, run on every exit.
    void OnExit(std::function<void()> restore) { guard_.Add(std::move(restore)); }

    // One line of UTF-8 text, written in Windows-1252 and ended by CR LF.
    void WriteLine(const std::string& text);
    // Bytes written as they are (a file whose text the report has made whole, line ends included).
    void WriteBytes(const std::string& bytes);
    // A text as this kind holds it: quoted with its quotes doubled (comma-separated), without
    // tabs and line breaks (tab-delimited), HTML-escaped (web page, and any kind written under a
    // name that a browser opens).
    std::string Field(const std::string& text) const;
    // A row: the cells joined by Sep, or a table row of a web page.
    std::string Row(const std::vector<ReportCell>& cells) const;
    void WriteRow(const std::vector<ReportCell>& cells) { WriteLine(Row(cells)); }

    // The head of a web page; Title and Generator are plain text and are escaped here, ExtraHead
    // is markup and written unchanged.
    void WriteHtmlHeader(const std::string& generator, const std::string& title, bool centered,
                         int16_t headingLevel, const std::string& extraHead);
    // The credit line and, for a web page, the closing tags.
    void WriteReportFooter(const std::string& pageSuffix);

    // Progress.Setup for this report; the window is hidden again on every exit.
    void ProgressSetup(int32_t startNum, int32_t endNum, const std::string& fileSpec);
    // Moves the bar, lets pending events run; false once the user cancelled.
    bool ProgressStep(int32_t value);

    // Completes the file without a footer (for a report that finishes its file itself): flush,
    // close, and put it in place of the chosen path, or, for a member of a set, hand it to the set
    // to wait for its place. A failure is told, the file removed (and the set given up).
    bool Close();

    // Ends the report: a cancelled one beeps and leaves no file (and no file of its set);
    // otherwise the footer, the file (with its whole set) put in place and, with ShowDialog, the
    // report-finished dialog. Then everything borrowed is given back. True when the report file
    // was written.
    bool FinishReport(const std::string& title, bool showDialog, const std::string& pageSuffix);

    // What the report put in place, as the report-finished dialog's Cancel and Delete File removes
    // it: this file, shown first, with the other pages of its set; nothing while it is not in place.
    WrittenPages Placed() const;

private:
    std::string KindField(const std::string& text) const;
    void Abandon();
    void Fail(const std::string& reason);
    void AppendBytes(const std::string& bytes);
    // Writes the bytes gathered so far into the file.
    void WritePending();

    std::string path_;
    std::string tempPath_;
    HiddenFile part_;  // the file at TempPath, written while open_, its lock held while it is in flight
    // The folder the file is written in, opened as the report began: the file is put in place, or
    // removed, through it, and a folder moved meanwhile is told as moved.
    std::shared_ptr<const OwnedFd> folder_;
    FolderNote note_;  // notes the folder while the file is in flight
    ReportKind kind_;
    ReportMarks marks_;
    bool forBrowser_ = false;
    ReportSet* set_ = nullptr;
    SetMember member_ = SetMember::Page;
    bool open_ = false;
    std::string pending_;  // bytes not yet written
    int writeErrno_ = 0;   // why a write failed (0: none did)
    int64_t size_ = 0;     // the bytes written into the file, and their digest
    ContentHash hash_;
    bool committed_ = false;
    WrittenPages placed_;  // the file as it took its name (a file not in a set)
    bool handedToSet_ = false;
    bool progressShown_ = false;
    RestoreGuard guard_;
};

}  // namespace orv
