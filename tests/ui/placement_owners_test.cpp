// Which frame is open, on top and active with the keyboard focus, and where it stands, is the
// placement's to say: a window shown or hidden by any path takes or leaves its place; the user's
// moves, with the mouse or the keyboard, move a frame, and the program's do not.
#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <iterator>
#include <string>
#include <vector>

#include "foundation/state.h"
#include "sessions_support.h"

namespace orv {
namespace {

using testing::NameOf;
using testing::Text;

const QSize kScreen(1280, 800);

class PlacementOwnersTest : public testing::SessionsFixture {
protected:
    std::string Top() const {
        const auto shown = Shown();
        return shown.empty() ? std::string("none") : NameOf(shown.back());
    }
    std::string Active() const {
        const QMdiSubWindow* active = mdi_->area()->activeSubWindow();
        return active ? NameOf(active) : std::string("none");
    }
    // The window on top, active and holding the keyboard focus (itself or one of its controls).
    void ExpectOnTopWithTheFocus(const char* window, const std::string& when) const {
        EXPECT_EQ(Top(), window) << when << Layout();
        EXPECT_EQ(Active(), window) << when;
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && Frame(window)->isAncestorOf(focus))
            << when << ": the focus is on " << (focus ? focus->objectName().toStdString() : "nothing");
    }
};

// A window chosen from the Window menu comes on top, active, with the focus, wherever the focus
// was: on a box of the time panel, or in another calendar window.
TEST_F(PlacementOwnersTest, AWindowChosenFromTheWindowMenuComesOnTopWithTheFocus) {
    Start(kScreen);
    auto* box = testing::FindWidget<QCheckBox>("ShowDawnDusk");
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    for (const auto& [item, window] : {std::pair{"JulianCal", "Julian"}, std::pair{"PersianCal", "Persian"},
                                       std::pair{"SetUserLoc", "User"}}) {
        mdi_->Item(item)->trigger();
        QApplication::processEvents();
        ExpectOnTopWithTheFocus(window, std::string("opened from the menu: ") + item);
    }
}

// The program shows or hides a frame itself, with no menu item (as the Hebrew window hides itself
// before the Hebrew epoch and shows again after it): the placement hears of it from the frame, and
// the Quit stores the window as open on top, or as closed.
TEST_F(PlacementOwnersTest, AFrameShownOrHiddenByTheProgramOpensOrClosesItsWindow) {
    Start(kScreen);
    Frame("Gregorian")->hide();
    Frame("Julian")->show();
    QApplication::processEvents();
    EXPECT_EQ(Active(), "Julian");
    const std::string shown = std::to_string(Shown().size());
    QuitAndSave();
    auto& store = platform_->settings["Orvendal"];
    EXPECT_EQ(store["Julian"]["Stack"], shown) << "opened: on top";
    EXPECT_EQ(store["Gregorian"]["Stack"], "0") << "closed";
}

// At a start the calendar windows come back stacked as the Quit left them; the user closes the top
// one after another. Each calendar window coming on top takes the focus itself, not one of its boxes:
// Down steps the day back. So does one the user had chosen a box of before another window came over.
TEST_F(PlacementOwnersTest, ACalendarWindowComingOnTopTakesTheKeysForTheTimePanel) {
    const std::pair<Qt::Key, const char*> windows[] = {
        {Qt::Key_J, "Julian"}, {Qt::Key_O, "Chinese"}, {Qt::Key_P, "Persian"}, {Qt::Key_G, "Gregorian"},
        {Qt::Key_H, "Hebrew"}};
    Start(kScreen);
    if (Frame("Events")->isVisible()) Type(Qt::Key_E);
    for (const auto& [key, window] : windows) {
        if (Frame(window)->isVisible()) Type(key);  // closed, to open on top
        Type(key);
        ASSERT_EQ(Top(), window) << Layout();
    }
    QuitAndSave();
    Start(kScreen);
    for (size_t i = std::size(windows) - 1; i > 0; --i) {
        ASSERT_EQ(Top(), windows[i].second) << Layout();
        Type(windows[i].first);
        const char* window = windows[i - 1].second;
        ExpectOnTopWithTheFocus(window, std::string("closed over ") + window);
        EXPECT_EQ(QApplication::focusWidget(), Frame(window)->widget()) << window;
        const double before = CurrentMoment;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(CurrentMoment, before - 1) << "Down (a day back) with " << window << " on top";
    }
    // A box the user chose in the window before another came over it is not chosen again.
    for (const auto& [key, window] : windows) {
        if (!Frame(window)->isVisible()) Type(key);
        QWidget* box = nullptr;
        for (QWidget* w : Frame(window)->widget()->findChildren<QWidget*>())
            if (!box && w->isVisible() && w->focusPolicy() == Qt::StrongFocus && w->objectName() != "Dummy") box = w;
        if (!box) continue;
        box->setFocus(Qt::MouseFocusReason);
        Type(Qt::Key_E);
        Type(Qt::Key_E);
        EXPECT_EQ(QApplication::focusWidget(), Frame(window)->widget())
            << window << ": the focus is on " << QApplication::focusWidget()->objectName().toStdString();
    }
}

// Windows opened and closed by their shortcuts faster than the program turns (keys typed 0 ms
// apart, each reaching the box that has the focus as it comes): the focus is never left in a
// window the last key hid, so that the next key typed at once (Up, a day on) acts in a shown one.
TEST_F(PlacementOwnersTest, TheFocusNeverStaysInAHiddenWindow) {
    const struct {
        const char* what;
        std::vector<Qt::Key> keys;
    } cases[] = {{"Ctrl+M three times", {Qt::Key_M, Qt::Key_M, Qt::Key_M}},
                 {"Ctrl+U twice", {Qt::Key_U, Qt::Key_U}},
                 {"Ctrl+J, Ctrl+M, Ctrl+J", {Qt::Key_J, Qt::Key_M, Qt::Key_J}}};
    const auto typed = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(mdi_), key, modifiers);
    };
    for (const auto& c : cases) {
        platform_->settings.clear();
        Start(kScreen);
        for (const Qt::Key key : c.keys) typed(key, Qt::ControlModifier);
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << c.what;
        EXPECT_TRUE(focus->isVisible()) << c.what << ": the focus is on " << focus->objectName().toStdString()
                                        << ", which is hidden";
        const double before = CurrentMoment;
        typed(Qt::Key_Up, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(CurrentMoment, before + 1) << c.what << ", then Up";
        QuitAndSave();
    }
}

