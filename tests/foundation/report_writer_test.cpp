#include "almanac/startup_state.h"
#include "foundation/report_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/file_calls.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/drop_box.h"
#include "support/report_text.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;

class ReportWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        Hooks() = ShellHooks{};
        Hooks().progressSetup = [this](const std::string& caption, int32_t max) {
            progressCaption = caption;
            progressMax = max;
            progressShown = true;
        };
        Hooks().progressHide = [this] { progressShown = false; };
        Hooks().showReportFinished = [this](const std::string& title, const std::string& info,
                                            const std::string& path, const std::string& web,
                                            const WrittenPages& pages) {
            finished.push_back({title, info, path, web, pages});
        };
        dir = fs::temp_directory_path() /
              ("orv_report_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        Hooks() = ShellHooks{};
        ResetSharedState();
    }
    // Files in the folder besides the expected ones (a left-over partial file shows here).
    size_t FilesInDir() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
    // A three-step report through the frame; cancels at step cancelAt (0: never).
    bool SmallReport(const std::string& path, int cancelAt = 0) {
        ReportFile file(path);
        if (!file.Open()) return false;
        file.WriteRow({"Year", "Event"});
        file.ProgressSetup(1, 3, path);
        for (int i = 1; i <= 3; ++i) {
            if (i == cancelAt) ReportCancelled = true;
            if (!file.ProgressStep(i)) break;
            file.WriteRow({ReportCell::Number(std::to_string(2000 + i)), "Say \"hi\", then go"});
        }
        return file.FinishReport("Small", true, "small.htm");
    }

    ScopedScriptedPlatform p;
    fs::path dir;
    std::string progressCaption;
    int32_t progressMax = -1;
    bool progressShown = false;
    struct Finished {
        std::string title, info, path, web;
        WrittenPages pages;
    };
    std::vector<Finished> finished;
};

TEST(ReportFrameTest, CleanFileNameChangesOnlyTheNamePart) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Greenwich Twilight-Astro Info 2024 Mar", "Greenwich-Twilight-Astro-Info-2024-Mar"},
        {"Greenwich Twilight-Astro Info 2024", "Greenwich-Twilight-Astro-Info-2024"},
        {"a, b", "a-b"},
        {"C:\\My Reports\\x y", "C:\\My Reports\\x-y"},
        {"/home/me/My Reports/x, y z", "/home/me/My Reports/x-y-z"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string name = c.in;
        CleanFileName(name);
        EXPECT_EQ(name, c.out) << c.in;
    }
}

TEST(ReportFrameTest, KindFollowsTheLowerCasedExtension) {
    struct Case {
        std::string path;
        ReportKind kind;
        std::string info;
    } cases[] = {
        {"/r/a.htm", ReportKind::WebPage, "Path to report Web Browser (.htm) file:"},
        {"/r/REPORT.HTM", ReportKind::WebPage, "Path to report  file:"},
        {"/r/a.csv", ReportKind::CommaSeparated, "Path to report Comma-Separated Values (.csv) file:"},
        {"/r/a.tab", ReportKind::TabDelimited, "Path to report Tab-Delimited Text (.tab) file:"},
        {"/r/a.TXT", ReportKind::TabDelimited, "Path to report  file:"},
        {"/r/noextension", ReportKind::TabDelimited, "Path to report  file:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportKindOf(c.path), c.kind) << c.path;
        EXPECT_EQ(ReportPathInfo(c.path), c.info) << c.path;
    }
    EXPECT_STREQ(MarksOf(ReportKind::WebPage).degree, "&deg;");
    EXPECT_STREQ(MarksOf(ReportKind::CommaSeparated).quote, "\"");
    EXPECT_STREQ(MarksOf(ReportKind::CommaSeparated).sep, ",");
    EXPECT_STREQ(MarksOf(ReportKind::TabDelimited).sep, "\t");
    EXPECT_STREQ(MarksOf(ReportKind::TabDelimited).quote, "");
}

TEST(ReportFrameTest, ProgressCaptionNamesTheFile) {
    struct Case {
        std::string fileSpec, caption;
    } cases[] = {
        {"/home/me/reports/Omer-5784.htm", "Reporting \"Omer-5784.htm\""},
        {"C:\\Reports\\Tekufot.csv", "Reporting \"Tekufot.csv\""},
        {"x.tab", "Reporting \"x.tab\""},
        {"Omer", "Omer"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressCaption(c.fileSpec), c.caption);
}

TEST(ReportFrameTest, TextGoesOutInWindows1252) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"23\u00B0 N", "23\xB0 N"},
        {"\u20AC 5 \u2013 \u2014", "\x80 5 \x96 \x97"},
        {"Caf\u00E9 \u00FF", "Caf\xE9 \xFF"},
        {"\u05D0\u05D1", "??"},          // Hebrew letters are not in the code page
        {"a\xFF" "b", "a?b"},            // not UTF-8
        {"\xE2\x82", "??"},              // cut short
        {"\U0001F600", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.in), c.out) << c.in;
}

