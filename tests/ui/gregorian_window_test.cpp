#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/calendar_window.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "solar/solar_state.h"
#include "ui_test_support.h"
#include "windows/gregorian_window.h"

namespace orv {
namespace {

using testing::FindWidget;

// A label of the Gregorian window (other windows have labels of the same names).
ValueLabel* Label(const char* name) {
    // Searching only the Gregorian window avoids picking up a same-named label from another
    // window. A miss is recorded as a test failure and returns null.
    auto* greg = dynamic_cast<Gregorian*>(Windows().gregorian);
    ValueLabel* label = greg ? greg->findChild<ValueLabel*>(name) : nullptr;
    if (!label) ADD_FAILURE() << "no label named " << name;
    return label;
}

QString Caption(const char* name) { return Label(name)->text(); }

bool Listed(const std::string& event) { return testing::EventListed(event); }

using testing::Click;

class GregorianWindowTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 6, 20);
        greg_ = dynamic_cast<Gregorian*>(Windows().gregorian);
        ASSERT_NE(greg_, nullptr);
        // GregCal_Click toggles, so it is called only while the item is unchecked. Messages are
        // cleared after start-up so that the tests see only their own.
        if (!mdi_->WindowItemChecked("GregCal")) mdi_->GregCal_Click();
        platform_->messages.clear();
    }
    QMdiSubWindow* Frame(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    Gregorian* greg_ = nullptr;
};

TEST_F(GregorianWindowTest, ShowsTheDayInBothCalendars) {
    // Worked numbers: 1 January 2021 is Gregorian day 1 with 364 left of 365. In ISO it is week 53
    // of 2020, day 5, so its ordinal is 52 × 7 + 5 = 369, with 2 left of a 371-day, 53-week year.
    Show(GregorianToFixed(2021, 1, 1) + 0.25);
    EXPECT_EQ(greg_->windowTitle(), "Gregorian and ISO");
    EXPECT_EQ(Caption("GregorianDate"), " Friday, January 1, 2021");
    EXPECT_EQ(Caption("DayNumInGregYear"), "Gregorian day 1+364=365");
    EXPECT_EQ(Caption("Dominical"), "C");
    EXPECT_EQ(Caption("GregCycleInfo"), "21st year of 6th cycle AD");
    EXPECT_EQ(Caption("TheISOdate"), " 2020-W53-5");
    EXPECT_EQ(Caption("isoOrdinalDay"), "ISO day 369+2=371");
    EXPECT_TRUE(Listed("ISO Standard Leap Week"));
    Show(GregorianToFixed(2021, 1, 4));
    EXPECT_TRUE(Listed("Begin ISO Year 2021"));
    EXPECT_FALSE(Listed("ISO Standard Leap Week"));
    // 2024 is a leap year, so its last day reads 366+0, and it takes two dominical letters, GF.
    Show(GregorianToFixed(2024, 12, 31));
    EXPECT_EQ(Caption("DayNumInGregYear"), "Gregorian day 366+0=366");
    EXPECT_EQ(Caption("Dominical"), "GF");
    EXPECT_EQ(CurrentGregorianDate.Year, 2024);
}

TEST_F(GregorianWindowTest, HolidaysAreListedOnlyWhileTheWindowIsShown) {
    struct Case {
        int32_t y;
        int16_t m, d;
        const char* event;
    };
    const Case cases[] = {{2024, 12, 25, "Christmas"}, {2024, 3, 31, "Easter"}, {2024, 3, 29, "Good Friday"}};
    for (const Case& c : cases) {
        Show(GregorianToFixed(c.y, c.m, c.d));
        EXPECT_TRUE(Listed(c.event)) << c.event;
        // Hiding runs the full refresh, which removes the window's rows; showing it again adds
        // them back.
        mdi_->GregCal_Click();  // hidden: the full refresh takes its rows away
        EXPECT_FALSE(mdi_->WindowItemChecked("GregCal"));
        EXPECT_FALSE(Listed(c.event)) << c.event;
        mdi_->GregCal_Click();  // shown again: its rows come back at the end of the list
        EXPECT_TRUE(Listed(c.event)) << c.event;
        // Row(Count()) reads the last row, so rows are numbered from 1, and that row must come
        // from the Gregorian window.
        EXPECT_EQ(EventsList().Row(EventsList().Count()).cells[0], "Gregorian ") << c.event;
    }
}

