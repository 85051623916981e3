// The lunar panel in the running program: its values and events, copies, colours, the Yerm jumps,
// the month grid's Yerm view, the era file and its revert item, and the events reports.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "foundation/day_numbering.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "support/report_files.h"
#include "ui_test_support.h"
#include "windows/lunar_window.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::FindWidget;

// Reads the current text of the label found by its object name, so the tests compare what the user
// sees on the panel.
QString Caption(const char* name) { return FindWidget<QLabel>(name)->text(); }

// Whether an event starting with Event is listed under the calendar's name.
bool Listed(const std::string& calendar, const std::string& event) {
    return testing::EventListed(event, calendar, true);
}

using testing::Click;

// The first fixed day of Yerm cycle e, counted in whole cycles of 25101 days from the fixed day of
// JD 1923278; cycle 21, for example, starts 21 × 25101 = 527121 days after cycle 0.
double CycleStart(int e) { return JDToFixed(1923278.0) + 25101.0 * e; }

// Starts the program on 11 January 2024 with the lunar panel showing, and removes any scratch
// folder a test made.
class LunarWindowTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 1, 11);
        // The registry's lunar entry must be the Lunar panel; a null cast stops the test here
        // instead of crashing later.
        lunar_ = dynamic_cast<Lunar*>(Windows().lunar);
        ASSERT_NE(lunar_, nullptr);
        // The Window item toggles, so it is clicked only when unchecked; clicking a checked item
        // would hide the panel.
        if (!mdi_->WindowItemChecked("LunarWindow")) mdi_->LunarWindow_Click();
        // Start-up messages are dropped so that each test counts only the messages it causes.
        platform_->messages.clear();
    }
    void TearDown() override {
        // The folder is set only by tests that write files, so the other tests remove nothing.
        if (!folder_.empty()) fs::remove_all(folder_);
        StartedUiTest::TearDown();
    }
    // An era file in the current numbering: era 0 of 25544 days from day Start, then 25101.
    std::string WriteEraFile(double start) {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("orv_lunar_window_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        const fs::path path = folder_ / "eras.txt";
        fs::remove(path);
        // Binary mode writes the \r\n line ends unchanged; in text mode on Windows each \n would
        // gain a second \r.
        std::ofstream out(path, std::ios::binary);
        // Lines: name, 0, GregorianEpoch, 0, then three era bounds; with start 1000 these are
        // 1000, 26544 and 51645.
        out << "Test eras\r\n0\r\n" << GregorianEpoch << "\r\n0\r\n" << start << "\r\n" << start + 25544 << "\r\n"
            << start + 25544 + 25101 << "\r\n";
        return path.string();
    }
    Lunar* lunar_ = nullptr;
    fs::path folder_;
};

TEST_F(LunarWindowTest, ShowsTheNewMoonOfJanuary2024) {
    // Noon of the day, half a fixed day past midnight, is when the panel should report a new moon
    // at 0.0°.
    Show(GregorianToFixed(2024, 1, 11) + 0.5);
    EXPECT_EQ(lunar_->windowTitle(), "Lunar");
    EXPECT_EQ(Caption("MoonAge"), "New");
    EXPECT_EQ(Caption("MoonPhase"), "0.0\u00b0");
    EXPECT_TRUE(Listed("Lunar", "New Moon, "));
    EXPECT_EQ(Caption("LunationConvention"), QString::fromStdString(LunationName + " Mean Lunation #"));
    EXPECT_TRUE(Caption("YLCdate").contains('('));
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Yerm Lunar Calendar");
    EXPECT_EQ(FindWidget<QLabel>("YLCdate")->toolTip(),
              "Yerm Lunar Calendar date: cc-yy(mm(dd where cc=cycle, yy=yerm, mm=month, dd=day");
    // The lunar events carry the phase label's colours.
    for (int i = 1; i <= EventsList().Count(); ++i)
        if (EventsList().Row(i).cells[0] == "Lunar ") {
            // Rows count from 1 to Count inclusive; the first cell of a lunar row is "Lunar " with
            // its trailing space.
            EXPECT_EQ(EventsList().Row(i).backColor, lunar_->moonPhase()->BackColor());
        }
    // The phase copies its value and tithi.
    Click(FindWidget<QLabel>("PhaseLabel"));
    EXPECT_NE(platform_->clipboard.find("Vedic "), std::string::npos);
    Click(FindWidget<QLabel>("LunationNumber"));
    // rfind from position 0 returns 0 only when the clipboard starts with the prefix.
    EXPECT_EQ(platform_->clipboard.rfind(LunationName + " Mean Lunation #: ", 0), 0u);
}