TEST_F(ReportWriterTest, SaveAsDialogProposesACleanBareNameAndRemembersTheFilter) {
    p->saveAsAnswers = {SaveAsAnswer{(dir / "r.csv").string(), 2}, std::nullopt};
    EXPECT_EQ(SaveAsDialog("", "", "Greenwich Twilight/Astro, 2024", true, "Twilight"), (dir / "r.csv").string());
    ASSERT_EQ(p->saveAsRequests.size(), 1u);
    const SaveAsRequest& r = p->saveAsRequests[0];
    EXPECT_EQ(r.title, "Save As (Twilight)");
    EXPECT_EQ(r.defaultName, "Greenwich-Twilight-Astro-2024");
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[0].description, "Web Page (*.htm)");
    EXPECT_EQ(r.filters[2].pattern, "*.csv");
    EXPECT_EQ(r.filterIndex, 0);

    EXPECT_EQ(SaveAsDialog("", "Web Page (*.htm)|*.htm", "x", true, ""), "");
    EXPECT_EQ(p->saveAsRequests[1].title, "");
    EXPECT_EQ(p->saveAsRequests[1].filterIndex, 2);
    ASSERT_EQ(p->saveAsRequests[1].filters.size(), 1u);
    EXPECT_EQ(p->saveAsRequests[1].filters[0].pattern, "*.htm");
    EXPECT_EQ(SaveAsFilterText("Web Page (*.htm)|*.htm"), "Web Page (*.htm)|*.htm;");
    EXPECT_EQ(SaveAsFilterText(""),
              "Web Page (*.htm)|*.htm|Tab-Delimited Text (*.tab)|*.tab|Comma-Separated Values (*.csv)|*.csv;");
}

TEST_F(ReportWriterTest, SaveAsLeavesAnExistingFileAlone) {
    const fs::path old = dir / "old.tab";
    std::ofstream(old) << "old";
    p->saveAsAnswers = {SaveAsAnswer{old.string(), 1}};
    EXPECT_EQ(SaveAsDialog("", "", "old", true, "T"), old.string());
    EXPECT_EQ(ReadAll(old), "old");
}

TEST_F(ReportWriterTest, CsvReportEscapesQuotesEndsWithTheCreditAndRestoresEverything) {
    SuspendUpdates = 2;
    HomePageAddress = "https://example.net/home/";
    const fs::path path = dir / "small.csv";
    EXPECT_TRUE(SmallReport(path.string()));
    EXPECT_EQ(ReadAll(path),
              "\"Year\",\"Event\"\r\n"
              "2001,\"Say \"\"hi\"\", then go\"\r\n"
              "2002,\"Say \"\"hi\"\", then go\"\r\n"
              "2003,\"Say \"\"hi\"\", then go\"\r\n"
              "\r\n"
              "\"Generated by 'Orvendal' 11.157(1678) <https://example.net/home/small.htm>\"\r\n");
    EXPECT_EQ(SuspendUpdates, 2);
    EXPECT_EQ(progressCaption, "Reporting \"small.csv\"");
    EXPECT_EQ(progressMax, 3);
    EXPECT_FALSE(progressShown);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].title, "Small");
    EXPECT_EQ(finished[0].info, "Path to report Comma-Separated Values (.csv) file:");
    EXPECT_EQ(finished[0].path, path.string());
    EXPECT_EQ(finished[0].web, "Usually a spreadsheet or database program can import this file type.");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ReportWriterTest, TabReportHasNoQuotesTabsOrLineBreaksInFields) {
    const fs::path path = dir / "t.tab";
    {
        ReportFile file(path.string());
        ASSERT_TRUE(file.Open());
        file.WriteRow({"a\tb", "c\r\nd", ReportCell::Number("5")});
        EXPECT_TRUE(file.FinishReport("T", false, ""));
    }
    EXPECT_EQ(ReadAll(path),
              "a b\tc  d\t5\r\n\r\nGenerated by 'Orvendal' 11.157(1678) <https://orvendal.org/>\r\n");
    EXPECT_TRUE(finished.empty());
}

TEST_F(ReportWriterTest, WebPageHeadEscapesTitleAndEndsWithCredit) {
    const fs::path path = dir / "w.htm";
    {
        ReportFile file(path.string());
        ASSERT_TRUE(file.Open());
        file.WriteHtmlHeader("Orvendal Moladot", "Tom & Jerry <Home>", true, 2, "<style>td{}</style>");
        file.WriteRow({"5 < 6", "\u00B0"});
        EXPECT_TRUE(file.FinishReport("W", true, "hebrew/molad.htm"));
    }
    EXPECT_EQ(ReadAll(path),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
              "<html><HEAD><meta name=\"GENERATOR\" content=\"Orvendal Moladot\">\r\n"
              "<meta name=\"ProgID\" content=\"Orvendal 11.157(1678)\">\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=ISO-8859-1\">\r\n"
              "<style>td{}</style>\r\n"
              "<TITLE>Tom &amp; Jerry &lt;Home&gt;</TITLE></HEAD><body>\r\n"
              "<DIV ALIGN=CENTER>\r\n"
              "<H2>Tom &amp; Jerry &lt;Home&gt;</H2>\r\n"
              "<tr><td>5 &lt; 6</td><td>\xB0</td></tr>\r\n"
              "<p>Generated by <i>Orvendal</i> 11.157(1678) &lt;<a href=\"https://orvendal.org/hebrew/molad.htm\" "
              "target=_blank>https://orvendal.org/hebrew/molad.htm</a>&gt;</p>\r\n"
              "</div></body></html>\r\n");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].web,
              "Use web browser to fit report to page by adjusting text size, margins, and page layout.");
}

TEST_F(ReportWriterTest, HeaderLinesAreOptional) {
    const fs::path path = dir / "h.htm";
    {
        ReportFile file(path.string());
        ASSERT_TRUE(file.Open());
        file.WriteHtmlHeader("G", "T", false, 0, "");
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadAll(path),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
              "<html><HEAD><meta name=\"GENERATOR\" content=\"G\">\r\n"
              "<meta name=\"ProgID\" content=\"Orvendal 11.157(1678)\">\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=ISO-8859-1\">\r\n"
              "<TITLE>T</TITLE></HEAD><body>\r\n");
}