TEST_F(GregorianWindowTest, EasterComparisonItemFollowsTheYear) {
    QAction* item = mdi_->findChild<QMenu*>("EasterCompare")->menuAction();
    Show(GregorianToFixed(1, 3, 1));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "&Easter Comparison (start 1 AD) ...");
    // Year 0, with the two letters BA, disables the comparison, while the item's text stays the
    // same.
    Show(GregorianToFixed(0, 3, 1));
    EXPECT_EQ(Caption("Dominical"), "BA");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->text(), "&Easter Comparison (start 1 AD) ...");
}

TEST_F(GregorianWindowTest, ClicksCopyTheirValues) {
    Show(GregorianToFixed(2024, 6, 20));
    Click(Label("GregCycleInfo"));
    // Each copy prefixes what the value means and ends in CR LF. The ISO year 2024 has 364 days,
    // 52 whole weeks, against the Gregorian 366.
    EXPECT_EQ(platform_->clipboard, "Gregorian and ISO year 2024 (leap) = 24th year of 6th 400-year cycle AD\r\n");
    Click(Label("DayNumInGregYear"));
    EXPECT_EQ(platform_->clipboard, "Gregorian day + remaining = year length: 172+194=366\r\n");
    Click(Label("isoOrdinalDay"));
    EXPECT_EQ(platform_->clipboard, "ISO day + remaining = year length: 172+192=364\r\n");
    Click(Label("Dominical"));
    EXPECT_EQ(platform_->clipboard, "Dominical Letter(s) for this Gregorian Year: GF\r\n");
    // No is queued as the answer to the info button's message box, and only the box's title is
    // checked.
    platform_->messageAnswers = {MsgAnswer::No};
    FindWidget<QPushButton>("isoInfo")->click();
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages.back().title, "The ISO Calendar");
}

TEST_F(GregorianWindowTest, ColoursSpreadToTheISODateAndTheMonthGrid) {
    greg_->SetColor(0x80C0FF, true);
    EXPECT_EQ(greg_->gregorianDate()->BackColor(), 0x80C0FF);
    EXPECT_EQ(Label("GregCycleInfo")->BackColor(), 0x80C0FF);
    // Red is in the low byte, so 0x80C0FF is red 0xFF, green 0xC0, blue 0x80. Subtracting 48 ×
    // 65536 lowers only the blue byte, from 0x80 to 0x50.
    EXPECT_EQ(greg_->theISOdate()->BackColor(), 0x80C0FF - 48 * 65536);  // blue, the smallest part, darker
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    grid->calendars()->setCurrentIndex(Monthly::ISOEntry);
    // QColor takes red first, so the bytes read reversed here. The grid's calendar box takes the
    // darker ISO shade on its ISO entry and the plain colour on the Gregorian entry.
    EXPECT_EQ(grid->calendars()->palette().color(QPalette::Base), QColor(0xFF, 0xC0, 0x80 - 48));
    grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
    EXPECT_EQ(grid->calendars()->palette().color(QPalette::Base), QColor(0xFF, 0xC0, 0x80));
}

TEST_F(GregorianWindowTest, ColoursGoToThePreferencesAndComeBack) {
    greg_->SetColor(0x123456, true);
    greg_->SetColor(0x00FF00, false);
    Windows().timeAstro->SavePrefs();
    // Colours are saved as decimal text in the Color section, GBC for the background and GFC for
    // the foreground.
    EXPECT_EQ(platform_->settings["Orvendal"]["Color"]["GBC"], std::to_string(0x123456));
    EXPECT_EQ(platform_->settings["Orvendal"]["Color"]["GFC"], std::to_string(0x00FF00));
    // Loading puts the saved pair back on the window's labels.
    Windows().timeAstro->LoadPrefs();
    EXPECT_EQ(greg_->gregorianDate()->BackColor(), 0x123456);
    EXPECT_EQ(greg_->gregorianDate()->ForeColor(), 0x00FF00);
}

