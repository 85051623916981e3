// A frame follows what its window shows, whether or not the user sized it: the dawn-to-dusk bars
// shown or hidden change the time panel's and the Hebrew window's frames by the bars' height, the
// month grid's frame fits the weeks of the month it shows, and a frame the user sized keeps the
// user's extra width and height over it through every such change and a restart, its content never
// cut. A frame whose content grows at the user's place stays there, whatever it covers.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <map>
#include <string>

#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "sessions_support.h"

namespace orv {
namespace {

using testing::FindWidget;
using testing::SizeText;
using testing::Text;

class ContentSizesTest : public testing::SessionsFixture {
protected:
    // The document area at Area's size, the main window restored.
    void SizeArea(QSize area) {
        const QSize chrome = mdi_->size() - mdi_->area()->viewport()->size();
        mdi_->resize(area + chrome);
        QApplication::processEvents();
    }
    QCheckBox* BarsBox() const { return Windows().timeAstro->showDawnDusk(); }
    void ClickBars() {
        BarsBox()->click();
        QApplication::processEvents();
    }
    // The user drags the frame's lower-right corner by By.
    static void DragCorner(QMdiSubWindow* frame, QPoint by) {
        testing::Drag(frame, QPoint(frame->width() - 2, frame->height() - 2), by);
    }
    // Whether the window shows its dawn-to-dusk bars whole: no part of them below the window's
    // lower edge.
    static bool BarsWhole(const QMdiSubWindow* frame) {
        const QWidget* window = frame->widget();
        const auto* bars = window->findChild<QWidget*>("DawnDusk");
        if (!bars || bars->isHidden()) return false;
        return bars->mapTo(window, QPoint(0, bars->height())).y() <= window->height();
    }
};

// The time panel and the Hebrew window, sized by the user while the bars show or while they are
// hidden (in width alone, or in both ways): every toggle changes the frame's height by the bars'
// height and keeps the user's extra width and height (a width below the content's is not kept: the
// content shows whole); a restart gives the same frame back, and the bars still size it after.
TEST_F(ContentSizesTest, TheDawnToDuskBarsSizeAFrameWhetherOrNotTheUserSizedIt) {
    struct Case {
        const char* window;
        bool sizedWhileHidden;
        QPoint by;  // the drag of the lower-right corner
    };
    for (const Case& c : {Case{"TimeAstro", false, {0, 30}}, Case{"TimeAstro", true, {40, 0}},
                          Case{"TimeAstro", true, {-20, 25}}, Case{"Hebrew", false, {40, 30}},
                          Case{"Hebrew", true, {40, 0}}, Case{"Hebrew", true, {30, 20}}}) {
        const std::string name = std::string(c.window) + (c.sizedWhileHidden ? ", sized while hidden" : ", sized shown") +
                                 " by " + std::to_string(c.by.x()) + "," + std::to_string(c.by.y());
        platform_->settings.clear();
        Start(QSize(2560, 1440));
        ASSERT_TRUE(BarsBox()->isChecked()) << name;
        QMdiSubWindow* frame = Frame(c.window);
        ASSERT_NE(frame, nullptr) << name;
        ASSERT_TRUE(frame->isVisible()) << name;
        // The bars' height, on the frame as the program sized it.
        const QSize fitted = frame->size();
        ClickBars();
        const int bars = fitted.height() - frame->height();
        ASSERT_GT(bars, 0) << name;
        EXPECT_EQ(frame->width(), fitted.width()) << name << ": hiding the bars changes the height alone";
        ClickBars();
        ASSERT_EQ(SizeText(frame->size()), SizeText(fitted)) << name;
        if (c.sizedWhileHidden) ClickBars();
        const QSize was = frame->size();
        DragCorner(frame, c.by);
        const QPoint usersPlace = frame->pos();
        ASSERT_EQ(SizeText(frame->size()), SizeText(was + QSize(c.by.x(), c.by.y()))) << name << ": the drag reached it";
        // The user's size with the bars shown, and with them hidden. A frame the user made
        // narrower than its content shows its content whole again once the content changes.
        QSize shown = c.sizedWhileHidden ? frame->size() + QSize(0, bars) : frame->size();
        shown.setWidth(std::max(shown.width(), fitted.width()));
        const QSize hidden = shown - QSize(0, bars);
        for (int toggle = 0; toggle < 3; ++toggle) {
            ClickBars();
            const bool on = BarsBox()->isChecked();
            EXPECT_EQ(SizeText(frame->size()), SizeText(on ? shown : hidden))
                << name << ", bars " << (on ? "shown" : "hidden") << " (toggle " << toggle + 1 << ")";
            if (on) {
                EXPECT_TRUE(BarsWhole(frame)) << name << ": the bars are cut off";
            }
        }
        // At Quit the bars are hidden (sized shown) or shown (sized hidden).
        const QSize atQuit = frame->size();
        const QPoint placed = frame->pos();
        QuitAndSave();
        Start(QSize(2560, 1440));
        frame = Frame(c.window);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(Text(frame->geometry()), Text(QRect(placed, atQuit))) << name << ", at the next start";
        ClickBars();
        EXPECT_EQ(SizeText(frame->size()), SizeText(BarsBox()->isChecked() ? shown : hidden))
            << name << ", the bars toggled after the next start";
        // The bars as they were when the user sized the frame: at the user's place, as the user
        // left it (over the same title bars as then), wherever the area holds it there.
        if (Room().contains(QRect(usersPlace, frame->size()))) {
            EXPECT_EQ(frame->pos(), usersPlace) << name << ", the bars toggled after the next start" << Layout();
        }
        QuitAndSave();
    }
}

// The bars hidden, the frame dragged as short as it goes, the bars shown again: the frame shows
// them whole, as tall as its content asks, at its place.
TEST_F(ContentSizesTest, BarsShownAgainAreWholeAfterTheUserShrankTheFrameWhileTheyWereHidden) {
    for (const char* window : {"Hebrew", "TimeAstro"}) {
        platform_->settings.clear();
        Start(QSize(1600, 900));
        QMdiSubWindow* frame = Frame(window);
        ASSERT_NE(frame, nullptr) << window;
        const QSize fitted = frame->size();
        ClickBars();
        ASSERT_LT(frame->height(), fitted.height()) << window;
        const QPoint place = frame->pos();
        DragCorner(frame, QPoint(0, -400));
        ASSERT_LT(frame->height(), fitted.height() - 40) << window << ": the drag reached it";
        ClickBars();
        EXPECT_EQ(SizeText(frame->size()), SizeText(fitted)) << window;
        EXPECT_TRUE(BarsWhole(frame)) << window << ": the bars are cut off";
        EXPECT_EQ(frame->pos(), place) << window;
        QuitAndSave();
    }
}

// The Hebrew window sized by the user, closed, the bars toggled while it is closed, and opened
// again: its frame has the user's size for the bars as they are now.
TEST_F(ContentSizesTest, TheBarsToggledWhileTheHebrewWindowIsClosedSizeItAsItOpens) {
    Start(QSize(2560, 1440));
    QMdiSubWindow* frame = Frame("Hebrew");
    ASSERT_NE(frame, nullptr);
    const QSize fitted = frame->size();
    ClickBars();
    const int bars = fitted.height() - frame->height();
    ClickBars();
    ASSERT_GT(bars, 0);
    DragCorner(frame, QPoint(40, 20));
    const QSize shown = frame->size();
    ASSERT_EQ(SizeText(shown), SizeText(fitted + QSize(40, 20))) << "the drag reached the frame";
    const auto toggleWindow = [this] {
        mdi_->ClickWindowItem("HebrewCal");
        QApplication::processEvents();
    };
    for (const bool on : {false, true}) {
        toggleWindow();
        ASSERT_FALSE(frame->isVisible());
        ClickBars();
        toggleWindow();
        ASSERT_TRUE(frame->isVisible());
        EXPECT_EQ(SizeText(frame->size()), SizeText(on ? shown : shown - QSize(0, bars)))
            << "opened with the bars " << (on ? "shown" : "hidden");
        if (on) {
            EXPECT_TRUE(BarsWhole(frame)) << "the bars are cut off";
        }
    }
}

// A store an earlier build wrote (the frame's size in "Width" and "Height", "Sized" set, nothing
// of what the window asked for): the frame the user sized comes back at that size, and the bars
// size it from there.
TEST_F(ContentSizesTest, AFrameSizedUnderAnEarlierBuildComesBackAtItsSize) {
    for (const char* window : {"TimeAstro", "Hebrew"}) {
        platform_->settings.clear();
        Start(QSize(2560, 1440));
        QMdiSubWindow* frame = Frame(window);
        ASSERT_NE(frame, nullptr) << window;
        const QSize fitted = frame->size();
        ClickBars();
        const int bars = fitted.height() - frame->height();
        ClickBars();
        DragCorner(frame, QPoint(50, 40));
        const QRect sized = frame->geometry();
        ASSERT_EQ(SizeText(sized.size()), SizeText(fitted + QSize(50, 40))) << window;
        QuitAndSave();
        auto& section = platform_->settings["Orvendal"][window];
        ASSERT_EQ(section["Sized"], "True") << window;
        for (const char* key : {"Content", "Place", "Stood", "Stack", "ProgramPlace"}) section.erase(key);
        Start(QSize(2560, 1440));
        frame = Frame(window);
        EXPECT_EQ(Text(frame->geometry()), Text(sized)) << window << ", stored by an earlier build";
        ClickBars();
        EXPECT_EQ(SizeText(frame->size()), SizeText(sized.size() - QSize(0, bars))) << window << ", the bars hidden";
        ClickBars();
        EXPECT_EQ(SizeText(frame->size()), SizeText(sized.size())) << window << ", the bars shown again";
        QuitAndSave();
    }
}

// The month grid's Gregorian view across: each month's frame is as tall as its weeks ask, 4, 5 and
// 6 weeks each their own height, the window showing its whole grid and nothing below it; once the
// user sized the frame, each month's frame is that month's fitted frame changed by the user's
// drag, and no week is cut off.
TEST_F(ContentSizesTest, TheMonthGridsFrameFitsTheWeeksOfEachMonth) {
    platform_->clock = {2026, 2, 10, 12, 0, 0, 0};
    Start(QSize(2560, 1440));
    auto* grid = FindWidget<Monthly>("Monthly");
    ASSERT_NE(grid, nullptr);
    QMdiSubWindow* frame = Frame("Monthly");
    ASSERT_NE(frame, nullptr);
    grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
    QApplication::processEvents();
    if (!grid->isAcross()) FindWidget<QPushButton>("Layout")->click();
    QApplication::processEvents();
    ASSERT_TRUE(grid->isAcross());
    const auto weeks = [&] {
        int n = 0;
        for (int week = 0; week < 6; ++week)
            for (int day = 0; day < 7; ++day)
                if (!grid->isBlank(week * 7 + day)) {
                    ++n;
                    break;
                }
        return n;
    };
    // February 2026 to January 2027: 4, 5 and 6 weeks.
    constexpr int kMonths = 12;
    std::map<int, int> heightOfWeeks;
    std::vector<QSize> fitted;
    for (int m = 0; m < kMonths; ++m) {
        const std::string when = "month " + std::to_string(m + 1) + ", " + std::to_string(weeks()) + " weeks";
        const auto [it, first] = heightOfWeeks.emplace(weeks(), frame->height());
        EXPECT_EQ(frame->height(), it->second) << when << ": another height for as many weeks";
        EXPECT_EQ(grid->height(), grid->sizeHint().height()) << when << ": the window shows more or less than its grid";
        fitted.push_back(frame->size());
        FindWidget<QPushButton>("NextMonth")->click();
        QApplication::processEvents();
    }
    ASSERT_EQ(heightOfWeeks.size(), 3u) << "4, 5 and 6 weeks";
    EXPECT_LT(heightOfWeeks[4], heightOfWeeks[5]);
    EXPECT_LT(heightOfWeeks[5], heightOfWeeks[6]);
    // Back to February; the user widens the frame and gives it 20 pixels more.
    for (int m = 0; m < kMonths; ++m) FindWidget<QPushButton>("PrevMonth")->click();
    QApplication::processEvents();
    ASSERT_EQ(SizeText(frame->size()), SizeText(fitted[0]));
    DragCorner(frame, QPoint(30, 20));
    ASSERT_EQ(SizeText(frame->size()), SizeText(fitted[0] + QSize(30, 20))) << "the drag reached the frame";
    for (int m = 0; m < kMonths; ++m) {
        const std::string when = "month " + std::to_string(m + 1) + ", " + std::to_string(weeks()) + " weeks";
        EXPECT_EQ(SizeText(frame->size()), SizeText(fitted[static_cast<size_t>(m)] + QSize(30, 20))) << when;
        EXPECT_GE(grid->height(), grid->sizeHint().height()) << when << ": a week is cut off";
        FindWidget<QPushButton>("NextMonth")->click();
        QApplication::processEvents();
    }
}

// The month grid at the user's place, its calendar box stepped to a calendar whose grid is a few
// pixels wider: the frame grows where it stands and stays at the user's place through the steps
// back and forth, every title bar in reach.
TEST_F(ContentSizesTest, AFrameGrownAtTheUsersPlaceStaysThere) {
    struct Case {
        QSize area;
        QPoint to;  // where the user drags the frame by its title bar, wherever the first start put it
    };
    for (const Case& c : {Case{{1024, 701}, {602, 133}}, Case{{1024, 701}, {434, 300}}, Case{{1280, 731}, {602, 133}}}) {
        const std::string name = SizeText(c.area) + " to " + std::to_string(c.to.x()) + "," + std::to_string(c.to.y());
        platform_->settings.clear();
        Start(QSize(2560, 1440));
        SizeArea(c.area);
        auto* grid = FindWidget<Monthly>("Monthly");
        QMdiSubWindow* frame = Frame("Monthly");
        ASSERT_TRUE(grid && frame) << name;
        const QPoint place = c.to;
        testing::Drag(frame, QPoint(frame->width() / 2, testing::TitleBar(frame).height() / 2), c.to - frame->pos());
        ASSERT_EQ(frame->pos(), place) << name << ": the drag reached the frame";
        grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
        QApplication::processEvents();
        int grew = 0;
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
            const QSize was = frame->size();
            grid->calendars()->setFocus();
            QTest::keyClick(grid->calendars(), key);
            QApplication::processEvents();
            const std::string when = name + ", " + grid->calendars()->currentText().toStdString();
            if (frame->width() > was.width() || frame->height() > was.height()) ++grew;
            EXPECT_EQ(frame->pos(), place) << when << " " << SizeText(was) << " -> " << SizeText(frame->size())
                                           << Layout();
            ExpectEveryTitleBarReachable(when);
        }
        EXPECT_GT(grew, 0) << name << ": no step grew the frame, the case shows nothing";
        app_.reset();
    }
}

}  // namespace
}  // namespace orv