TEST_F(ReportWriterTest, CancelLeavesNoFileAndTheOldOneUntouched) {
    const fs::path fresh = dir / "fresh.csv";
    const fs::path old = dir / "old.csv";
    std::ofstream(old, std::ios::binary) << "old report";
    SuspendUpdates = 1;
    int restored = 0;
    for (const fs::path& path : {fresh, old}) {
        p->beeps = 0;
        ReportFile file(path.string());
        ASSERT_TRUE(file.Open());
        file.OnExit([&] { ++restored; });
        EXPECT_EQ(SuspendUpdates, 2);
        file.ProgressSetup(1, 3, path.string());
        ReportCancelled = true;
        EXPECT_FALSE(file.ProgressStep(1));
        EXPECT_FALSE(file.FinishReport("T", true, ""));
        EXPECT_EQ(p->beeps, 1);
        EXPECT_FALSE(ReportCancelled);
        EXPECT_EQ(SuspendUpdates, 1);
        EXPECT_FALSE(progressShown);
    }
    EXPECT_EQ(restored, 2);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(ReadAll(old), "old report");
    EXPECT_EQ(FilesInDir(), 1u);
    EXPECT_TRUE(finished.empty());
}

TEST_F(ReportWriterTest, CancelAfterTheReportClosedItsFileDeletesIt) {
    const fs::path path = dir / "closed.tab";
    ReportFile file(path.string());
    ASSERT_TRUE(file.Open());
    file.WriteLine("x");
    ASSERT_TRUE(file.Close());
    EXPECT_TRUE(fs::exists(path));
    ReportCancelled = true;
    EXPECT_FALSE(file.FinishReport("T", true, ""));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ReportWriterTest, ReportThatClosedItsOwnFileGetsNoFooterButTheDialog) {
    const fs::path path = dir / "own.tab";
    ReportFile file(path.string());
    ASSERT_TRUE(file.Open());
    file.WriteLine("own footer");
    ASSERT_TRUE(file.Close());
    EXPECT_TRUE(file.FinishReport("Own", true, ""));
    EXPECT_EQ(ReadAll(path), "own footer\r\n");
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(ReportWriterTest, SuccessReplacesAnExistingFile) {
    const fs::path path = dir / "small.tab";
    std::ofstream(path) << "old";
    EXPECT_TRUE(SmallReport(path.string()));
    EXPECT_EQ(ReadAll(path).substr(0, 12), "Year\tEvent\r\n");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ReportWriterTest, NamesUpToTheLongestAllowedAreWritten) {
    for (const size_t length : {241u, 250u, 255u}) {
        const fs::path path = dir / (std::string(length - 4, 'n') + ".tab");
        ASSERT_EQ(path.filename().string().size(), length);
        finished.clear();
        EXPECT_TRUE(SmallReport(path.string())) << length;
        EXPECT_EQ(ReadAll(path).substr(0, 12), "Year\tEvent\r\n") << length;
        // Cancel and Delete File takes it too, its name too long to be carried by the hidden name
        // it is checked under.
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_TRUE(DeleteWrittenPages(finished[0].pages).empty()) << length;
        EXPECT_EQ(FilesInDir(), 0u) << length;
    }
}

TEST_F(ReportWriterTest, FailuresAreToldAndLeaveNoFileAndNoDialog) {
    const fs::path blocker = dir / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    const fs::path folderInTheWay = dir / "folder.csv";
    fs::create_directories(folderInTheWay / "inside");
    struct Case {
        fs::path path;
        bool opens;
    } cases[] = {
        {dir / "missing" / "r.csv", false},
        {blocker / "r.csv", false},
        {folderInTheWay, true},  // created beside it, but it cannot take the folder's place
    };
    for (const auto& c : cases) {
        p->messages.clear();
        SuspendUpdates = 0;
        EXPECT_FALSE(SmallReport(c.path.string())) << c.path;
        ASSERT_EQ(p->messages.size(), 1u) << c.path;
        EXPECT_EQ(p->messages[0].title, "Report Not Written");
        EXPECT_NE(p->messages[0].text.find(c.path.string()), std::string::npos);
        EXPECT_EQ(SuspendUpdates, 0) << c.path;
        EXPECT_FALSE(progressShown);
        EXPECT_EQ(progressMax, c.opens ? 3 : -1) << c.path;
    }
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(FilesInDir(), 2u);  // the blocker and the folder, nothing left over
    EXPECT_TRUE(fs::is_directory(folderInTheWay / "inside"));
}

TEST_F(ReportWriterTest, AnExceptionMidReportGivesEverythingBack) {
    const fs::path path = dir / "thrown.csv";
    int localeBack = 0;
    try {
        ReportFile file(path.string());
        ASSERT_TRUE(file.Open());
        file.OnExit([&] { ++localeBack; });
        file.ProgressSetup(0, 0, "Omer");
        EXPECT_EQ(progressCaption, "Omer");
        EXPECT_EQ(progressMax, 1);
        file.WriteLine("partial");
        throw std::runtime_error("boom");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(localeBack, 1);
    EXPECT_EQ(SuspendUpdates, 0);
    EXPECT_FALSE(progressShown);
    EXPECT_EQ(FilesInDir(), 0u);
}

// A set of an index and two pages over an old set of the same names: the index ends the report.
class ReportSetTest : public ReportWriterTest {
protected:
    void SetUp() override {
        ReportWriterTest::SetUp();
        for (const char* name : {"index.htm", "jan.htm", "feb.htm"}) std::ofstream(dir / name) << "old " << name;
    }
    std::string SetName() const { return (dir / "index.htm").string() + " and its 2 month pages"; }
    // Writes the pages and the index; Before runs once the pages are complete, before the index ends.
    bool WriteSet(const fs::path& feb, const std::function<void()>& before = nullptr) {
        ReportSet set(SetName());
        ReportFile index((dir / "index.htm").string(), set);
        if (!index.Open()) return false;
        index.WriteLine("new index");
        for (const fs::path& page : {dir / "jan.htm", feb}) {
            ReportFile file(page.string(), set);
            if (!file.Open()) return false;
            file.WriteLine("new " + page.filename().string());
            if (!file.Close()) return false;
        }
        if (before) before();
        return index.FinishReport("Set", true, "");
    }
    void ExpectOldSet() const {
        for (const char* name : {"index.htm", "jan.htm", "feb.htm"})
            EXPECT_EQ(ReadAll(dir / name), std::string("old ") + name) << name;
    }
};

TEST_F(ReportSetTest, TheFilesTakeTheirPlacesOnlyWhenTheLastIsComplete) {
    EXPECT_TRUE(WriteSet(dir / "feb.htm", [this] {
        ExpectOldSet();
        EXPECT_EQ(FilesInDir(), 7u);  // the old files, the new ones waiting beside them and the ledger naming them
    }));
    EXPECT_EQ(ReadAll(dir / "jan.htm"), "new jan.htm\r\n");
    EXPECT_EQ(ReadAll(dir / "feb.htm"), "new feb.htm\r\n");
    EXPECT_EQ(ReadAll(dir / "index.htm").substr(0, 11), "new index\r\n");
    EXPECT_EQ(FilesInDir(), 3u);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].path, (dir / "index.htm").string());
    EXPECT_TRUE(p->messages.empty());
    EXPECT_EQ(SuspendUpdates, 0);
}

