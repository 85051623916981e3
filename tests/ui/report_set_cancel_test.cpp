// "Cancel and Delete File" of a report written as a set of pages (Twilight for Year as web pages):
// every page the report wrote goes, and only those; a page that cannot be removed is named in a
// message, the others go all the same.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/report_writer.h"
#include "platform/file_calls.h"
#include "platform/testing/scoped_seams.h"
#include "shell/report_finished.h"
#include "support/scratch_folder.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The names whose removal the file calls refuse (before the unlink runs) or report failed after it
// ran, while a test arms them: the page's own name, or the hidden name it was moved aside to, to be
// checked, which carries it.
std::set<std::string> refusedNames;
std::set<std::string> actedThenFailedNames;

int FailChosenUnlinks(const FileCallAsked& asked) {
    if (asked.call != FileCall::Unlink) return 0;
    std::string name(asked.name);
    if (const size_t tag = name.find(".del-"); name.starts_with(".orvendal-") && tag != std::string::npos)
        name.erase(0, tag + 5);
    if (refusedNames.count(name)) return EACCES;
    if (actedThenFailedNames.count(name)) return ActedThenFailed(EIO);
    return 0;
}

// Another program that puts a file of the user's at a page's name the moment the report has put
// the page there: at the file call after the report's Nth rename of a file it wrote, the user's file
// is renamed over the page's name (nothing is done while OverName is empty).
int renamesBeforeSwap = 0;
bool swapNext = false;
std::string swapFrom, overName;

int SwapAfterTheReportsRename(const FileCallAsked& asked) {
    if (overName.empty()) return 0;
    if (swapNext) {
        swapNext = false;
        EXPECT_EQ(::rename(swapFrom.c_str(), overName.c_str()), 0) << overName;
        overName.clear();
    }
    const std::string name(asked.name);
    const std::string part = ".part";
    if (asked.call == FileCall::Rename && name.size() > part.size() &&
        name.compare(name.size() - part.size(), part.size(), part) == 0 && --renamesBeforeSwap == 0)
        swapNext = true;
    return 0;
}

// A file of the user's renamed over a page (OverName, from SwapFrom) as Cancel and Delete File
// checks it: just before the page's first open, or at the first read after it.
enum class Instant { BeforeTheOpen, AtTheFirstRead };
Instant instant = Instant::BeforeTheOpen;
std::string pageChecked;
bool pageOpened = false;

int RenameOverThePage(const FileCallAsked& asked) {
    if (overName.empty()) return 0;
    const bool opening = asked.call == FileCall::Open && asked.name == pageChecked;
    if ((instant == Instant::BeforeTheOpen && opening) ||
        (instant == Instant::AtTheFirstRead && pageOpened && asked.call == FileCall::Read)) {
        EXPECT_EQ(::rename(swapFrom.c_str(), overName.c_str()), 0) << overName;
        overName.clear();
    }
    pageOpened = pageOpened || opening;
    return 0;
}

// Another program that holds a page open for appending writes a line into it once the delete has
// checked the page and before its name goes (just before the removal of the hidden name it was
// checked under).
int appendFd = -1;
std::string appendedPage;
const std::string kAppended = "a line another program appended\n";

int AppendAtTheRemoval(const FileCallAsked& asked) {
    const std::string name(asked.name);
    if (appendFd >= 0 && asked.call == FileCall::Unlink && name.starts_with(".orvendal-") &&
        name.ends_with(".del-" + appendedPage)) {
        EXPECT_EQ(::write(appendFd, kAppended.data(), kAppended.size()), static_cast<ssize_t>(kAppended.size()));
        appendFd = -1;
    }
    return 0;
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class ReportSetCancelTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 2, 10);
    }
    void TearDown() override {
        refusedNames.clear();
        actedThenFailedNames.clear();
        overName.clear();
        swapNext = false;
        pageOpened = false;
        StartedUiTest::TearDown();
    }

    // Triggers the Reports item with the Save As dialog answering Name in the folder; Act runs on
    // the report-finished dialog as soon as it is shown, with the folder's names at that moment.
    void RunAndAnswer(const char* item, const std::string& name,
                      std::function<void(ReportFinished*, const std::set<std::string>&)> act) {
        platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / name).string(), 0});
        WhenFinishedShows(std::move(act));
        mdi_->ReportItem(item)->trigger();
        ASSERT_EQ(shown_, 1) << "the report-finished dialog was not shown";
    }
    void WhenFinishedShows(std::function<void(ReportFinished*, const std::set<std::string>&)> act) {
        QTimer::singleShot(0, &waits_, [this, act] {
            ReportFinished* dlg = Windows().reportFinished;
            if (dlg && dlg->isVisible()) {
                ++shown_;
                act(dlg, NamesIn(folder_.path()));
            } else {
                WhenFinishedShows(act);
            }
        });
    }
    static void Click(QWidget* dlg, const char* name) {
        auto* b = dlg->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    void Put(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }

    testing::ScratchFolder folder_{"orv_ui_set_cancel_"};
    testing::ScratchFolder elsewhere_{"orv_ui_set_cancel_out_"};
    int shown_ = 0;
    QObject waits_;
};