TEST_F(GregorianWindowTest, CloseBoxRunsTheWindowItem) {
    Show(GregorianToFixed(2024, 12, 25));
    ASSERT_TRUE(Listed("Christmas"));
    Frame(greg_)->close();
    EXPECT_FALSE(Frame(greg_)->isVisible());
    EXPECT_FALSE(mdi_->WindowItemChecked("GregCal"));
    EXPECT_FALSE(Listed("Christmas"));  // the full refresh of the toggle ran
    EXPECT_EQ(Windows().gregorian, greg_);  // hidden, not gone

    // The month grid's close box refreshes nothing else.
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->CalendarMonth_Click();
    // The time panel's pass counter measures refreshes, so closing the month grid must leave it
    // unchanged.
    const int passes = Windows().timeAstro->passCount();
    Frame(grid)->close();
    EXPECT_FALSE(mdi_->WindowItemChecked("CalendarMonth"));
    EXPECT_EQ(Windows().timeAstro->passCount(), passes);

    // The events list's close box unchecks its item too.
    if (!mdi_->WindowItemChecked("ShowEvents")) mdi_->ShowEvents_Click();
    Frame(reinterpret_cast<QWidget*>(Windows().events))->close();
    EXPECT_FALSE(mdi_->WindowItemChecked("ShowEvents"));
}

// A stand-in for a calendar window the program does not have yet.
class StandIn : public CalendarWindow {
public:
    // Counts Update calls, so a test can see which windows an action redraws. Its colour
    // operations do nothing.
    StandIn(OrvendalMDI* mdi, const char* name) : CalendarWindow(mdi, name, name) {}
    void Update() override { ++updates; }
    void PickBackgroundColor() override {}
    void PickForegroundColor() override {}
    void SetColor(int32_t, bool) override {}
    int updates = 0;
};

TEST_F(GregorianWindowTest, ItemsOfMissingWindowsAreDisabled) {
    const WindowRegistry& w = Windows();
    const std::pair<const char*, RefreshedWindow*> calendars[] = {
        {"HebrewCal", w.hebrew}, {"JulianCal", w.julian}, {"LunarWindow", w.lunar},
        {"OrientCal", w.chinese}, {"PersianCal", w.persian}, {"SymCal", w.symmetry}};
    // Each calendar item is enabled exactly when the registry holds its window. The four other
    // items are enabled in every case.
    for (const auto& [item, window] : calendars) EXPECT_EQ(mdi_->Item(item)->isEnabled(), window != nullptr) << item;
    for (const char* item : {"ShowEvents", "GregCal", "CalendarMonth", "SetUserLoc"})
        EXPECT_TRUE(mdi_->Item(item)->isEnabled()) << item;
    // Toggling a missing window enables nothing.
    if (w.hebrew) return;
    // The remaining checks need the Hebrew window to be missing; if it is present, the test
    // returns before this point.
    mdi_->HebrewCal_Click();
    // Some names are plain items and some are submenus; when Item finds nothing, the submenu's own
    // action is checked.
    for (const char* item : {"PrevMenu_36", "NextMenu_37", "MoladTimeFormatMenu"})
        EXPECT_FALSE(mdi_->Item(item) ? mdi_->Item(item)->isEnabled()
                                      : mdi_->findChild<QMenu*>(item)->menuAction()->isEnabled())
            << item;
    // Month-grid entries without a view cannot be chosen.
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    auto* model = qobject_cast<QStandardItemModel*>(grid->calendars()->model());
    EXPECT_TRUE(model->item(Monthly::GregorianEntry)->isEnabled());
    EXPECT_TRUE(model->item(Monthly::ISOEntry)->isEnabled());
    // The Roman and Yerm entries follow the Julian and lunar windows.
    EXPECT_EQ(model->item(Monthly::RomanEntry)->isEnabled(), w.julian != nullptr);
    EXPECT_EQ(model->item(Monthly::YermEntry)->isEnabled(), w.lunar != nullptr);
}