std::vector<std::string> NamesOf(const WrittenPages& written) {
    std::vector<std::string> names;
    for (const WrittenPages::Page& page : written.pages) names.push_back(page.name);
    return names;
}

// The dialog of a finished set knows every page the set put in place, the shown one first, and no
// data file of the set (which another part of the program reads from its place); removing them
// leaves the data file and whatever else the folder held.
TEST_F(ReportSetTest, TheFinishedDialogKnowsEveryPageOfTheSetButItsDataFile) {
    std::ofstream(dir / "mine.txt") << "mine";
    {
        ReportSet set(SetName());
        ReportFile index((dir / "index.htm").string(), set);
        ASSERT_TRUE(index.Open());
        index.WriteLine("new index");
        for (const char* name : {"jan.htm", "feb.htm"}) {
            ReportFile page((dir / name).string(), set);
            ASSERT_TRUE(page.Open());
            page.WriteLine(name);
            ASSERT_TRUE(page.Close());
        }
        ReportFile data((dir / "eras.txt").string(), set, SetMember::DataFile);
        ASSERT_TRUE(data.Open());
        data.WriteBytes("eras");
        ASSERT_TRUE(data.Close());
        ASSERT_TRUE(index.FinishReport("Set", true, ""));
    }
    ASSERT_EQ(finished.size(), 1u);
    const WrittenPages& written = finished[0].pages;
    EXPECT_EQ(written.folder, dir.string() + "/");
    EXPECT_EQ(NamesOf(written), (std::vector<std::string>{"index.htm", "jan.htm", "feb.htm"}));
    EXPECT_TRUE(DeleteWrittenPages(written).empty());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"eras.txt", "mine.txt"}));
}

