// The Hebrew year reports started from the Reports menu: each item asks for its file, writes it
// for the displayed day and shows the report-finished dialog.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/gregorian.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/file_calls.h"
#include "platform/testing/scoped_seams.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "support/folder_files.h"
#include "support/report_text.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The fixture opens the application on 20 November 2024, which falls in Hebrew year 5785, and
// makes sure the Hebrew window is shown; the tests reach every report through Click or RunItem.
class HebrewReportsTest : public testing::ReportUiTest {
protected:
    void SetUp() override {
        ReportUiTest::SetUp();
        StartOn(2024, 11, 20);
        if (!mdi_->WindowItemChecked("HebrewCal")) mdi_->HebrewCal_Click();
    }
    // Shows the day, answers the Save As dialog with Name and clicks Item; the file's text.
    std::string Click(const char* item, const std::string& name, double day) {
        // Adding 0.5 puts the moment at noon of the given day rather than at its start.
        Show(day + 0.5);
        QAction* action = mdi_->ReportItem(item);
        EXPECT_NE(action, nullptr) << item;
        // A missing item is recorded as a failure and gives empty text, so the caller's text
        // checks fail instead of dereferencing a null action.
        if (!action) return {};
        EXPECT_TRUE(action->isEnabled()) << item;
        return RunItem(item, name);
    }
    static bool Has(const std::string& text, const std::string& part) { return testing::Has(text, part); }
};

TEST_F(HebrewReportsTest, PostponementItemsListTheirYears) {
    // Each row names a postponement item and the last year it lists, counted from the clock's year
    // 5785 with both ends included: 19 years end at 5785+18=5803, 57 at 5841, 100 at 5884, 500 at
    // 6284 and 1000 at 5785+999=6784.
    const struct {
        const char* item;
        const char* lastYear;
    } items[] = {{"ListPostpone19years", "5803"}, {"ListPostpone57years", "5841"}, {"ListPostpone100years", "5884"},
                 {"ListPostpone500years", "6284"}, {"ListPostpone1000years", "6784"}};
    for (const auto& it : items) {
        const std::string text = Click(it.item, std::string(it.item) + ".tab", GregorianToFixed(2024, 11, 20));
        EXPECT_TRUE(Has(text, std::string("Rosh Hashanah Postponements 5785-") + it.lastYear)) << it.item;
        // Every listed row starts after a CRLF with its year and a tab, so this checks that the
        // last year is a row of its own and not only part of the heading.
        EXPECT_TRUE(Has(text, std::string("\r\n") + it.lastYear + "\t")) << it.item;
        EXPECT_EQ(finished_->LastTitle(), "Postponements");
    }
    EXPECT_EQ(SuspendUpdates, 0);
}

// Each item asks for its list title in an input box; the titles contain an ampersand, which must
// come out as &amp; in the page's h1.
TEST_F(HebrewReportsTest, AnniversaryItemsAskForTheTitle) {
    const struct {
        const char* item;
        const char* prompt;
        const char* finished;
        int rows;
    } items[] = {{"AnnivPresentYear", "Enter the Title for the Anniversaries list:", "Anniversaries", 121},
                 {"AnnivOriginalYear", "Enter the Title for the Anniversaries list:", "Anniversaries", 121},
                 {"BirthPresentYear", "Enter the Title for the Birthdays list:", "Birthdays", 121},
                 {"BirthOriginalYear", "Enter the Title for the Birthdays list:", "Birthdays", 121},
                 {"YahrzeitPresentYear", "Enter the Title for the Yahrzeits list:", "Yahrzeits", 26},
                 {"YahrzeitOriginalYear", "Enter the Title for the Yahrzeits list:", "Yahrzeits", 26}};
    int n = 0;
    for (const auto& it : items) {
        // Each title carries its own number, so a title that reached the wrong item's file is
        // caught.
        const std::string title = "List & title " + std::to_string(++n);
        // The answer is queued before the click; the prompt the item showed is recorded in
        // platform_->inputs and checked against the row's prompt.
        platform_->inputAnswers.push_back(title);
        // 30 Cheshvan 5783; the clock's day is in 5785.
        const std::string text = Click(it.item, std::string(it.item) + ".htm", GregorianToFixed(2022, 11, 24));
        EXPECT_EQ(platform_->inputs.back().first, it.prompt);
        EXPECT_TRUE(Has(text, "<h1>List &amp; title " + std::to_string(n) + "</h1>")) << it.item;
        int rows = 0;
        // Rows are counted by searching for each row tag again from one character past the
        // previous hit, until none is left.
        for (size_t at = text.find("<tr align=center>"); at != std::string::npos; at = text.find("<tr align=center>", at + 1))
            ++rows;
        EXPECT_EQ(rows, it.rows) << it.item;
        // From the present year the second row is 5785, two years after the event.
        const bool present = std::string(it.item).find("Present") != std::string::npos;
        // The Original items are checked for a cell of 1 where the Present items are checked for
        // 2.
        EXPECT_TRUE(Has(text, std::string("<td align=right>") + (present ? "2" : "1") + "</td>")) << it.item;
        EXPECT_EQ(finished_->LastTitle(), it.finished);
    }
    EXPECT_EQ(SuspendUpdates, 0);
}