// The year's pages, by either naming, and a year written as one text file: each leaves no file of
// its own once cancelled, and every file it did not write stays.
TEST_F(ReportSetCancelTest, CancelAndDeleteFileRemovesEveryPageTheReportWrote) {
    const struct Case {
        const char* item;
        const char* chosen;
        std::string index;  // the file the dialog shows
        bool monthPages;
        // The month pages' names before the month, and whether the month is in lower case.
        std::string pagePrefix;
        bool lowerMonth;
    } cases[] = {
        {"AstroYearLong", "Year.htm", "twilight_2024_index.htm", true, "Year_", false},
        {"AstroYearShort", "index.htm", "index.htm", true, "", true},
        {"AstroYearLong", "Year.tab", "Year.tab", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.chosen);
        shown_ = 0;
        platform_->messages.clear();
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        // What the user keeps there: an earlier year's page and a file of their own.
        Put("Year_Jan-2023.htm", "an earlier page");
        Put("notes.txt", "mine");
        const std::set<std::string> theirs = NamesIn(folder_.path());
        std::set<std::string> written;
        RunAndAnswer(c.item, c.chosen, [&](ReportFinished* dlg, const std::set<std::string>& names) {
            for (const std::string& n : names)
                if (!theirs.count(n)) written.insert(n);
            Click(dlg, "CancelButton");
        });
        std::set<std::string> expected{c.index};
        for (const char* month : kMonths) {
            if (!c.monthPages) break;
            std::string m = month;
            if (c.lowerMonth) m[0] = static_cast<char>(m[0] - 'A' + 'a');
            expected.insert(c.pagePrefix + m + ".htm");
        }
        EXPECT_EQ(written, expected);
        EXPECT_EQ(NamesIn(folder_.path()), theirs);
        for (const MessageRequest& m : platform_->messages) ADD_FAILURE() << m.title << ": " << m.text;
        EXPECT_FALSE(Windows().reportFinished->isVisible());
    }
    EXPECT_EQ(testing::ReadAll(folder_ / "notes.txt"), "mine");
}