// What stands at a page's name when the user asks to delete the report decides whether it goes:
// only the file the report put there, unchanged since, does. A page already gone, or its folder
// removed, leaves nothing to name; a page its folder took elsewhere stays, and the message says
// where.
TEST_F(ReportWriterTest, DeletingTheWrittenPagesTakesOnlyTheFilesTheReportWrote) {
    const fs::path outside = dir / "outside.txt";
    const fs::path folder = dir / "r";
    const fs::path moved = dir / "moved";
    const fs::path page = folder / "page.htm";
    const std::string replaced = "It is no longer the file the report wrote.";
    const std::string changed = "It was changed after the report wrote it.";
    // Writes the page's bytes anew in the same file, of the same length, and sets its modification
    // time back, as a program that keeps a file's times does: only its change time tells.
    const auto editKeepingTimes = [&](const fs::path& p) {
        struct stat info {};
        ASSERT_EQ(::stat(p.c_str(), &info), 0);
        // A file system that keeps its times coarsely could give the edit the page's own change
        // time: the edit waits until a file changed now gets a later one.
        const fs::path probe = dir / "probe";
        for (struct stat now {}; ::stat(probe.c_str(), &now) != 0 || now.st_ctim.tv_sec < info.st_ctim.tv_sec ||
                                 (now.st_ctim.tv_sec == info.st_ctim.tv_sec && now.st_ctim.tv_nsec <= info.st_ctim.tv_nsec);)
            std::ofstream(probe) << "tick";
        std::string text = ReadAll(p);
        text[0] = text[0] == 'X' ? 'Y' : 'X';
        std::fstream(p, std::ios::in | std::ios::out | std::ios::binary) << text;
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    };
    const struct Case {
        const char* what;
        std::function<void()> then;  // done after the report
        bool pageStays;              // something stands at the page's path afterwards
        std::string reason;          // why the page stays ("" when nothing is named)
        bool movedPageIsTheReports = true;  // (a folder moved) the page there is the report's
    } cases[] = {
        {"left as written", [] {}, false, ""},
        {"removed already", [&] { fs::remove(page); }, false, ""},
        // Made while the page is still there, so that it cannot be given the page's file number.
        {"another file put in its place",
         [&] {
             std::ofstream(page.string() + ".new") << "someone else's";
             fs::rename(page.string() + ".new", page);
         },
         true, replaced},
        {"a link to another file put in its place",
         [&] {
             fs::remove(page);
             fs::create_symlink(outside, page);
         },
         true, replaced},
        {"a folder put in its place",
         [&] {
             fs::create_directory(page.string() + ".new");
             fs::remove(page);
             fs::rename(page.string() + ".new", page);
         },
         true, replaced},
        {"a copy of its bytes put in its place",
         [&] {
             fs::copy_file(page, page.string() + ".new");
             fs::rename(page.string() + ".new", page);
         },
         true, replaced},
        {"edited in place, its times kept", [&] { editKeepingTimes(page); }, true, changed},
        {"written to at its end", [&] { std::ofstream(page, std::ios::app) << "more"; }, true, changed},
        {"the whole folder removed", [&] { fs::remove_all(folder); }, false, ""},
        {"the folder renamed",
         [&] { fs::rename(folder, moved); },
         false, "Its folder was moved or renamed to " + moved.string() + " since the report wrote it; the file is there."},
        {"the folder renamed, and a new one made with a page of that name",
         [&] {
             fs::rename(folder, moved);
             fs::create_directories(folder);
             std::ofstream(page) << "someone else's";
         },
         true, "Its folder was moved or renamed to " + moved.string() + " since the report wrote it; the file is there."},
        // The page in the moved folder is looked at as any other: one renamed over is not the report's.
        {"the folder renamed, and its page replaced there",
         [&] {
             fs::rename(folder, moved);
             std::ofstream(moved / "page.new") << "someone else's";
             fs::rename(moved / "page.new", moved / "page.htm");
         },
         false,
         "Its folder was moved or renamed to " + moved.string() +
             " since the report wrote it, and the file of that name there is no longer the file the report wrote.",
         false},
        {"the folder renamed, and its page edited there",
         [&] {
             fs::rename(folder, moved);
             editKeepingTimes(moved / "page.htm");
         },
         false,
         "Its folder was moved or renamed to " + moved.string() +
             " since the report wrote it, and the file there was changed after the report wrote it.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::remove_all(moved);
        fs::create_directories(folder);
        std::ofstream(outside) << "outside";
        finished.clear();
        ASSERT_TRUE(SmallReport(page.string()));
        ASSERT_EQ(finished.size(), 1u);
        const WrittenPages& written = finished[0].pages;
        ASSERT_EQ(NamesOf(written), std::vector<std::string>{"page.htm"});
        const std::string asWritten = ReadAll(page);
        c.then();
        const std::string there = fs::exists(fs::symlink_status(page)) && fs::is_regular_file(fs::symlink_status(page))
                                      ? ReadAll(page)
                                      : std::string();
        const std::vector<PageLeft> left = DeleteWrittenPages(written);
        EXPECT_EQ(fs::exists(fs::symlink_status(page)), c.pageStays);
        if (c.pageStays && !there.empty()) {
            EXPECT_EQ(ReadAll(page), there);
        }
        // The report's page in a folder moved elsewhere is not touched there either.
        if (fs::exists(moved) && c.movedPageIsTheReports) {
            EXPECT_EQ(ReadAll(moved / "page.htm"), asWritten);
        }
        EXPECT_EQ(ReadAll(outside), "outside");
        if (c.reason.empty()) {
            EXPECT_TRUE(left.empty());
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].path, page.string());
        EXPECT_EQ(left[0].reason, c.reason);
        const MessageRequest m = PagesLeftMessage(left);
        EXPECT_EQ(m.text,
                  "This file of the report could not be deleted and stays:\n\n" + page.string() + "\n    " + c.reason);
    }
}

// A page whose name went while another program wrote into it is deleted, its text kept beside: the
// message never counts it among the pages that stay, nor them among the deleted.
TEST(PagesLeftMessageTest, APageDeletedAsItWasWrittenIsToldApartFromThePagesThatStay) {
    const PageLeft stays{"/r/a.htm", "It was changed after the report wrote it."};
    const PageLeft gone{"/r/b.htm", "Another program wrote into it as it was being deleted, so what it held then is "
                                    "kept as /r/b.htm.not-deleted.", true};
    const struct Case {
        std::vector<PageLeft> left;
        std::string title, text;
    } cases[] = {
        {{stays}, "Report Not Deleted",
         "This file of the report could not be deleted and stays:\n\n/r/a.htm\n    " + stays.reason},
        {{gone}, "Report Deleted",
         "This file of the report was deleted as another program wrote into it:\n\n/r/b.htm\n    " + gone.reason},
        {{gone, stays}, "Report Not Deleted",
         "This file of the report could not be deleted and stays:\n\n/r/a.htm\n    " + stays.reason +
             "\n\nThis file of the report was deleted as another program wrote into it:\n\n/r/b.htm\n    " +
             gone.reason},
    };
    for (const Case& c : cases) {
        const MessageRequest m = PagesLeftMessage(c.left);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.text, c.text);
    }
}

