// The time-and-Sun panel: the program's first child window, its dashboard of time and the Sun,
// the dawn-to-dusk table, and the home of the program-wide refresh.
#pragma once

#include <QWidget>
#include <string>

#include "foundation/label_ref.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;

namespace orv {

class OrvendalMDI;
class StatusPanels;
class ValueLabel;

class TimeAstro : public QWidget, public PanelColors {
    Q_OBJECT
public:
    explicit TimeAstro(OrvendalMDI* mdi);
    ~TimeAstro() override;

    // Shows the panel in the main window's document area.
    void showChild();

    // The one refresh entry of the program: clamps the moment, then runs refresh passes until
    // every request that arrived meanwhile has been served.
    void UpdateStatus();
    // Posts an astronomy row ("Astronomy", the time of Moment, EventName) to the events list.
    void AstronomyEvent(const std::string& eventName, double moment);

    void SetFixedDayNumberToolTip();
    void SetSunBelowHorizon();
    void UpdateLocaleCaption();
    void SetDSTinfo();
    void SetDSTcolour();
    void TakeFocus();

    // PanelColors, with SunLong as the sample label.
    void PickBackgroundColor() override;
    void PickForegroundColor() override;
    void SetColor(int32_t theColor, bool background) override;

    // ---- Twilight report ----
    // The twilight report of the displayed month (Year false) or year; ShortNames names the pages
    // of a web-page year report by month alone.
    void ReportTwilight(bool year, bool shortNames);

    void ClipBoardStatus_Click();
    void Form_Click();

    // Handlers, public so the menus, the preference loader and tests can run them.
    // Taken when the box loses the focus (Later: the refresh waits until the focus change is over)
    // or on Return.
    void FixedDayNum_LostFocus(bool refreshLater = false);
    void JD_MJD_Toggle_Click();
    void Orbital_RAY_Toggle_Click();
    void UseDeltaT_Click();
    // Sets the Delta T box and the time scale the moment is read in, without moving the moment:
    // a stored moment was saved in the scale the box gave it.
    void ApplyUseDeltaT(bool use);
    void ShowDawnDusk_Click();
    void UseElevation_Click();
    void AdjustDST_Click();
    void DawnDusk_PanelClick(const QString& key);
    void DawnDuskLegends_PanelClick(const QString& key);

    // Controls other parts of the program read or set.
    QLineEdit* fixedDayNum() const { return fixedDayNum_; }
    QCheckBox* useDeltaT() const { return useDeltaT_; }
    QCheckBox* useElevation() const { return useElevation_; }
    QCheckBox* adjustDST() const { return adjustDST_; }
    QCheckBox* showDawnDusk() const { return showDawnDusk_; }
    QPushButton* jdMjdToggle() const { return jdMjdToggle_; }
    QPushButton* orbitalRayToggle() const { return orbitalRayToggle_; }
    ValueLabel* sunLong() const { return sunLong_; }
    StatusPanels* dawnDusk() const { return dawnDusk_; }

    // --- Preferences, start-up and shut-down, keyboard and button stepping ---
    // The start-up sequence: preferences, locale, first refresh. The shut-down sequence saves the
    // preferences, sets Quitting and unloads the other windows; it never cancels.
    void Form_Load();
    void Form_Unload(int16_t cancel = 0);
    void LoadPrefs();
    void SavePrefs();
    // The program-wide key handler. KeyCode is the handler's own number for the key (KeyCodeOf in
    // key_stepping.cpp: 38 Up, 40 Down, 33 Page Up, 107 keypad +, ...); Shift holds 1 for Shift,
    // 2 for Ctrl, 4 for Alt. True when the key is one it acts on.
    bool Form_KeyDown(int keyCode, int shift);
    void DayUpDown(int16_t direction, double days);
    void JumpDate(double steps, bool wholeDay);
    void SetIncrement(int32_t index, double size);
    // The step label and the Jump By item name the step in force (after its caption changed).
    void ShowStepCaption();
    void NextUp_Click();
    void NextDown_Click();
    void DayUp_Click();
    void DayDown_Click();
    void JumpToFuture_Click();
    void JumpToPast_Click();
    // Turns on key preview for every control of the panel.
    void EnableKeyPreview();

