/*
 * Tests the events window, a three-column table of calendar, date and event that Events::Add fills
 * in the colours of a given label. SetUp writes a saved layout with the events, Gregorian, Hebrew
 * and lunar windows closed, then starts the application and closes Symmetry, so the list starts
 * with only its blank row. The tests cover the window's creation, adds while updates are
 * suspended, merged cells, copying a clicked row, hiding, the minimum size, label clicks routed to
 * a panel, a label's own colour pick with undo, and the mapping of system colours.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableWidget>

#include "foundation/events_model.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/events.h"
#include "shell/orvendal_mdi.h"
#include "shell/twips.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

// Packs red in the low byte: RgbOf(255, 255, 0) is 65535 and RgbOf(0, 0, 128) is 8388608. This is
// the layout the label colour setters and ToQColor take.
constexpr int32_t RgbOf(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// A display window with colour operations whose picks are counted.
class SamplePanel : public QWidget, public PanelColors {
public:
    SamplePanel() : date(new ValueLabel("SampleDate", this)) {}
    void PickBackgroundColor() override { ++backPicks; }
    void PickForegroundColor() override { ++forePicks; }
    // SetColor does nothing, so only the two counters record which pick a click reached.
    void SetColor(int32_t, bool) override {}
    ValueLabel* date;
    int backPicks = 0, forePicks = 0;
};

// Sends the event synchronously at a point two pixels inside the widget, with the same button as
// the one held. The global position is mapped from the local one so both agree.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(2, 2);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

class EventsWindowTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A saved layout with the events window closed: start-up leaves it hidden.
        platform_->settings["Orvendal"]["Events"] = {{"Top", "0"}, {"Left", "0"}, {"Chk", "False"}};
        // The Gregorian, Hebrew and lunar windows closed too, so that no holiday or Moon row fills the list.
        platform_->settings["Orvendal"]["Gregorian"] = {{"Top", "0"}, {"Left", "0"}, {"Chk", "False"}};
        platform_->settings["Orvendal"]["Hebrew"] = {{"Top", "0"}, {"Left", "0"}, {"Chk", "False"}};
        platform_->settings["Orvendal"]["Lunar"] = {{"Top", "0"}, {"Left", "0"}, {"Chk", "False"}};
        app_.Start();
        // The Symmetry window, which start-up always shows, closed as well.
        if (Windows().mdi->WindowItemChecked("SymCal")) Windows().mdi->SymCal_Click();
        events_ = Windows().events;
        ASSERT_NE(events_, nullptr);
        grid_ = events_->grid();
        // label_ is never shown; it only lends its yellow and navy to every added row, and the row
        // tests check cells against these two values.
        label_.SetBackColor(RgbOf(255, 255, 0));
        label_.SetForeColor(RgbOf(0, 0, 128));
    }
    Application app_;
    Events* events_ = nullptr;
    QTableWidget* grid_ = nullptr;
    ValueLabel label_{"HebrewDate"};
};

TEST_F(EventsWindowTest, CreatedHiddenAsAChildOfTheMainWindow) {
    auto* frame = qobject_cast<QMdiSubWindow*>(events_->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Windows().mdi->area()->subWindowList().contains(frame));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(events_->windowTitle(), "Events and Holidays");
    EXPECT_EQ(grid_->objectName(), "EventsGrid");
    EXPECT_EQ(grid_->horizontalHeaderItem(0)->text(), "Calendar ");
    EXPECT_EQ(grid_->horizontalHeaderItem(1)->text(), "Date and/or Time");
    EXPECT_EQ(grid_->horizontalHeaderItem(2)->text(), "Event");
    EXPECT_EQ(grid_->rowCount(), 1);  // the blank row under the header
}

TEST_F(EventsWindowTest, SuspendedAddsOnlyExtendTheRunningText) {
    // While updates are suspended, Add only extends the running text, joining entries with a comma
    // and a space. It leaves both the grid and the shared events list untouched.
    SuspendUpdates = 1;
    std::string soFar;
    for (const char* e : {"A", "B", "C"}) events_->Add("Gregorian", "1 Jan", soFar, e, label_);
    EXPECT_EQ(soFar, "A, B, C");
    EXPECT_EQ(grid_->rowCount(), 1);
    EXPECT_EQ(EventsList().Count(), 0);
}

TEST_F(EventsWindowTest, RowsShowTextsColoursAndMergedCells) {
    std::string soFar;
    events_->Add("Hebrew", "15 Nisan", soFar, "Passover", label_);
    events_->Add("Hebrew", "15 Nisan", soFar, "Omer tonight", label_);
    events_->Add("Hebrew", "16 Nisan", soFar, "Omer 1", label_);
    ASSERT_EQ(grid_->rowCount(), 3);
    // Calendar cells carry a trailing space, as the first header does.
    EXPECT_EQ(grid_->item(0, 0)->text(), "Hebrew ");
    EXPECT_EQ(grid_->item(1, 2)->text(), "Omer tonight");
    EXPECT_EQ(grid_->item(2, 1)->text(), "16 Nisan");
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid_->item(2, c)->background().color(), QColor(255, 255, 0));
        EXPECT_EQ(grid_->item(2, c)->foreground().color(), QColor(0, 0, 128));
    }
    // The Hebrew cell spans all three rows, the date cell spans only the two 15 Nisan rows, and
    // the first row's event cell stays single.
    EXPECT_EQ(grid_->rowSpan(0, 0), 3);
    EXPECT_EQ(grid_->rowSpan(0, 1), 2);
    EXPECT_EQ(grid_->rowSpan(2, 1), 1);
    EXPECT_EQ(grid_->rowSpan(0, 2), 1);

    // Clear leaves one blank row with no item and resets the spans, so the next Add fills row 0
    // again instead of appending a row.
    events_->Clear();
    EXPECT_EQ(grid_->rowCount(), 1);
    EXPECT_EQ(grid_->item(0, 0), nullptr);
    EXPECT_EQ(grid_->rowSpan(0, 0), 1);
    events_->Add("Julian", "Ides", soFar, "Ides of March", label_);
    EXPECT_EQ(grid_->item(0, 2)->text(), "Ides of March");
}

TEST_F(EventsWindowTest, ClickCopiesTheRowOrBeepsOnAnEmptyList) {
    // On the empty list a click beeps once and leaves the clipboard empty.
    emit grid_->cellClicked(0, 0);
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(platform_->clipboard, "");

    std::string soFar;
    events_->Add("Lunar", "12:03", soFar, "Full Moon", label_);
    events_->Add("Gregorian", "1 May 2024", soFar, "May Day", label_);
    // Both the current cell and the signal point at row 1, so the May Day row is copied whichever
    // one the handler reads. The copy holds the date, the calendar in brackets and the event,
    // ending in CR LF.
    grid_->setCurrentCell(1, 2);
    emit grid_->cellClicked(1, 2);
    EXPECT_EQ(platform_->clipboard, "1 May 2024 (Gregorian) = May Day\r\n");
    EXPECT_EQ(platform_->beeps, 1);
}

TEST_F(EventsWindowTest, CloseBoxHidesAndTheListKeepsFilling) {
    auto* frame = qobject_cast<QMdiSubWindow*>(events_->parentWidget());
    frame->show();
    EXPECT_TRUE(events_->isVisible());
    // Closing the frame only hides it: the registry still holds the same window, and Add still
    // writes rows into it.
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Windows().events, events_);
    std::string soFar;
    events_->Add("Lunar", "d", soFar, "New Moon", label_);
    EXPECT_EQ(grid_->rowCount(), 1);
    EXPECT_EQ(grid_->item(0, 2)->text(), "New Moon");
}

TEST_F(EventsWindowTest, WindowDoesNotShrinkBelowItsMinimum) {
    EXPECT_EQ(events_->minimumWidth(), TwipsToPixels(7605));
    EXPECT_EQ(events_->minimumHeight(), TwipsToPixels(1500));
    // A resize below the minimum is clamped to it in both directions.
    events_->resize(TwipsToPixels(5000), TwipsToPixels(1000));
    EXPECT_EQ(events_->width(), TwipsToPixels(7605));
    EXPECT_EQ(events_->height(), TwipsToPixels(1500));
}

TEST_F(EventsWindowTest, ValueLabelClicksCopyAndPickThroughTheWindow) {
    SamplePanel panel;
    panel.date->setText(" 15 Nisan 5784 ");
    panel.date->setTag("Hebrew Date");
    // A left release copies the tag and the trimmed text. A double click and a right release reach
    // the parent panel's background and foreground picks, one each.
    SendMouse(panel.date, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(platform_->clipboard, "Hebrew Date: 15 Nisan 5784\r\n");
    SendMouse(panel.date, QEvent::MouseButtonDblClick, Qt::LeftButton);
    SendMouse(panel.date, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(panel.backPicks, 1);
    EXPECT_EQ(panel.forePicks, 1);
    EXPECT_EQ(panel.date->Panel(), &panel);
}

TEST_F(EventsWindowTest, ALabelOnItsOwnPicksItselfAndEnablesTheUndo) {
    QAction* undo = Windows().mdi->findChild<QAction*>("UndoLastColorChange");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    // The first pick gets no colour back, so nothing changes and undo stays disabled. The second
    // answer is applied and enables undo.
    platform_->colorAnswers = {std::nullopt, RgbOf(10, 20, 30)};
    SendMouse(&label_, QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_FALSE(undo->isEnabled());
    SendMouse(&label_, QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(label_.BackColor(), RgbOf(10, 20, 30));
    EXPECT_EQ(label_.palette().color(QPalette::Window), QColor(10, 20, 30));
    // Undo restores the colour the label had before the pick, the yellow set in SetUp.
    undo->trigger();
    EXPECT_EQ(label_.BackColor(), RgbOf(255, 255, 0));
}

TEST_F(EventsWindowTest, ColourItemsBeepWhenTheActiveWindowHasNoColours) {
    auto* frame = qobject_cast<QMdiSubWindow*>(events_->parentWidget());
    frame->show();
    // With the events window active the colour items are disabled. Calling their handlers directly
    // still beeps once each and requests no save-as.
    Windows().mdi->area()->setActiveSubWindow(frame);
    EXPECT_FALSE(Windows().mdi->findChild<QAction*>("PickBackColor")->isEnabled());
    Windows().mdi->PickBackColor_Click();
    Windows().mdi->PickForeColor_Click();
    EXPECT_EQ(platform_->beeps, 2);
    EXPECT_TRUE(platform_->saveAsRequests.empty());
}

TEST(SystemColourTest, SystemColoursTakeTheirPaletteRoles) {
    // The two system-colour constants map to roles of the default palette instead of being
    // unpacked as RGB; any other value is unpacked red-low.
    EXPECT_EQ(ToQColor(kSystemWindowBackground), QPalette().color(QPalette::Base));
    EXPECT_EQ(ToQColor(kSystemButtonFace), QPalette().color(QPalette::Button));
    EXPECT_EQ(ToQColor(RgbOf(1, 2, 3)), QColor(1, 2, 3));
}

}  // namespace
}  // namespace orv