// What a start put back of deletes a kill cut off is told as what became of each page: back under its
// name; kept beside another file that took its name; or deleted after all, what another program wrote
// into it as it went kept beside its name. The hidden files it left where they are, not proven its
// own, are named after them, each where it is.
TEST(PagesLeftMessageTest, PagesAStartPutBackAreToldAsWhatBecameOfEach) {
    const DeletePutBack back{"/r/a.htm", ""};
    const DeletePutBack beside{"/r/b.htm", "/r/b.htm.not-deleted"};
    const DeletePutBack written{"/r/c.htm", "/r/c.htm.not-deleted", true};
    const std::string one = "Orvendal ended while it was deleting this file of a report, so it has been put back:\n";
    const std::string hidden = "These hidden files were left beside files Orvendal was working on, and Orvendal cannot "
                               "prove them its own, so it has left them as they are. Each may hold a page of a report, a "
                               "preferences file or what another program wrote:\n";
    const std::string putBack = "Report Files Put Back";
    const struct Case {
        std::vector<DeletePutBack> putBack;
        std::vector<std::string> hiddenLeft;
        std::string title;
        std::string text;
    } cases[] = {
        {{back}, {}, putBack, one + "\n/r/a.htm\n    It is back under its name."},
        {{beside}, {}, putBack,
         one + "\n/r/b.htm\n    Another file took its name meanwhile, so it is kept as /r/b.htm.not-deleted."},
        {{written}, {}, putBack,
         one + "\n/r/c.htm\n    It had been deleted, but another program wrote into it as it went; what that program "
               "wrote is kept as /r/c.htm.not-deleted."},
        {{back, written}, {}, putBack,
         "Orvendal ended while it was deleting these files of a report, so they have been put back:\n"
         "\n/r/a.htm\n    It is back under its name."
         "\n/r/c.htm\n    It had been deleted, but another program wrote into it as it went; what that program wrote "
         "is kept as /r/c.htm.not-deleted."},
        {{}, {"/r/.orvendal-7-1.part"}, "Hidden Files Left", hidden + "\n/r/.orvendal-7-1.part"},
        {{back}, {"/r/.orvendal-7-1.part", "/s/.orvendal-7-4.del-b.htm"}, putBack,
         one + "\n/r/a.htm\n    It is back under its name.\n\n" + hidden +
             "\n/r/.orvendal-7-1.part\n/s/.orvendal-7-4.del-b.htm"},
    };
    for (const Case& c : cases) {
        const MessageRequest m = PagesPutBackMessage(c.putBack, c.hiddenLeft);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.text, c.text);
    }
}

TEST_F(ReportSetTest, ACancelOrAFailureLeavesTheOldSetAsItWas) {
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "feb.htm") << "old sub/feb.htm";
    const struct Case {
        const char* what;
        fs::path feb;
        std::function<void()> before;
        std::string told;  // the file and reason the message gives, "": no message
    } cases[] = {
        {"cancel", dir / "feb.htm", [] { ReportCancelled = true; }, ""},
        {"a page whose folder is a file", dir / "jan.htm" / "x", nullptr, "x: Not a directory"},
        // Found only as the pages are to take their places.
        {"a page's folder gone", dir / "sub" / "feb.htm", [this] { fs::remove_all(dir / "sub"); },
         "The folder " + (dir / "sub").string() + " was removed while the report was being written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->messages.clear();
        p->beeps = 0;
        EXPECT_FALSE(WriteSet(c.feb, c.before));
        ExpectOldSet();
        // No new file and no temporary left (the folder "sub" aside).
        EXPECT_EQ(FilesInDir() - (fs::exists(dir / "sub") ? 1 : 0), 3u);
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(SuspendUpdates, 0);
        EXPECT_FALSE(ReportCancelled);
        if (c.told.empty()) {
            EXPECT_EQ(p->beeps, 1);
            EXPECT_TRUE(p->messages.empty());
            continue;
        }
        ASSERT_EQ(p->messages.size(), 1u);
        EXPECT_EQ(p->messages[0].title, "Report Not Written");
        EXPECT_EQ(p->messages[0].text, "The report was not written:\n\n" + SetName() + "\n\n" + c.told +
                                           "\n\nThe files already there were left as they were.");
    }
}

TEST_F(ReportSetTest, AFolderStandingInAPlaceIsLeftAndNothingIsReplaced) {
    fs::remove(dir / "feb.htm");
    fs::create_directories(dir / "feb.htm" / "inside");
    EXPECT_FALSE(WriteSet(dir / "feb.htm"));
    EXPECT_EQ(ReadAll(dir / "index.htm"), "old index.htm");
    EXPECT_EQ(ReadAll(dir / "jan.htm"), "old jan.htm");
    EXPECT_TRUE(fs::is_directory(dir / "feb.htm" / "inside"));
    EXPECT_EQ(FilesInDir(), 3u);
    ASSERT_EQ(p->messages.size(), 1u);
    EXPECT_NE(p->messages[0].text.find("feb.htm: Is a directory"), std::string::npos);
}

TEST_F(ReportWriterTest, FinishWithSuspendUpdatesAtZeroLeavesItAtZero) {
    ReportFile file((dir / "z.tab").string());
    ASSERT_TRUE(file.Open());
    SuspendUpdates = 0;
    EXPECT_TRUE(file.FinishReport("Z", false, ""));
    EXPECT_EQ(SuspendUpdates, 0);
}

