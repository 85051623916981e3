// What a new user sees on a first start: every shown window at least partly visible inside the
// main window's area, frames that fit their content from one day to the next, and windows placed
// by a user kept where they were placed.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <map>
#include <string>

#include "foundation/preferences_store.h"
#include "shell/calendar_window.h"
#include "shell/monthly.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

// The Window-menu items of the windows a first start leaves closed.
constexpr const char* kClosedAtStart[] = {"JulianCal", "PersianCal", "OrientCal"};

// The Next-menu jumps of the step test, each within two years: lunar phases, crescents, the Sun,
// and the calendars
// own events.
constexpr int kJumps[] = {2, 5, 24, 25, 31, 32, 34, 36, 37, 16, 17, 13, 21, 26, 27, 4, 6, 3, 7, 28};

std::string NameOf(const QMdiSubWindow* frame) {
    return frame->widget() ? frame->widget()->objectName().toStdString() : std::string("?");
}

class ScreenLayoutTest : public testing::StartedUiTest {
protected:
    // The main window in its normal state at Width x Height pixels, as on a screen of that size.
    void SizeMainWindow(int width, int height) {
        mdi_->setWindowState(Qt::WindowNoState);
        mdi_->resize(width, height);
        QApplication::processEvents();
    }
    QRect Room() const { return mdi_->area()->viewport()->rect(); }
    std::vector<QMdiSubWindow*> Shown() const {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* f : mdi_->area()->subWindowList(QMdiArea::StackingOrder))
            if (f->isVisible()) shown.push_back(f);
        return shown;
    }
    // Every shown window's title bar has its full height and a quarter of its width inside the area.
    void ExpectEveryTitleBarReachable(const std::string& where) {
        const std::vector<QMdiSubWindow*> stack = Shown();
        ASSERT_GE(stack.size(), 7u) << where;
        for (const QMdiSubWindow* f : stack) {
            const QRect title(f->pos(), QSize(f->width(), f->widget()->geometry().top()));
            const QRect inside = title & Room();
            EXPECT_TRUE(inside.height() == title.height() && 4 * inside.width() >= title.width())
                << where << ": " << NameOf(f) << " at " << f->x() << "," << f->y() << " " << f->width() << "x"
                << f->height();
        }
    }
};