// The frame's keyboard move (its system menu's Move, then the arrow keys) is the user's: the frame
// stays where the keys took it when the placement next arranges the frames. A move by the program
// is not: the frame goes back to its place.
TEST_F(PlacementOwnersTest, OnlyTheUsersMovesMoveAFrame) {
    Start(kScreen);
    QMdiSubWindow* gregorian = Frame("Gregorian");
    const QPoint place = gregorian->pos();

    gregorian->move(place + QPoint(40, 30));
    QApplication::processEvents();
    EXPECT_EQ(gregorian->pos(), place) << "moved by the program";

    QAction* move = nullptr;
    for (QAction* a : gregorian->systemMenu()->actions())
        if (a->text().remove('&') == "Move") move = a;
    ASSERT_NE(move, nullptr);
    move->trigger();
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) QTest::keyClick(gregorian, Qt::Key_Right);
    QTest::keyClick(gregorian, Qt::Key_Down);
    QTest::keyClick(gregorian, Qt::Key_Return);
    QApplication::processEvents();
    const QPoint moved = gregorian->pos();
    ASSERT_GT(moved.x(), place.x()) << "the keys moved the frame";
    ASSERT_GT(moved.y(), place.y());
    Type(Qt::Key_J);  // another window opens: the frames are arranged again
    EXPECT_EQ(gregorian->pos(), moved) << Layout();
    QuitAndSave();
    Start(kScreen);
    EXPECT_EQ(Frame("Gregorian")->pos(), moved) << "the next start" << Layout();
}

}  // namespace
}  // namespace orv