TEST_F(LunarWindowTest, YermJumpsAndFirstDays) {
    const double e21 = CycleStart(21);
    // 0.125 day is 03:00, so the jumps below must also drop the time of day.
    Show(e21 + 600.125);
    mdi_->PrevMenu_Click(13);
    // The previous yerm start is 502 days into the cycle, at midnight; the date reads cycle 21,
    // yerm 2, month 1, day 1.
    EXPECT_DOUBLE_EQ(CurrentMoment, e21 + 502);
    EXPECT_EQ(Caption("YLCdate"), "21-02(01(01");
    EXPECT_TRUE(Listed("Yerm Lunar", "First Day of Yerm 2 = 17 months"));
    mdi_->PrevMenu_Click(14);
    // From the first day of yerm 2, the cycle jump lands on the cycle's first day, e21 itself.
    EXPECT_DOUBLE_EQ(CurrentMoment, e21);
    EXPECT_TRUE(Listed("Yerm Lunar", "First Day of Cycle 21 = 52 yerms"));
    mdi_->NextMenu_Click(14);
    EXPECT_DOUBLE_EQ(CurrentMoment, e21 + 25101);
    EXPECT_EQ(mdi_->Item("PrevMenu_14")->text(), "Yerm Lunar Cycle");
}

TEST_F(LunarWindowTest, MonthGridShowsTheYermCalendar) {
    // 1004 is twice the 502 days before yerm 2; ten days on, the grid must show month 1 of yerm 3,
    // which has 15 months.
    Show(CycleStart(21) + 1004 + 10);
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    ASSERT_NE(grid, nullptr);
    grid->calendars()->setCurrentIndex(Monthly::YermEntry);
    grid->Calendars_Click();
    EXPECT_EQ(grid->monthNames()->count(), 15);
    EXPECT_EQ(grid->monthNames()->currentText(), "Month 1 of 15");
    EXPECT_EQ(grid->weekday(0)->text().left(4), "Moon");
    EXPECT_EQ(grid->thisYear()->text(), "3");
}

// The panel's Yerm date and the grid's highlighted day agree at every hour; in the fixed cycle the
// Yerm day changes at noon. A click on day 5 in the afternoon shows day 5 in both, at the same
// time of day.
TEST_F(LunarWindowTest, YermPanelAndGridShowTheSameDay) {
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    ASSERT_NE(grid, nullptr);
    // The grid has 42 cells, six weeks of seven; with nothing highlighted the result is empty and
    // toInt gives 0, so the comparison fails.
    const auto highlighted = [grid] {
        for (int i = 0; i < 42; ++i)
            if (grid->isHighlighted(i)) return grid->day(i)->text();
        return QString();
    };
    // The last two characters of the Yerm date are its day, dd.
    const auto panelDay = [] { return Caption("YLCdate").right(2).toInt(); };
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "fixed cycle");
        const double civil = Floor(CurrentMoment) + 3;
        // The era starts 700 days back, so civil lies inside era 0, which lasts 25544 days; the
        // path stays set for the rest of the test.
        if (progressive) YermEraPath = WriteEraFile(civil - 700);
        Show(civil);
        grid->calendars()->setCurrentIndex(Monthly::YermEntry);
        grid->Calendars_Click();
        // Sixteen samples three hours apart cover two days and cross noon twice, where the
        // fixed-cycle day changes.
        for (int h = 0; h < 48; h += 3) {
            Show(civil + h / 24.0);
            EXPECT_EQ(highlighted().toInt(), panelDay()) << h;
        }
        // Click day 5 at 15:00.
        Show(civil + 0.625);
        int firstCell = 0;
        while (grid->isBlank(firstCell)) ++firstCell;
        grid->Days_Click(firstCell + 4);
        EXPECT_EQ(Caption("YLCdate").right(3), "(05");
        EXPECT_EQ(highlighted(), "5");
        EXPECT_TRUE(grid->isHighlighted(firstCell + 4));
        // The click must change only the day: the time of day stays 0.625 to within 1e-9.
        EXPECT_NEAR(Modulo(CurrentMoment, 1), 0.625, 1e-9);
    }
}