TEST_F(ScreenLayoutTest, FirstStartShowsEveryWindowOnSmallAndLargeScreens) {
    StartOn(2026, 12, 16);
    for (const QSize screen : {QSize(1280, 800), QSize(1400, 1000), QSize(1280, 800)}) {
        SizeMainWindow(screen.width(), screen.height());
        ExpectEveryTitleBarReachable(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    }
    // The windows opened later from the Window menu have their title bars in reach as well.
    SizeMainWindow(1400, 1000);
    for (const char* item : kClosedAtStart) {
        mdi_->findChild<QAction*>(item)->trigger();
        QApplication::processEvents();
    }
    ExpectEveryTitleBarReachable("opened at 1400x1000");
}

// The default places put the Gregorian window below the month grid and the Hebrew window below
// the events list: on a large screen no window lies under another.
TEST_F(ScreenLayoutTest, WindowsShownAtFirstStartDoNotOverlapOnALargeScreen) {
    StartOn(2026, 12, 16);
    SizeMainWindow(1400, 1000);
    const std::vector<QMdiSubWindow*> shown = Shown();
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << NameOf(shown[i]) << " and " << NameOf(shown[j]);
}

// A user's stored placements are kept as stored, even one under another window; the User dialog,
// created after the others, takes its stored place too. On a screen too low for the events list's
// title bar at its place it stands as near as keeps the title bar in reach, and back at its place
// once the area holds it again.
class StoredLayoutTest : public ScreenLayoutTest {
protected:
    void BeforeStart() override {
        auto& store = platform_->settings["Orvendal"];
        const auto place = [&store](const char* section, int topPixels, int leftPixels, const char* chk) {
            store[section]["Top"] = std::to_string(topPixels * 15);
            store[section]["Left"] = std::to_string(leftPixels * 15);
            store[section]["Chk"] = chk;
        };
        place("Events", 600, 10, "True");
        place("Gregorian", 0, 0, "True");  // under the time panel
        place("User", 100, 200, "True");
    }
};

TEST_F(StoredLayoutTest, StoredPlacementsAreKept) {
    StartOn(2026, 12, 16);
    for (const QSize screen : {QSize(1400, 1000), QSize(1280, 800), QSize(1400, 1000)}) {
        SizeMainWindow(screen.width(), screen.height());
        const auto frameOf = [](const char* name) {
            auto* window = FindWidget<QWidget>(name);
            return window ? window->parentWidget() : nullptr;
        };
        const std::string where = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        EXPECT_EQ(frameOf("Gregorian")->pos(), QPoint(0, 0)) << where;
        EXPECT_EQ(frameOf("User")->pos(), QPoint(200, 100)) << where;
        const QWidget* events = frameOf("Events");
        const int title = FindWidget<QWidget>("Events")->geometry().top();
        if (600 + title <= Room().height()) {
            EXPECT_EQ(events->pos(), QPoint(10, 600)) << where;
        } else {
            EXPECT_EQ(events->pos(), QPoint(10, Room().height() - title)) << where;
        }
    }
}

// Tiled, every calendar window open, on a small and a large screen: day steps and jumps keep each
// title bar in reach, and no frame's width strays from its width after the first step by more
// than one text column.
TEST_F(ScreenLayoutTest, FramesFitTheirContentFromDayToDay) {
    StartOn(2026, 12, 16);
    for (const char* item : kClosedAtStart) mdi_->findChild<QAction*>(item)->trigger();
    auto* nextUp = FindWidget<QPushButton>("NextUp");
    ASSERT_NE(nextUp, nullptr);
    for (const QSize screen : {QSize(1280, 800), QSize(1400, 1000)}) {
        const std::string where = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + ", ";
        SizeMainWindow(screen.width(), screen.height());
        mdi_->area()->tileSubWindows();
        nextUp->click();
        std::map<std::string, int> firstWidth;
        for (QMdiSubWindow* f : Shown()) firstWidth[NameOf(f)] = f->width();
        const auto check = [&](const std::string& after) {
            QApplication::processEvents();
            ExpectEveryTitleBarReachable(where + after);
            for (QMdiSubWindow* f : Shown()) {
                auto* window = dynamic_cast<CalendarWindow*>(f->widget());
                if (!window) continue;
                const int column = window->fontMetrics().averageCharWidth();
                EXPECT_LE(std::abs(f->width() - firstWidth[NameOf(f)]), column)
                    << where << after << ": " << NameOf(f) << " " << f->width() << " after one step "
                    << firstWidth[NameOf(f)];
            }
        };
        for (int i = 0; i < 50; ++i) {
            nextUp->click();
            check("day step " + std::to_string(i + 2));
        }
        for (int j : kJumps) {
            mdi_->NextItem(j)->trigger();
            check("jump " + std::to_string(j));
        }
    }
}

// A frame also gives up width that its content no longer needs, and shows its whole title.
TEST_F(ScreenLayoutTest, FramesShowTheirWholeTitle) {
    StartOn(2026, 12, 16);
    SizeMainWindow(1400, 1000);
    for (const char* item : kClosedAtStart) mdi_->findChild<QAction*>(item)->trigger();
    QApplication::processEvents();
    for (QMdiSubWindow* f : Shown()) {
        if (!dynamic_cast<CalendarWindow*>(f->widget())) continue;
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        // The title and the three buttons of the title bar.
        const int title = QFontMetrics(bold).horizontalAdvance(f->windowTitle());
        EXPECT_GE(f->width(), title + 3 * f->style()->pixelMetric(QStyle::PM_TitleBarHeight)) << NameOf(f);
    }
}

// The width the style gives a drop-down list that shows the longest of its entries.
int NeededWidth(const QComboBox* list) {
    int longest = 0;
    for (int e = 0; e < list->count(); ++e)
        longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(e)));
    QStyleOptionComboBox option;
    option.initFrom(list);
    return list->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(longest, list->fontMetrics().height()), list)
        .width();
}

// Every drop-down list of every window is wide enough for its longest entry, also once the
// windows have retitled their entries (the Symmetry rule, the oriental variant).
TEST_F(ScreenLayoutTest, EveryDropDownShowsItsLongestEntry) {
    StartOn(2026, 12, 16);
    SizeMainWindow(1400, 1000);
    for (const char* item : kClosedAtStart) mdi_->findChild<QAction*>(item)->trigger();
    auto* variants = FindWidget<QComboBox>("CalChoice");
    ASSERT_NE(variants, nullptr);
    for (int variant = 0; variant < variants->count(); ++variant) {
        variants->setCurrentIndex(variant);
        QApplication::processEvents();
        for (QMdiSubWindow* f : Shown())
            for (const QComboBox* list : f->widget()->findChildren<QComboBox*>())
                if (list->isVisible()) {
                    EXPECT_GE(list->width(), NeededWidth(list))
                        << variants->currentText().toStdString() << ": " << NameOf(f) << "."
                        << list->objectName().toStdString() << " \"" << list->currentText().toStdString() << "\"";
                }
    }
}