// What a test does at the first file call after a page took its name: the instant a user's program
// could touch it, before the report has looked at the file it placed.
std::function<void()> atThePagesName;
fs::path pageWatched;
int ActAtThePagesName(const FileCallAsked&) {
    if (atThePagesName && fs::exists(fs::symlink_status(pageWatched))) std::exchange(atThePagesName, nullptr)();
    return 0;
}

// A page changed the very instant it takes its name, before the report has looked at it again (its
// folder still on its way to the disk), is not the report's any more: Cancel and Delete File leaves
// it and says why, for a report of one file and for a page of a set. Left alone, it goes.
TEST_F(ReportSetTest, APageChangedTheInstantItTakesItsNameStays) {
    const std::string replaced = "It is no longer the file the report wrote.";
    const std::string changed = "It was changed after the report wrote it.";
    const fs::path page = dir / "jan.htm";
    // The same bytes anew in the same file, and its modification time put back.
    const auto editKeepingTimes = [&] {
        struct stat info {};
        ASSERT_EQ(::stat(page.c_str(), &info), 0);
        std::string text = ReadAll(page);
        text[0] = text[0] == 'X' ? 'Y' : 'X';
        std::fstream(page, std::ios::in | std::ios::out | std::ios::binary) << text;
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), times, 0), 0);
    };
    const auto copyInItsPlace = [&] {
        fs::copy_file(page, dir / "copy");
        fs::rename(dir / "copy", page);
    };
    const struct Case {
        const char* what;
        bool inASet;
        std::function<void()> then;
        std::string reason;  // "" the page goes
    } cases[] = {
        {"one file, left alone", false, [] {}, ""},
        {"one file, edited, its size and times kept", false, editKeepingTimes, changed},
        {"one file, a copy of its bytes put in its place", false, copyInItsPlace, replaced},
        {"a page of a set, left alone", true, [] {}, ""},
        {"a page of a set, edited, its size and times kept", true, editKeepingTimes, changed},
        {"a page of a set, a copy of its bytes put in its place", true, copyInItsPlace, replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(page);
        finished.clear();
        pageWatched = page;
        bool done = false;
        atThePagesName = [&] {
            c.then();
            done = true;
        };
        {
            const testing::ScopedFileCallHook hook(ActAtThePagesName);
            if (c.inASet) {
                ASSERT_TRUE(WriteSet(dir / "feb.htm"));
            } else {
                ASSERT_TRUE(SmallReport(page.string()));
            }
        }
        atThePagesName = nullptr;
        EXPECT_TRUE(done);
        ASSERT_EQ(finished.size(), 1u);
        const std::string there = ReadAll(page);
        const std::vector<PageLeft> left = DeleteWrittenPages(finished[0].pages.Only(page.string()));
        if (c.reason.empty()) {
            EXPECT_TRUE(left.empty());
            EXPECT_FALSE(fs::exists(page));
            continue;
        }
        EXPECT_EQ(ReadAll(page), there);
        ASSERT_EQ(left.size(), 1u) << left.size();
        EXPECT_EQ(left[0].path, page.string());
        EXPECT_EQ(left[0].reason, c.reason);
    }
}

// A report into a folder that may not be written names the folder as the cause, for a report of one
// file and for a set, and leaves nothing there.
TEST_F(ReportSetTest, AReportIntoAReadOnlyFolderNamesTheFolder) {
    static struct stat folderInfo;
    ASSERT_EQ(::stat(dir.c_str(), &folderInfo), 0);
    static int refusal = 0;
    // Every new file in the report's folder, named or not, is refused as the file system refuses it.
    const auto refuseNewFiles = [](const FileCallAsked& asked) {
        struct stat info {};
        const bool inTheFolder = asked.fd >= 0 && ::fstat(asked.fd, &info) == 0 && FileId::Of(info).Is(folderInfo);
        const bool makes = (asked.flags & O_CREAT) || (asked.flags & O_TMPFILE) == O_TMPFILE;
        return asked.call == FileCall::Open && makes && inTheFolder ? refusal : 0;
    };
    const struct Case {
        int err;
        const char* why;
    } cases[] = {{EACCES, " is read-only."}, {EPERM, " is read-only."}, {EROFS, " is on a read-only file system."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        refusal = c.err;
        p->messages.clear();
        {
            const testing::ScopedFileCallHook hook(refuseNewFiles);
            EXPECT_FALSE(SmallReport((dir / "r.csv").string()));
            EXPECT_FALSE(WriteSet(dir / "feb.htm"));
        }
        ASSERT_EQ(p->messages.size(), 2u);
        const std::string folderIs = "The folder " + dir.string() + c.why;
        EXPECT_EQ(p->messages[0].text, "The report was not written:\n\n" + (dir / "r.csv").string() + "\n\n" + folderIs);
        EXPECT_EQ(p->messages[1].text, "The report was not written:\n\n" + SetName() + "\n\n" + folderIs +
                                           "\n\nThe files already there were left as they were.");
        ExpectOldSet();
        EXPECT_EQ(FilesInDir(), 3u);
    }
}

// A folder that may be written but not listed (a drop box: mode 0333) cannot be opened for reading, so
// its names cannot be synced through it: a report of one file and a set are written there all the
// same, and leave nothing of their own there. A folder open for reading whose sync fails is still told.
TEST_F(ReportSetTest, AReportIntoAFolderThatMayBeWrittenButNotListedIsWritten) {
    const struct Case {
        bool listable;
        bool written;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listable ? "open for reading" : "open only to work in");
        p->messages.clear();
        bool single = false, wholeSet = false;
        {
            const testing::DropBoxCalls dropBox(dir, c.listable);
            single = SmallReport((dir / "r.csv").string());
            wholeSet = WriteSet(dir / "feb.htm");
        }
        EXPECT_EQ(single, c.written);
        EXPECT_EQ(wholeSet, c.written);
        if (c.written) {
            EXPECT_TRUE(p->messages.empty()) << p->messages[0].text;
            EXPECT_EQ(ReadAll(dir / "index.htm").substr(0, 9), "new index");
            EXPECT_EQ(ReadAll(dir / "feb.htm").substr(0, 11), "new feb.htm");
            EXPECT_EQ(ReadAll(dir / "r.csv").substr(0, 6), "\"Year\"");
            EXPECT_EQ(FilesInDir(), 4u);
            fs::remove(dir / "r.csv");
            for (const char* name : {"index.htm", "jan.htm", "feb.htm"}) std::ofstream(dir / name) << "old " << name;
        } else {
            ASSERT_EQ(p->messages.size(), 2u);
            EXPECT_EQ(p->messages[0].text, "The report was not written:\n\n" + (dir / "r.csv").string() + "\n\n" +
                                               std::strerror(EBADF));
            ExpectOldSet();
            EXPECT_EQ(FilesInDir(), 3u);
        }
    }
}