// A page whose removal fails stays and is named; the others go all the same. A removal the file
// system reports failed after it was done counts as done; a name that holds another file than the
// report wrote (a link put there since) is not touched, nor what it points at.
TEST_F(ReportSetCancelTest, APageThatCannotBeRemovedIsNamedAndTheOthersGo) {
    const struct Case {
        const char* what;
        std::vector<std::string> refused;
        std::vector<std::string> actedThenFailed;
        std::vector<std::string> linkedAway;
        std::vector<std::string> stay;
    } cases[] = {
        {"refused before it acts", {"Year_Mar.htm"}, {}, {}, {"Year_Mar.htm"}},
        {"the index refused", {"twilight_2024_index.htm"}, {}, {}, {"twilight_2024_index.htm"}},
        {"failed after it acted", {}, {"Year_Apr.htm"}, {}, {}},
        {"both", {"Year_Jan.htm", "Year_Dec.htm"}, {"Year_Apr.htm"}, {}, {"Year_Jan.htm", "Year_Dec.htm"}},
        {"a link put in a page's place", {}, {}, {"Year_May.htm"}, {"Year_May.htm"}},
    };
    const fs::path outside = elsewhere_.path() / "outside.htm";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_ = 0;
        platform_->messages.clear();
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        std::ofstream(outside) << "not the report's";
        refusedNames = {c.refused.begin(), c.refused.end()};
        actedThenFailedNames = {c.actedThenFailed.begin(), c.actedThenFailed.end()};
        size_t written = 0;
        RunAndAnswer("AstroYearLong", "Year.htm", [&](ReportFinished* dlg, const std::set<std::string>& names) {
            written = names.size();
            for (const std::string& name : c.linkedAway) {
                fs::remove(folder_ / name);
                fs::create_symlink(outside, folder_ / name);
            }
            const testing::ScopedFileCallHook failing(FailChosenUnlinks);
            Click(dlg, "CancelButton");
        });
        EXPECT_EQ(written, 13u);
        const std::set<std::string> stay(c.stay.begin(), c.stay.end());
        EXPECT_EQ(NamesIn(folder_.path()), stay);
        EXPECT_EQ(testing::ReadAll(outside), "not the report's");
        EXPECT_FALSE(Windows().reportFinished->isVisible());
        if (stay.empty()) {
            EXPECT_TRUE(platform_->messages.empty());
            continue;
        }
        // One message, naming every page that stays by its path, and no other page.
        ASSERT_EQ(platform_->messages.size(), 1u);
        const std::string& text = platform_->messages[0].text;
        EXPECT_EQ(platform_->messages[0].title, "Report Not Deleted");
        for (const std::string& name : stay) EXPECT_TRUE(testing::Has(text, (folder_ / name).string())) << text;
        for (const char* month : kMonths) {
            const std::string page = "Year_" + std::string(month) + ".htm";
            if (!stay.count(page)) {
                EXPECT_FALSE(testing::Has(text, page)) << text;
            }
        }
        if (!stay.count("twilight_2024_index.htm")) {
            EXPECT_FALSE(testing::Has(text, "index")) << text;
        }
    }
}

