/*
 * Checks the Persian window inside the started application: its date caption and leap box for
 * given days, and the festival rows it adds to the events list only while shown. It also covers
 * the copy and information actions, and colours that go to the preferences and come back. The last
 * checks are the month grid's Persian mode and the close box. The fixture starts on 20 March 2024,
 * opens the window if its menu item is unchecked and empties the message list. Show then moves the
 * shared displayed moment, and the window's labels and the events list are read afterwards.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "solar/persian.h"
#include "ui_test_support.h"
#include "windows/persian_window.h"

namespace orv {
namespace {

using testing::FindWidget;

// Collects the third cell of every events row whose first cell is the Persian caption followed by
// one space. Rows are numbered from 1, so the loop runs from 1 through Count.
std::vector<std::string> PersianRows() {
    std::vector<std::string> rows;
    for (int i = 1; i <= EventsList().Count(); ++i)
        if (EventsList().Row(i).cells[0] == std::string(persian::kPersianCaption) + " ")
            rows.push_back(EventsList().Row(i).cells[2]);
    return rows;
}

using testing::Click;

class PersianWindowTest : public testing::StartedUiTest {
protected:
    // The window is fetched from the registry and must be a Persian. It is opened only when
    // unchecked, because PersianCal_Click toggles it.
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 20);
        window_ = dynamic_cast<Persian*>(Windows().persian);
        ASSERT_NE(window_, nullptr);
        if (!mdi_->WindowItemChecked("PersianCal")) mdi_->PersianCal_Click();
        platform_->messages.clear();
    }
    QString DateCaption() const { return window_->thePersianDate()->text(); }
    QCheckBox* Leap() const { return window_->findChild<QCheckBox*>("LeapCheckbox"); }
    // Returns the MDI frame holding the window, whose close box the last test uses.
    QMdiSubWindow* Frame() const { return qobject_cast<QMdiSubWindow*>(window_->parentWidget()); }
    Persian* window_ = nullptr;
};

TEST_F(PersianWindowTest, ShowsTheDayAndItsYear) {
    struct Case {
        int32_t y;
        int16_t m, d;
        const char* caption;
        bool leap;
    };
    // Each day is shown at 0.7 of a day. 20 March 2025 is 30 Esfand of leap year 1403, and the
    // next day begins 1404, which is not a leap year.
    const Case cases[] = {
        {2024, 3, 20, " Char-shanbeh, 1 Farvardin 1403 PE", true},
        {2025, 3, 20, " Panj-shanbeh, 30 Esfand 1403 PE", true},
        {2025, 3, 21, " Jom'eh, 1 Farvardin 1404 PE", false},
        {2024, 10, 1, " Se-shanbeh, 10 Mehr 1403 PE", true},
    };
    EXPECT_EQ(window_->windowTitle(), "Persian (modern astronomical)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Show(GregorianToFixed(c.y, c.m, c.d) + 0.7);
        EXPECT_EQ(DateCaption().toStdString(), c.caption);
        EXPECT_EQ(Leap()->isChecked(), c.leap);
    }
    // Before the epoch: a negative year and "BPE".
    Show(PersianEpoch - 1);
    EXPECT_TRUE(DateCaption().endsWith(" -1 BPE")) << DateCaption().toStdString();
}

TEST_F(PersianWindowTest, FestivalsAndTheEquinoxAreListedOnlyWhileTheWindowIsShown) {
    Show(GregorianToFixed(2024, 3, 20));
    const std::vector<std::string> newYear = {"Norouz (new year)",
                                              "Tahvil-e sâl (spring equinox) at 06:36 Iran Standard Time"};
    EXPECT_EQ(PersianRows(), newYear);
    mdi_->PersianCal_Click();  // hidden: the full refresh takes its rows away
    EXPECT_FALSE(mdi_->WindowItemChecked("PersianCal"));
    EXPECT_TRUE(PersianRows().empty());
    mdi_->PersianCal_Click();  // shown again: its rows come back
    EXPECT_EQ(PersianRows(), newYear);
    // Eight days before Norouz 1403, only the eve of Charshanbe Suri is listed.
    Show(GregorianToFixed(2024, 3, 12));
    EXPECT_EQ(PersianRows(), std::vector<std::string>{"Eve of Charshanbe Suri"});
}

// Clicking the leap box leaves it as the shown year sets it: checked for 1403 and unchecked for
// 1404.
TEST_F(PersianWindowTest, TheLeapBoxCannotBeChanged) {
    Show(GregorianToFixed(2024, 6, 1));
    ASSERT_TRUE(Leap()->isChecked());
    Leap()->click();
    EXPECT_TRUE(Leap()->isChecked());
    Show(GregorianToFixed(2025, 6, 1));
    ASSERT_FALSE(Leap()->isChecked());
    Leap()->click();
    EXPECT_FALSE(Leap()->isChecked());
}

// Clicking the date label copies its text without the leading space, ended by CRLF. The
// information box, answered Yes, leaves its own text on the clipboard.
TEST_F(PersianWindowTest, CopiesAndTheInformationBox) {
    Show(GregorianToFixed(2024, 3, 20));
    Click(window_->thePersianDate());
    EXPECT_EQ(platform_->clipboard, "Persian date: Char-shanbeh, 1 Farvardin 1403 PE\r\n");
    platform_->messageAnswers = {MsgAnswer::Yes};
    window_->findChild<QPushButton*>("Info")->click();
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages.back().title, "The Persian Calendar");
    EXPECT_EQ(platform_->clipboard.rfind("The Persian Calendar:", 0), 0u);
    EXPECT_NE(platform_->clipboard.find("Persian weeks begin on Saturday = Shanbeh."), std::string::npos);
}

TEST_F(PersianWindowTest, PickedColoursStayOnTheDateLabelAndGoToThePreferences) {
    // Picked colours come from the queued colour answers and are saved as decimal text under PBC
    // and PFC. After SetColor(0, true), LoadPrefs must still bring the picked colours back.
    platform_->colorAnswers = {0x336699};
    window_->PickBackgroundColor();
    EXPECT_EQ(window_->thePersianDate()->BackColor(), 0x336699);
    platform_->colorAnswers = {0x00FF00};
    window_->PickForegroundColor();
    EXPECT_EQ(window_->thePersianDate()->ForeColor(), 0x00FF00);
    Windows().timeAstro->SavePrefs();
    EXPECT_EQ(platform_->settings["Orvendal"]["Color"]["PBC"], std::to_string(0x336699));
    EXPECT_EQ(platform_->settings["Orvendal"]["Color"]["PFC"], std::to_string(0x00FF00));
    window_->SetColor(0, true);
    Windows().timeAstro->LoadPrefs();
    EXPECT_EQ(window_->thePersianDate()->BackColor(), 0x336699);
    EXPECT_EQ(window_->thePersianDate()->ForeColor(), 0x00FF00);
}

TEST_F(PersianWindowTest, TheMonthGridShowsPersianMonthsFromShanbeh) {
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->CalendarMonth_Click();
    Show(GregorianToFixed(2024, 3, 25));  // 6 Farvardin 1403
    grid->calendars()->setCurrentIndex(Monthly::PersianEntry);
    EXPECT_EQ(grid->monthNames()->count(), 12);
    EXPECT_EQ(grid->monthNames()->currentText(), "Farvardin");
    EXPECT_EQ(grid->changeByYear()->value(), 1403);
    EXPECT_EQ(grid->weekday(0)->text(), "Shanbeh");
    // 1 Farvardin 1403 is a Wednesday: offset 4, under Char-shanbeh.
    EXPECT_EQ(grid->weekday(4)->text(), "Char-shanbeh");
    // The four cells before offset 4 are blank, and day 1 sits in cell 4. Day 31 is therefore cell
    // 34, and the highlighted cell 9 is day 6, the displayed day.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(grid->isBlank(i)) << i;
    EXPECT_EQ(grid->day(4)->text(), "1");
    EXPECT_EQ(grid->day(4 + 30)->text(), "31");
    EXPECT_TRUE(grid->isHighlighted(4 + 5));
    // Esfand of the leap year has 30 days; a day chosen in the grid becomes the displayed day.
    grid->monthNames()->setCurrentIndex(11);
    // Picking Esfand keeps day 6, which is 24 February 2025. Clicking column 29 past the first
    // column picks day 30, which is 20 March 2025.
    EXPECT_EQ(Floor(CurrentMoment), GregorianToFixed(2025, 2, 24));  // 6 Esfand 1403
    grid->Days_Click(MonthlyFirstColumn + 29);
    EXPECT_EQ(Floor(CurrentMoment), GregorianToFixed(2025, 3, 20));
    EXPECT_EQ(DateCaption().toStdString(), " Panj-shanbeh, 30 Esfand 1403 PE");
}

// Closing the frame hides the window instead of destroying it: the item unchecks, the rows go, and
// the registry still holds the same window.
TEST_F(PersianWindowTest, CloseBoxHidesTheWindow) {
    EXPECT_TRUE(mdi_->Item("PersianCal")->isEnabled());
    Show(GregorianToFixed(2024, 3, 20));
    Frame()->close();
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_FALSE(mdi_->WindowItemChecked("PersianCal"));
    EXPECT_TRUE(PersianRows().empty());
    EXPECT_EQ(Windows().persian, window_);
}

}  // namespace
}  // namespace orv