    // How many refresh passes ran, and how many of them were complete (solar block and
    // dawn-to-dusk values filled): for tests of the re-entrancy protocol.
    int passCount() const { return passCount_; }
    int completePassCount() const { return completePassCount_; }
    // Called at the pump inside every pass (the place where handlers may re-enter).
    std::function<void()> onPassPump;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Moves Steps steps of StepSize days: the one step that JumpDate (with the step in force) and
    // DayUpDown (with its own size) perform.
    void Step(double stepSize, double steps, bool wholeDay);
    void BuildControls();
    // Stepping controls and key preview (shell/key_stepping.cpp).
    void BuildStepControls();
    // A key typed into one of the panel's controls; true when the filter has delivered it.
    bool PreviewKey(QObject* control, QKeyEvent* event);
    // Window placement in the preference store (shell/preferences.cpp).
    void LoadFormPlacement(const char* section, const char* menuItem, int32_t defTop, int32_t defLeft, bool defChk);
    void SaveFormPlacement(const char* section, const char* menuItem);
    // The preference loader's steps that apply values to the panel and place the windows, in the
    // loader's order (shell/preferences.cpp).
    void PlaceUpperWindows();
    void PlaceEventsHebrewAndUser();
    void LoadPanelOptions();
    void PlaceGregorianAndLunar();
    void LoadPanelCheckBoxes();
    void LoadOptionsAndLocale(int chosen);
    void PlaceOrientalWindows();
    void InstallHooks();
    void Pump();
    void RefreshPass();
    // A refresh once the work Qt is doing now is over (a focus change, a popup opening); at once
    // when no pass would run now anyway (updates held back, or a pass in progress that then runs
    // again).
    void RefreshSoon();
    bool refreshQueued_ = false;
    // The day-number box shows CurrentMoment; the text is the program's, not an entry.
    void ShowMomentInDayNumberBox();
    // Whether the box's text is the user's entry: edited since the program last filled or took it.
    bool DayNumberBoxHoldsEntry() const;
    void FillDawnDusk();
    void ShowBars(bool show);
    void SolarBlock();
    void PickAstroColor(bool background);
    bool WindowChecked(const char* item) const;
    QString ClockText(double standardMoment) const;

    OrvendalMDI* mdi_;
    QLineEdit* fixedDayNum_ = nullptr;
    QString takenDayNumberText_;  // the box's text when the program last filled or took it
    ValueLabel* fixedDayNumLabel_ = nullptr;
    ValueLabel* ut_ = nullptr;
    ValueLabel* timeOfDay_ = nullptr;
    ValueLabel* savedToFrom_ = nullptr;
    ValueLabel* savedDiffBox_ = nullptr;
    QPushButton* jdMjdToggle_ = nullptr;
    ValueLabel* jdMjd_ = nullptr;
    QPushButton* orbitalRayToggle_ = nullptr;
    ValueLabel* orbitalRayDate_ = nullptr;
    ValueLabel* sunDecLabel_ = nullptr;
    ValueLabel* sunDeclination_ = nullptr;
    ValueLabel* sunLongLabel_ = nullptr;
    ValueLabel* sunLong_ = nullptr;
    ValueLabel* eotLabel_ = nullptr;
    ValueLabel* eot_ = nullptr;
    ValueLabel* deltaTdisp_ = nullptr;
    QCheckBox* useDeltaT_ = nullptr;
    ValueLabel* clipboardLabel_ = nullptr;
    ValueLabel* clipBoardStatus_ = nullptr;
    QCheckBox* showDawnDusk_ = nullptr;
    QCheckBox* useElevation_ = nullptr;
    QCheckBox* adjustDST_ = nullptr;
    StatusPanels* dawnDusk_ = nullptr;
    StatusPanels* dawnDuskLegends_ = nullptr;

    int fullHeight_ = 0;  // pixels, with the dawn-to-dusk bars shown
    int passCount_ = 0;
    int completePassCount_ = 0;
};

// A control of another window that keeps some keys for itself (a grid moves among its cells by
// the arrows): the time panel's key handler has every key typed in it first. A key the panel acts
// on (the steps, today) ends there; any other is the control's.
void HandKeysToTimePanelFirst(QWidget* control);

}  // namespace orv