TEST_F(LunarWindowTest, EraFileAndRevert) {
    // Era 0 starts on day start, so start + 10 is its eleventh day, read below as 0+00(01(11.
    const double start = Floor(CurrentMoment) - 1000;
    YermEraPath = WriteEraFile(start);
    Show(start + 10);
    // Queued updates are run so the button and menu text reflect the new era file.
    QCoreApplication::processEvents();
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Progressive Yerm Era");
    EXPECT_EQ(Caption("YLCdate"), "0+00(01(11");
    EXPECT_TRUE(mdi_->Item("RevertYerm52")->isEnabled());
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    EXPECT_EQ(grid->calendars()->itemText(Monthly::YermEntry), "Progressive Yerm Lunar");
    mdi_->Item("RevertYerm52")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(YermEraPath.empty());
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Yerm Lunar Calendar");
    EXPECT_FALSE(mdi_->Item("RevertYerm52")->isEnabled());
    EXPECT_EQ(grid->calendars()->itemText(Monthly::YermEntry), "52 Yerm Lunar");
    Windows().timeAstro->SavePrefs();
    // After the revert, the saved preference holds an empty path.
    EXPECT_EQ(platform_->settings["Orvendal-UDLs"]["YLC"]["YP"], "");
}

TEST_F(LunarWindowTest, BadEraFileIsToldOnceAndStaysChosen) {
    folder_ = fs::temp_directory_path() / ("orv_lunar_window_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const std::string bad = (folder_ / "bad.txt").string();
    // Bounds 100000 and 125100 give an era of 25100 days, where the files written above give era 0
    // 25544 days.
    std::ofstream(bad) << "Bad\n0\n1\n0\n100000\n125100\n";
    YermEraPath = bad;
    // Zeroed so that the count shows only the beeps this file causes.
    platform_->beeps = 0;
    Show(CurrentMoment);
    QCoreApplication::processEvents();
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Yerm Lunar Calendar");
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "Yerm Eras");
    EXPECT_NE(platform_->messages[0].text.find("\"" + bad + "\"\n\ncould not be used because the era ending on line 6"),
              std::string::npos)
        << platform_->messages[0].text;
    // The choice stays, and reverting is offered to forget it; another era tells nothing more.
    EXPECT_EQ(YermEraPath, bad);
    EXPECT_TRUE(mdi_->Item("RevertYerm52")->isEnabled());
    // Three cycles on, 75303 days later, the moment falls in another era; the message and beep
    // must not repeat.
    Show(CurrentMoment + 3 * 25101);
    QCoreApplication::processEvents();
    EXPECT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->beeps, 1);
    Windows().timeAstro->SavePrefs();
    // The unusable path is still saved, so it is offered again at the next start.
    EXPECT_EQ(platform_->settings["Orvendal-UDLs"]["YLC"]["YP"], bad);
    mdi_->Item("RevertYerm52")->trigger();
    EXPECT_TRUE(YermEraPath.empty());
    EXPECT_FALSE(mdi_->Item("RevertYerm52")->isEnabled());
}

TEST_F(LunarWindowTest, ActivationLeavesTheColourItemsAlone) {
    // Colour picking is turned off before activation, so an enabled item afterwards would come
    // from the activation.
    mdi_->ColorPicking(false);
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the activation at once, without the event loop.
    QCoreApplication::sendEvent(lunar_, &activate);
    EXPECT_FALSE(mdi_->Item("PickBackColor")->isEnabled());
}

TEST_F(LunarWindowTest, MeanApsisJumpPostsTheEvent) {
    Show(GregorianToFixed(2024, 3, 1));
    // Jumps 11 and 12 move to the next mean perigee and the next mean apogee, each posting its
    // event.
    mdi_->NextMenu_Click(11);
    EXPECT_TRUE(Listed("Lunar", "Mean Perigee"));
    mdi_->NextMenu_Click(12);
    EXPECT_TRUE(Listed("Lunar", "Mean Apogee"));
}

TEST_F(LunarWindowTest, EventsReportsWriteTheirTables) {
    Show(GregorianToFixed(2024, 1, 11) + 0.5);
    folder_ = fs::temp_directory_path() / ("orv_lunar_window_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // The finished dialog is recorded instead of shown modally.
    const testing::FinishedReports finished;
    const struct {
        const char* item;
        const char* file;
        const char* firstLine;
    } cases[] = {
        {"ReportLunarYerm", "yerm.tab", "Lunar Events: Basic Yerm Cycle (17+17+15=49 months)"},
        {"ReportLunarSaros", "saros.csv", "\"Lunar Events: Saros (223 months)\""},
        {"ReportSolarEvents19", "solar.tab", "Solar Events from Year 2024 to 2042 "},
    };
    for (const auto& c : cases) {
        // One Save As answer is queued per report, naming that report's file in the scratch
        // folder.
        platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / c.file).string(), 0});
        QAction* item = mdi_->ReportItem(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_TRUE(item->isEnabled()) << c.item;
        item->trigger();
        std::ifstream in(folder_ / c.file);
        std::string first;
        std::getline(in, first);
        // Report lines may end in \r\n; the \r is dropped before comparing.
        if (!first.empty() && first.back() == '\r') first.pop_back();
        EXPECT_EQ(first, c.firstLine) << c.item;
        // Each report must leave SuspendUpdates back at zero when it finishes.
        EXPECT_EQ(SuspendUpdates, 0) << c.item;
    }
    // All three reports must be recorded as finished, one per case.
    EXPECT_EQ(finished.paths.size(), 3u);
}