// The same as a user meets it: the reports run as an ordinary user in a folder of theirs of mode
// 0333, which the system lets them write in but not list; the notes of the folder go into a
// settings folder of theirs, as the program's do.
TEST_F(ReportSetTest, AReportIntoADropBoxIsWrittenForAUserWhoCannotListIt) {
    const fs::path settings = dir / "settings";
    fs::create_directory(settings);
    p->settingsFolder = settings.string();
    const testing::AsOrdinaryUser ran = testing::InDropBoxAsOrdinaryUser(
        dir, {dir, settings, dir / "index.htm", dir / "jan.htm", dir / "feb.htm"}, [&] {
            const bool written = SmallReport((dir / "r.csv").string()) && WriteSet(dir / "feb.htm");
            for (const MessageRequest& m : p->messages) std::fprintf(stderr, "%s\n", m.text.c_str());
            return written && p->messages.empty() ? 0 : 1;
        });
    if (!ran.skipped.empty()) GTEST_SKIP() << ran.skipped;
    EXPECT_EQ(ran.code, 0) << "the reports were not written (the child printed why)";
    EXPECT_EQ(ReadAll(dir / "r.csv").substr(0, 6), "\"Year\"");
    EXPECT_EQ(ReadAll(dir / "index.htm").substr(0, 9), "new index");
    EXPECT_EQ(ReadAll(dir / "feb.htm").substr(0, 11), "new feb.htm");
    // The folder holds the pages and the settings folder, and nothing hidden; no note is left.
    EXPECT_EQ(FilesInDir(), 5u);
    EXPECT_TRUE(fs::is_empty(settings));
}

// Where a file made without a name cannot be given one (no /proc: ENOENT; no second names there), the
// report's hidden files are made under their names instead: the report is written, and nothing of it
// is left beside.
int unnamedRefusal = 0;
int RefuseNamingUnnamedFiles(const FileCallAsked& asked) {
    return asked.call == FileCall::Link && asked.name.empty() ? unnamedRefusal : 0;
}

TEST_F(ReportWriterTest, AFileSystemThatCannotNameAFileMadeWithoutANameGetsNamedFiles) {
    for (const int refusal : {ENOENT, EPERM, ENOSYS, EXDEV, EMLINK}) {
        SCOPED_TRACE(std::strerror(refusal));
        unnamedRefusal = refusal;
        bool written = false;
        {
            const testing::ScopedFileCallHook hook(RefuseNamingUnnamedFiles);
            written = SmallReport((dir / "r.csv").string());
        }
        EXPECT_TRUE(written);
        EXPECT_TRUE(p->messages.empty()) << p->messages.front().text;
        EXPECT_EQ(ReadAll(dir / "r.csv").substr(0, 6), "\"Year\"");
        EXPECT_EQ(FilesInDir(), 1u);
        fs::remove(dir / "r.csv");
    }
}

// An error of the writes that the system reports only as the file is closed (as a network file system
// may) is the report's failure: told, and nothing is left.
int FailTheClose(const FileCallAsked& asked) { return asked.call == FileCall::Close ? EIO : 0; }

TEST_F(ReportWriterTest, AnErrorToldOnlyAtTheCloseIsTheReportsFailure) {
    bool written = true;
    {
        const testing::ScopedFileCallHook hook(FailTheClose);
        written = SmallReport((dir / "r.csv").string());
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(p->messages.size(), 1u);
    EXPECT_EQ(p->messages[0].text,
              "The report was not written:\n\n" + (dir / "r.csv").string() + "\n\n" + std::strerror(EIO));
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(FilesInDir(), 0u);
}

TEST_F(ReportWriterTest, DeleteFileIfPresent) {
    const fs::path path = dir / "d.tab";
    EXPECT_EQ(DeleteFileIfPresent(path.string()), 1);
    std::ofstream(path) << "x";
    std::string toDelete = path.string();
    DeleteFileOrCancel(toDelete);
    EXPECT_EQ(toDelete, path.string());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(p->messages.empty());
}

TEST_F(ReportWriterTest, OpenInShellHandsThePathToThePlatform) {
    OpenInShell("/tmp/r.htm");
    OpenInShell("https://orvendal.org/seasons.htm");
    EXPECT_EQ(p->opened, (std::vector<std::string>{"/tmp/r.htm", "https://orvendal.org/seasons.htm"}));
}

}  // namespace
}  // namespace orv