// Another program puts a file of the user's at a page's name right after the report put the page
// there, before the dialog shows: that file is not the report's, and Cancel and Delete File leaves it
// and names it; every page that is still the report's goes.
TEST_F(ReportSetCancelTest, AFilePutAtAPagesNameAsTheReportPlacedItStays) {
    const struct Case {
        const char* item;
        const char* chosen;
        int rename;        // the report's rename after which the user's file takes the page's name
        std::string page;  // that name
        size_t pages;      // the pages the report writes
    } cases[] = {
        {"AstroYearShort", "index.htm", 1, "jan.htm", 13},
        {"AstroYearShort", "index.htm", 5, "may.htm", 13},
        {"AstroYearShort", "index.htm", 13, "index.htm", 13},
        {"AstroYearLong", "Year.tab", 1, "Year.tab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.page);
        shown_ = 0;
        platform_->messages.clear();
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        Put("mine.txt", "the user's own");
        renamesBeforeSwap = c.rename;
        swapFrom = (folder_ / "mine.txt").string();
        overName = (folder_ / c.page).string();
        size_t written = 0;
        {
            const testing::ScopedFileCallHook swapping(SwapAfterTheReportsRename);
            RunAndAnswer(c.item, c.chosen, [&](ReportFinished* dlg, const std::set<std::string>& names) {
                written = names.size();
                Click(dlg, "CancelButton");
            });
        }
        EXPECT_TRUE(overName.empty()) << "the user's file was not put in the page's place";
        EXPECT_EQ(written, c.pages);
        EXPECT_EQ(NamesIn(folder_.path()), std::set<std::string>{c.page});
        EXPECT_EQ(testing::ReadAll(folder_ / c.page), "the user's own");
        ASSERT_EQ(platform_->messages.size(), 1u);
        EXPECT_EQ(platform_->messages[0].title, "Report Not Deleted");
        EXPECT_EQ(platform_->messages[0].text, "This file of the report could not be deleted and stays:\n\n" +
                                                   (folder_ / c.page).string() +
                                                   "\n    It is no longer the file the report wrote.");
    }
}

// A file of the user's renamed over a page as Cancel and Delete File checks it, for a page of a set,
// a page with a dialog of its own (Possible Weekdays' print version) and one large page (a thousand
// years of postponements): the user's file stays whole at the page's name, every page of the report
// goes, and nothing hidden is left. Renamed over the page just before its first open, it is not the
// file the report wrote, and the message says so; at the first read after that open, the page's name
// was moved aside already, and the user's file takes a name that is free.
TEST_F(ReportSetCancelTest, AFileRenamedOverAPageAsItIsCheckedIsKept) {
    if (!mdi_->WindowItemChecked("HebrewCal")) mdi_->ClickWindowItem("HebrewCal");
    const struct Case {
        const char* item;
        const char* chosen;
        std::string page;   // the page the user's file is renamed over
        int dialogs;        // the report-finished dialogs the report shows
    } cases[] = {
        {"AstroYearShort", "index.htm", "may.htm", 1},
        {"Hebrew_Possible_Weekdays", "weekdays-print.htm", "weekdays-print.htm", 2},
        {"ListPostpone1000years", "postponements.htm", "postponements.htm", 1},
    };
    for (const Case& c : cases) {
        for (const Instant when : {Instant::BeforeTheOpen, Instant::AtTheFirstRead}) {
            SCOPED_TRACE(std::string(c.item) + (when == Instant::BeforeTheOpen ? ", before" : ", after") +
                         " the page's first open");
            shown_ = 0;
            platform_->messages.clear();
            for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
            std::ofstream(elsewhere_ / "mine.htm") << "the user's own";
            instant = when;
            pageChecked = c.page;
            pageOpened = false;
            swapFrom = (elsewhere_ / "mine.htm").string();
            size_t written = 0;
            const auto cancel = [&](ReportFinished* dlg, const std::set<std::string>& names) {
                written = std::max(written, names.size());
                overName = (folder_ / c.page).string();
                const testing::ScopedFileCallHook renaming(RenameOverThePage);
                Click(dlg, "CancelButton");
            };
            if (c.dialogs == 2) {
                WhenFinishedShows([&](ReportFinished* dlg, const std::set<std::string>& names) {
                    WhenFinishedShows([&](ReportFinished* view, const std::set<std::string>&) { Click(view, "CancelButton"); });
                    cancel(dlg, names);
                });
                platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / c.chosen).string(), 0});
                mdi_->ReportItem(c.item)->trigger();
                EXPECT_EQ(shown_, 2);
            } else {
                RunAndAnswer(c.item, c.chosen, cancel);
            }
            EXPECT_TRUE(overName.empty()) << "the user's file was not renamed over the page";
            EXPECT_GT(written, 0u);
            EXPECT_EQ(NamesIn(folder_.path()), std::set<std::string>{c.page});
            EXPECT_EQ(testing::ReadAll(folder_ / c.page), "the user's own");
            if (when == Instant::AtTheFirstRead) {
                for (const MessageRequest& m : platform_->messages) ADD_FAILURE() << m.title << ": " << m.text;
                continue;
            }
            ASSERT_EQ(platform_->messages.size(), 1u);
            EXPECT_EQ(platform_->messages[0].text, "This file of the report could not be deleted and stays:\n\n" +
                                                       (folder_ / c.page).string() +
                                                       "\n    It is no longer the file the report wrote.");
        }
    }
}

// A line another program appends to a page through the descriptor it holds, after the delete checked
// the page and before its name goes, is not lost: the page's name goes with the other pages, what the
// page held then (the report's bytes and the line) is kept beside it, and the message says where.
TEST_F(ReportSetCancelTest, ALineAppendedAsAPageGoesIsKeptBesideItAndTold) {
    appendedPage = "may.htm";
    platform_->messages.clear();
    std::string page;
    RunAndAnswer("AstroYearShort", "index.htm", [&](ReportFinished* dlg, const std::set<std::string>&) {
        page = testing::ReadAll(folder_ / appendedPage);
        const int fd = ::open((folder_ / appendedPage).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        appendFd = fd;
        {
            const testing::ScopedFileCallHook appending(AppendAtTheRemoval);
            Click(dlg, "CancelButton");
        }
        ::close(fd);
    });
    EXPECT_EQ(appendFd, -1) << "nothing was appended";
    EXPECT_FALSE(page.empty());
    EXPECT_EQ(NamesIn(folder_.path()), std::set<std::string>{"may.htm.not-deleted"});
    EXPECT_EQ(testing::ReadAll(folder_ / "may.htm.not-deleted"), page + kAppended);
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "Report Deleted");
    EXPECT_EQ(platform_->messages[0].text,
              "This file of the report was deleted as another program wrote into it:\n\n" +
                  (folder_ / "may.htm").string() +
                  "\n    Another program wrote into it as it was being deleted, so what it held then is kept as " +
                  (folder_ / "may.htm.not-deleted").string() + ".");
}