// An era file stored in the preferences: the revert item is offered from start-up, the window
// still hidden, and reverting works while it is hidden.
class LunarWindowStoredEraTest : public LunarWindowTest {
protected:
    // Runs before the program starts, so the era file is already in the preferences when they are
    // read; writing it also sets folder_, which TearDown removes.
    void BeforeStart() override {
        start_ = JDToFixed(2460000.5);
        platform_->settings["Orvendal-UDLs"]["YLC"]["YP"] = WriteEraFile(start_);
    }
    void SetUp() override {
        LunarWindowTest::SetUp();
        // Hides the panel the base SetUp showed, so the test begins with it hidden.
        if (mdi_->WindowItemChecked("LunarWindow")) mdi_->LunarWindow_Click();
    }
    double start_ = 0;
};

TEST_F(LunarWindowStoredEraTest, RevertItemFollowsTheStoredEraFile) {
    EXPECT_FALSE(mdi_->WindowItemChecked("LunarWindow"));
    EXPECT_TRUE(mdi_->Item("RevertYerm52")->isEnabled());
    mdi_->LunarWindow_Click();
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Progressive Yerm Era");
    // "0+" is the start of a date in era 0 of the file.
    EXPECT_EQ(Caption("YLCdate").left(2), "0+");
    // The panel is hidden again before the revert, which must still work on it.
    mdi_->LunarWindow_Click();
    mdi_->Item("RevertYerm52")->trigger();
    EXPECT_TRUE(YermEraPath.empty());
    EXPECT_FALSE(mdi_->Item("RevertYerm52")->isEnabled());
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Yerm Lunar Calendar");
}

// An era file stored in the preferences that is not there at start (a disk not yet mounted): told
// once, kept, and used once it is there.
class LunarWindowMissingEraTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 1, 11);
    }
    // Only the path is stored; the file itself is written later in the test.
    void BeforeStart() override { platform_->settings["Orvendal-UDLs"]["YLC"]["YP"] = path_; }
    // Messages that name the era file.
    size_t Told() {
        size_t n = 0;
        // Each message adds one at most, however often it names the path.
        for (const MessageRequest& m : platform_->messages) n += m.text.find(path_) != std::string::npos;
        return n;
    }
    // Declared before path_, whose initialiser reads it; members are built in declaration order.
    testing::ScratchFolder folder_{"orv_lunar_missing_"};
    std::string path_ = (folder_ / "eras.txt").string();
};

TEST_F(LunarWindowMissingEraTest, IsToldOnceKeptAndUsedOnceThere) {
    if (!mdi_->WindowItemChecked("LunarWindow")) mdi_->LunarWindow_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Told(), 1u);
    EXPECT_EQ(YermEraPath, path_);
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Yerm Lunar Calendar");
    // Three cycles later, reading the still missing file again must not produce a second message.
    Show(CurrentMoment + 3 * 25101);
    QCoreApplication::processEvents();
    EXPECT_EQ(Told(), 1u);

    const double start = Floor(CurrentMoment) - 1000;
    // The file now appears at the stored path, written with NumberText, and must be used without
    // any new message.
    std::ofstream(path_, std::ios::binary) << "Later\r\n0\r\n"
                                           << NumberText(GregorianEpoch) << "\r\n0\r\n"
                                           << NumberText(start) << "\r\n"
                                           << NumberText(start + 25544) << "\r\n";
    // 30000 days from start lies past the 25544 days of era 0.
    Show(start + 30000);
    QCoreApplication::processEvents();
    EXPECT_EQ(FindWidget<QPushButton>("InfoYLC")->text(), "Progressive Yerm Era");
    EXPECT_EQ(Told(), 1u);
    Windows().timeAstro->SavePrefs();
    // The stored path is kept through a save as well.
    EXPECT_EQ(platform_->settings["Orvendal-UDLs"]["YLC"]["YP"], path_);
}

}  // namespace
}  // namespace orv
