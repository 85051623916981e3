// The frame every calendar window stands on: a child of the main window's document area that
// hides when its close box is clicked (through its Window-menu item, so the menus and the events
// list follow), hands its key presses to the time panel, enables the colour items when it becomes
// active, and takes part in the refresh pass, the colour scheme and the preferences.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "foundation/label_ref.h"
#include "shell/window_registry.h"

class QLineEdit;

namespace orv {

class OrvendalMDI;
class ValueLabel;

class CalendarWindow : public QWidget, public RefreshedWindow, public PanelColors {
    Q_OBJECT
public:
    // Name: the class and object name the window is registered under; caption: its title.
    CalendarWindow(OrvendalMDI* mdi, const char* name, const char* caption);
    ~CalendarWindow() override;

    // The window's own preference keys: LoadPrefs runs at the end of the preference loader and
    // reads the checked values with KeptValue; SavePrefs runs before the writer saves and hands the
    // live values to KeepValue.
    virtual void LoadPrefs() {}
    virtual void SavePrefs() {}
    // The information box of a double-click on the window's background.
    virtual void InfoBox() {}
    // The window's height as designed (pixels), with the parts it shows only on demand shown (the
    // Hebrew window's dawn-to-dusk bars, hidden until a refresh wants them); none where that is
    // the height it has. The default places and the events list's first height are computed from
    // the windows as designed.
    virtual std::optional<int> DesignedHeight() const { return std::nullopt; }

    // The colour items pick the colours of the window's colour sample (see SetColorSample) and,
    // unless HasSetColor is false, spread them over the window with SetColor.
    void PickBackgroundColor() override { PickSampleColor(true); }
    void PickForegroundColor() override { PickSampleColor(false); }
    // A window whose picks change only its sample keeps this SetColor, which does nothing.
    void SetColor(int32_t, bool) override {}

    // The Window-menu item that shows and hides the window; empty when it has none.
    QString menuItem() const { return menuItem_; }

protected:
    // The label whose colours the colour items pick: the window's date label.
    void SetColorSample(ValueLabel* label) { colorSample_ = label; }
    // A value label: a click copies its value with its description (its tooltip), a double-click
    // and the right mouse button pick the window's colours.
    ValueLabel* AddValueLabel(const char* name, const char* toolTip);
    // The text box that takes the focus when the window is activated; it passes the focus on to
    // the time panel's day-number box.
    QLineEdit* AddFocusSink();
    // Keeps a label or a check box at least as wide as the widest of Texts (in bold too when
    // Bold), so that the window keeps its width from one day to the next; a wider text still
    // widens it.
    static void ReserveWidth(QWidget* control, const std::vector<std::string>& texts, bool bold = false);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    OrvendalMDI* mdi_;

private:
    void PickSampleColor(bool background);

    QString menuItem_;
    ValueLabel* colorSample_ = nullptr;
    RefreshedWindow* WindowRegistry::*slot_ = nullptr;
    QLineEdit* dummy_ = nullptr;
};

}  // namespace orv