TEST_F(GregorianWindowTest, MenuGroupsFollowTheirWindow) {
    // Stand-ins take the places of the windows (real ones, if the program has them, come back).
    RefreshedWindow* realJulian = Windows().julian;
    RefreshedWindow* realChinese = Windows().chinese;
    auto* julian = new StandIn(mdi_, "Julian");
    Windows().julian = julian;
    auto* chinese = new StandIn(mdi_, "Chinese");
    Windows().chinese = chinese;
    mdi_->ApplyWindowAvailability();
    EXPECT_TRUE(mdi_->Item("JulianCal")->isEnabled());
    // Starts from the closed state, so that the next click opens the window.
    if (mdi_->WindowItemChecked("JulianCal")) mdi_->JulianCal_Click();
    EXPECT_FALSE(mdi_->Item("JYRF")->isEnabled());

    mdi_->JulianCal_Click();
    EXPECT_TRUE(julian->isVisible());
    EXPECT_EQ(julian->updates, 1);  // opening redraws that window alone
    EXPECT_TRUE(mdi_->Item("JYRF")->isEnabled());
    if (!realJulian) {
        EXPECT_FALSE(mdi_->PrevItem(34)->isEnabled());  // no jump connected yet
    }
    // The real Julian window connected its Easter comparison: the group shows it with the window.
    EXPECT_EQ(mdi_->ReportItem("ReportEasterJulian")->isEnabled(), realJulian != nullptr);
    int jumps = 0;
    // The Orthodox Easter jump is connected to a callback that gets the direction; here each step
    // moves the moment by ten days. Connecting it enables both of its jump items.
    mdi_->SetWindowJump("Orthodox Easter", [&](int16_t dir) {
        jumps += dir;
        CurrentMoment += 10 * dir;
    });
    EXPECT_TRUE(mdi_->PrevItem(34)->isEnabled());
    EXPECT_TRUE(mdi_->NextItem(34)->isEnabled());
    const double before = CurrentMoment;
    mdi_->NextItem(34)->trigger();
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(CurrentMoment, before + 10);

    // The close box runs the toggle: hidden, unchecked, its items disabled.
    Frame(julian)->close();
    EXPECT_FALSE(julian->isVisible());
    EXPECT_FALSE(mdi_->WindowItemChecked("JulianCal"));
    EXPECT_FALSE(mdi_->PrevItem(34)->isEnabled());
    EXPECT_FALSE(mdi_->Item("JYRF")->isEnabled());

    // The oriental group reaches the "Chinese Calendar Events" submenu.
    QAction* orientEvents = mdi_->findChild<QMenu*>("OrientEvents")->menuAction();
    int reports = 0;
    if (!realChinese) {  // the oriental window connects its own reports
        mdi_->ConnectReport("OrientEventsNo60", [&] { ++reports; });
    }
    if (!mdi_->WindowItemChecked("OrientCal")) mdi_->OrientCal_Click();
    EXPECT_TRUE(orientEvents->isEnabled());
    EXPECT_TRUE(mdi_->ReportItem("OrientEventsNo60")->isEnabled());
    EXPECT_EQ(mdi_->ReportItem("OrientEvents60")->isEnabled(), realChinese != nullptr);  // connected by it alone
    if (!realChinese) {
        mdi_->ReportItem("OrientEventsNo60")->trigger();
        EXPECT_EQ(reports, 1);
    }
    mdi_->OrientCal_Click();
    // Closing the oriental window disables the submenu and its report again.
    EXPECT_FALSE(orientEvents->isEnabled());
    EXPECT_FALSE(mdi_->ReportItem("OrientEventsNo60")->isEnabled());
    Windows().julian = realJulian;
    Windows().chinese = realChinese;
    delete Frame(julian);
    delete Frame(chinese);
}

}  // namespace
}  // namespace orv