// The report's folder moved or removed while the dialog is open: nothing at the old path is
// touched, the pages that are still there stay and are named, with where they are now; a folder
// removed with its pages leaves nothing to name.
TEST_F(ReportSetCancelTest, AFolderMovedWhileTheDialogIsOpenIsTold) {
    const fs::path out = folder_ / "out";
    const fs::path renamed = folder_ / "renamed";
    const struct Case {
        const char* what;
        std::function<void()> act;
        bool told;
    } cases[] = {
        {"renamed", [&] { fs::rename(out, renamed); }, true},
        {"renamed, and another made in its place with a page of that name",
         [&] {
             fs::rename(out, renamed);
             fs::create_directories(out);
             std::ofstream(out / "jan.htm") << "the user's own";
         },
         true},
        {"removed", [&] { fs::remove_all(out); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_ = 0;
        platform_->messages.clear();
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        fs::create_directories(out);
        std::set<std::string> pages;
        RunAndAnswer("AstroYearShort", "out/index.htm", [&](ReportFinished* dlg, const std::set<std::string>&) {
            pages = NamesIn(out);
            c.act();
            Click(dlg, "CancelButton");
        });
        ASSERT_EQ(pages.size(), 13u);
        if (!c.told) {
            EXPECT_TRUE(platform_->messages.empty());
            continue;
        }
        EXPECT_EQ(NamesIn(renamed), pages);
        if (fs::exists(out)) {
            EXPECT_EQ(NamesIn(out), std::set<std::string>{"jan.htm"});
            EXPECT_EQ(testing::ReadAll(out / "jan.htm"), "the user's own");
        }
        ASSERT_EQ(platform_->messages.size(), 1u);
        EXPECT_EQ(platform_->messages[0].title, "Report Not Deleted");
        const std::string& text = platform_->messages[0].text;
        for (const std::string& page : pages) EXPECT_TRUE(testing::Has(text, (out / page).string() + "\n")) << text;
        EXPECT_EQ(testing::Count(text, "Its folder was moved or renamed to " + renamed.string() +
                                           " since the report wrote it; the file is there."),
                  13)
            << text;
    }
}

// A report that shows a dialog for each of its pages (Possible Weekdays: the print version, then
// the view version): each dialog's Cancel and Delete File removes its own page only.
TEST_F(ReportSetCancelTest, EachDialogOfAReportWithADialogPerPageRemovesItsOwnPage) {
    const struct Case {
        const char* first;   // the button clicked in the print version's dialog
        const char* second;  // in the view version's
        std::set<std::string> stay;
    } cases[] = {
        {"CancelButton", "OKButton", {"weekdays-view.htm"}},
        {"OKButton", "CancelButton", {"weekdays-print.htm"}},
        {"CancelButton", "CancelButton", {}},
    };
    if (!mdi_->WindowItemChecked("HebrewCal")) mdi_->ClickWindowItem("HebrewCal");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        shown_ = 0;
        platform_->messages.clear();
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        std::vector<std::string> shownPaths;
        const auto act = [&](const char* button) {
            return [&, button](ReportFinished* dlg, const std::set<std::string>&) {
                shownPaths.push_back(dlg->findChild<QLineEdit*>("FilePath")->text().toStdString());
                Click(dlg, button);
            };
        };
        WhenFinishedShows([&](ReportFinished* dlg, const std::set<std::string>& names) {
            EXPECT_EQ(names, (std::set<std::string>{"weekdays-print.htm", "weekdays-view.htm"}));
            WhenFinishedShows(act(c.second));
            act(c.first)(dlg, names);
        });
        platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / "weekdays-print.htm").string(), 0});
        mdi_->ReportItem("Hebrew_Possible_Weekdays")->trigger();
        EXPECT_EQ(shown_, 2);
        EXPECT_EQ(shownPaths, (std::vector<std::string>{(folder_ / "weekdays-print.htm").string(),
                                                        (folder_ / "weekdays-view.htm").string()}));
        EXPECT_EQ(NamesIn(folder_.path()), c.stay);
        for (const MessageRequest& m : platform_->messages) ADD_FAILURE() << m.title << ": " << m.text;
    }
}

}  // namespace
}  // namespace orv