// The three Tekufot items differ only in the time kind, which shows in the default file name's
// suffix and in the label inside the report; the Julian Day column follows the time panel's
// toggle.
TEST_F(HebrewReportsTest, TekufotItemsFollowTheTimePanel) {
    const struct {
        const char* item;
        const char* suffix;
        const char* label;
    } items[] = {{"ReportTekufotZone", "Zone", "UT, "},
                 {"ReportTekufotSolar", "MST", " Local Mean Time"},
                 {"ReportTekufotApparent", "LAT", " Local Apparent Time"}};
    for (const auto& it : items) {
        const std::string text = Click(it.item, std::string(it.item) + ".htm", GregorianToFixed(2024, 11, 20));
        EXPECT_TRUE(Has(platform_->saveAsRequests.back().defaultName,
                        std::string("Tekufot-(seasons)-for-Hebrew-Year-5785-") + it.suffix));
        // These are the year's places in its cycles: 5785 mod 19 = 5785-19*304 = 9 and 5785 mod 28
        // = 5785-28*206 = 17.
        EXPECT_TRUE(Has(text, "(year 9 of 19, year 17 of 28)")) << it.item;
        EXPECT_TRUE(Has(text, std::string(it.label))) << it.item;
        EXPECT_TRUE(Has(text, ">Julian Day</a>")) << it.item;
        EXPECT_TRUE(Has(text, "<a title=\"Julian Day number since Nov 24, -4713 (Gregorian) at Noon\">")) << it.item;
        EXPECT_EQ(finished_->LastTitle(), "Tekufot");
    }
    // The panel's toggle switches the column to modified Julian days.
    Windows().timeAstro->jdMjdToggle()->click();
    const std::string text = Click("ReportTekufotZone", "mjd.htm", GregorianToFixed(2024, 11, 20));
    EXPECT_TRUE(Has(text, ">Mod Jul Day</a>"));
    // MJD is JD minus 2400000.5, so 20 November 2024 (JD 2460634.5) is MJD 60634, and the days of
    // 5785 all start with 60.
    EXPECT_TRUE(Has(text, "<td>60")) << "a modified Julian day of 2024";
    EXPECT_EQ(SuspendUpdates, 0);
}