// Relative luminance of a colour, 0 (black) to 1 (white).
double Luminance(const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); }

// Whether a text box's text stands out from its background.
bool Readable(const QWidget* box) {
    const QPalette p = box->palette();
    return std::abs(Luminance(p.color(QPalette::Base)) - Luminance(p.color(QPalette::Text))) >= 0.3;
}

// Every view of the month grid, in both layouts: the weekday names and the lists' entries show
// whole, and the cells and the year box are readable in the view's default colours.
TEST_F(ScreenLayoutTest, MonthGridShowsEveryViewWholeAndReadable) {
    StartOn(2026, 12, 16);
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    ASSERT_NE(grid, nullptr);
    for (const bool across : {false, true}) {
        if (grid->isAcross() != across) grid->layoutButton()->click();
        for (int view = 0; view < Monthly::EntryCount; ++view) {
            grid->calendars()->setCurrentIndex(view);
            QApplication::processEvents();
            const std::string where = (across ? "across, " : "down, ") + grid->calendars()->currentText().toStdString();
            for (int i = 0; i < 7; ++i) {
                const QLabel* name = grid->weekday(i);
                EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()))
                    << where << ": \"" << name->text().toStdString() << "\"";
                if (!across) {
                    EXPECT_LT(name->geometry().right(), grid->day(0)->x()) << where << ": " << i;
                }
            }
            for (const QComboBox* list : {grid->calendars(), grid->monthNames()})
                EXPECT_GE(list->width(), NeededWidth(list)) << where << ": " << list->objectName().toStdString();
            EXPECT_TRUE(Readable(grid->thisYear())) << where;
            int highlighted = 0;
            for (int i = 0; i < 42; ++i) {
                if (grid->isBlank(i)) continue;
                EXPECT_TRUE(Readable(grid->day(i))) << where << ": cell " << i;
                // Its text fits in bold inside the highlight's frame (2 pixels of text margin).
                const QLineEdit* cell = grid->day(i);
                QFont bold = cell->font();
                bold.setBold(true);
                const int frame = cell->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, cell);
                EXPECT_GE(cell->width(), QFontMetrics(bold).horizontalAdvance(cell->text()) + 2 * (frame + 2))
                    << where << ": cell " << i << " \"" << cell->text().toStdString() << "\"";
                highlighted += grid->isHighlighted(i) ? 1 : 0;
            }
            EXPECT_EQ(highlighted, 1) << where;
            // The grid lies inside its frame.
            const QWidget* frame = grid->parentWidget();
            EXPECT_LE(grid->day(41)->geometry().right(), grid->width()) << where;
            EXPECT_GE(frame->width(), grid->width()) << where;
        }
    }
}

// At every step but days the six step buttons show "<<<" "<<" "-" "+" ">>" ">>>": each shows its
// caption whole, with the style's margin on both sides.
TEST_F(ScreenLayoutTest, StepButtonsShowTheirCaptionsWithMargins) {
    StartOn(2026, 12, 16);
    for (int step = 1; step <= 6; ++step) {
        mdi_->StepMenu_Click(step);
        int shown = 0;
        for (const char* name : {"JumpToPast", "NextDown", "DayDown", "DayUp", "NextUp", "JumpToFuture"}) {
            auto* b = FindWidget<QPushButton>(name);
            ASSERT_NE(b, nullptr);
            if (b->isHidden()) continue;
            ++shown;
            const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                               2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + margin)
                << "step " << step << ": " << name << " \"" << b->text().toStdString() << "\" " << b->width();
        }
        EXPECT_EQ(shown, step == 1 ? 4 : 6) << "step " << step;
    }
    // The buttons do not overlap one another or the step label.
    auto* row = FindWidget<QWidget>("StepControls");
    ASSERT_NE(row, nullptr);
    std::vector<QRect> taken;
    for (QWidget* w : row->findChildren<QWidget*>())
        if (!w->isHidden()) taken.push_back(w->geometry());
    for (size_t i = 0; i < taken.size(); ++i)
        for (size_t j = i + 1; j < taken.size(); ++j) EXPECT_FALSE(taken[i].intersects(taken[j]));
}

}  // namespace
}  // namespace orv