// These are the same items and expectations as in the standalone items test, but here the answered
// names are relative ones, resolved in the fixture's folder_.
TEST_F(HebrewReportsTest, ZmanimMoladotAndOmerItemsStartTheirReports) {
    const double day = GregorianToFixed(2025, 10, 1);  // 9 Tishrei 5786
    const struct {
        const char* item;
        const char* file;
        const char* defaultName;
        const char* dialogTitle;
        const char* finishedTitle;
        const char* piece;
    } cases[] = {
        {"ReportTraditionalMoladot", "moladot.htm", "Traditional-Moladot-Diaspora-5786-Greenwich",
         "Save As (Molad Times in Hours Parts)", "Traditional Moladot for Hebrew Year 5786",
         "<small>UT standard time</small>"},
        {"ReportProgressiveMoladot", "moladot.csv", "Progressive-Moladot-Diaspora-5786-Greenwich",
         "Save As (Molad Times in Hours Parts)", "Progressive Moladot for Hebrew Year 5786",
         "\"Progressive Molad Date (Traditional Calendar)\""},
        {"ReportZmanimMonth", "zmanim.tab", "Greenwich-Zmanim-5786-Tishrei", "Save As (Molad Times in Hours Parts)",
         "Jewish Ritual Times (Zmanim)", "Greenwich Zmanim 5786 Tishrei\r\n"},
        {"ReportOmer", "omer.csv", "Omer-Count-Diaspora-5786", "", "Omer Count", "\"Nisan 15\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        platform_->saveAsRequests.clear();
        // Clearing the recorded paths makes LastPath refer to this case's report only.
        finished_->paths.clear();
        const std::string text = Click(c.item, c.file, day);
        ASSERT_EQ(platform_->saveAsRequests.size(), 1u);
        EXPECT_EQ(platform_->saveAsRequests[0].defaultName, c.defaultName);
        EXPECT_EQ(platform_->saveAsRequests[0].title, c.dialogTitle);
        // The name given in Save As is resolved in folder_, so the finished dialog gets the full
        // path.
        EXPECT_EQ(finished_->LastPath(), (folder_ / c.file).string());
        EXPECT_EQ(finished_->LastTitle(), c.finishedTitle);
        EXPECT_TRUE(Has(text, c.piece));
        EXPECT_EQ(SuspendUpdates, 0);
    }
    // The items follow the Hebrew window.
    mdi_->ClickWindowItem("HebrewCal");
    for (const auto& c : cases) EXPECT_FALSE(mdi_->ReportItem(c.item)->isEnabled()) << c.item;
    mdi_->ClickWindowItem("HebrewCal");
    for (const auto& c : cases) EXPECT_TRUE(mdi_->ReportItem(c.item)->isEnabled()) << c.item;
}

TEST_F(HebrewReportsTest, ZmanimYearShortNamesWritesTheWebSetAndReadsTheDaylightSavingBox) {
    QAction* newYork = mdi_->findChild<QAction*>("SetTimesSquare");
    ASSERT_NE(newYork, nullptr);
    newYork->trigger();
    // The report reads the box as the panel shows it, not as the core last saw it.
    QCheckBox* dst = Windows().timeAstro->adjustDST();
    ASSERT_TRUE(dst->isEnabled());
    dst->setChecked(true);
    AdjustDSTChecked = false;
    // Click's own Save As answer is the only one, so a request count of 1 shows the whole set of
    // pages was written after a single dialog.
    Click("ZmanimYearShortNames", "index.htm", GregorianToFixed(2025, 10, 1));
    ASSERT_EQ(platform_->saveAsRequests.size(), 1u);
    EXPECT_EQ(platform_->saveAsRequests[0].defaultName, "index.htm");
    EXPECT_EQ(finished_->LastPath(), (folder_ / "index.htm").string());
    EXPECT_TRUE(fs::exists(folder_ / "elul.htm"));
    EXPECT_TRUE(Has(testing::ReadAll(folder_ / "tishrei.htm"), "(Daylight Saving)</a>"));
    EXPECT_TRUE(Has(testing::ReadAll(folder_ / "kislev.htm"), "(Standard Time)</a>"));
    EXPECT_EQ(SuspendUpdates, 0);
}

// What a test does as a report writes its first bytes into its file ("" name: nothing).
std::function<void()> asItWrites;
// Set once the report's hidden .orvendal-*.part file has been made or linked, so writes to other
// files before that point do not set off the move.
bool partMade = false;
// Used as the file-call hook for every call the report makes: it watches for the hidden file and,
// on the first write after it, runs asItWrites once; it returns 0 for every call.
int ActAsTheReportWrites(const FileCallAsked& asked) {
    // The report's hidden file takes its name: made under it, or, made without a name, given it.
    const std::string_view name = asked.call == FileCall::Link ? asked.to : asked.name;
    if ((asked.call == FileCall::Link || (asked.call == FileCall::Open && (asked.flags & O_CREAT))) &&
        name.starts_with(".orvendal-") && name.ends_with(".part"))
        partMade = true;
    // std::exchange empties asItWrites before running it, so later writes, including any made
    // during the move, do not move the folder again.
    if (partMade && asked.call == FileCall::Write && asItWrites) std::exchange(asItWrites, nullptr)();
    return 0;
}

// A report whose folder is moved or renamed while it writes, a report of one file and a set of pages,
// is not written and says where its folder went: nothing of it is left in the folder, wherever it is
// now, nor in a folder made since at its path.
TEST_F(HebrewReportsTest, AReportWhoseFolderIsMovedAsItWritesSaysSoAndLeavesNothing) {
    // out is the folder the report is written into, and moved is the name it is renamed to partway
    // through.
    const fs::path out = folder_ / "out";
    const fs::path moved = folder_ / "moved";
    const struct Case {
        const char* item;
        const char* name;
        bool madeAgain;  // a folder made at the old path after the move
    } cases[] = {
        {"ListPostpone1000years", "postponements.htm", false},
        {"ListPostpone1000years", "postponements.htm", true},
        {"ZmanimYearShortNames", "index.htm", false},
        {"ZmanimYearShortNames", "index.htm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.madeAgain ? ", a folder made again at its path" : ""));
        // Both folders are rebuilt for each case, so files from an earlier case cannot satisfy or
        // spoil the emptiness checks.
        fs::remove_all(out);
        fs::remove_all(moved);
        fs::create_directories(out);
        platform_->messages.clear();
        finished_->paths.clear();
        // Reset so each case waits for its own report's hidden file before moving the folder.
        partMade = false;
        // The callback captures by reference, and that holds because it is run and emptied inside
        // this loop turn, while c and the paths still exist.
        asItWrites = [&] {
            fs::rename(out, moved);
            if (c.madeAgain) fs::create_directories(out);
        };
        {
            // The hook lives only in this block, so file calls made later by the checks below are
            // not observed.
            const testing::ScopedFileCallHook hook(ActAsTheReportWrites);
            Show(GregorianToFixed(2024, 11, 20) + 0.5);
            // The relative name out/<name> is answered in Save As, so the report writes into
            // folder_/out, the folder the callback moves.
            RunItem(c.item, (fs::path("out") / c.name).string());
        }
        // Only a run callback leaves asItWrites empty; if it is still set, no write followed the
        // hidden file's creation and no move was tested.
        EXPECT_FALSE(asItWrites) << "the folder was not moved";
        // Emptied again so a callback capturing this turn's c is not left behind for the next
        // case.
        asItWrites = nullptr;
        // An empty name set means nothing of the report, not even its hidden part file, stayed in
        // the moved folder.
        EXPECT_EQ(testing::Names(moved), std::set<std::string>{});
        if (c.madeAgain) {
            EXPECT_EQ(testing::Names(out), std::set<std::string>{});
        }
        EXPECT_TRUE(finished_->paths.empty());
        EXPECT_EQ(SuspendUpdates, 0);
        // Exactly one message is expected; its text starts with the report's full path and names
        // both the old and new paths of the folder.
        ASSERT_EQ(platform_->messages.size(), 1u);
        const std::string& text = platform_->messages[0].text;
        EXPECT_EQ(platform_->messages[0].title, "Report Not Written");
        EXPECT_TRUE(text.starts_with("The report was not written:\n\n" + (out / c.name).string())) << text;
        EXPECT_TRUE(Has(text, "\n\nThe folder " + out.string() + " was moved or renamed to " + moved.string() +
                                  " while the report was being written."))
            << text;
    }
}

}  // namespace
}  // namespace orv
