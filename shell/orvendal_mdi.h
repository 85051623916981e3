// The main window: a menu bar over a multiple-document area that holds every child window.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/location.h"
#include "foundation/state.h"

class QKeyEvent;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QAction;

namespace orv {

class FramePlacement;

class OrvendalMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit OrvendalMDI(QWidget* parent = nullptr);
    ~OrvendalMDI() override;

    QMdiArea* area() const { return area_; }
    // Places a child window in the multiple-document area and returns its frame; a window the
    // preference loader has already placed takes that place.
    QMdiSubWindow* AddChild(QWidget* child);

    // Where the child windows' frames stand (shell/frame_placement.h).
    FramePlacement& placement() const { return *placement_; }
    QMenu* menu(const QString& objectName) const;

    // Colour items: enabled (true) or disabled (false) as the active child window allows.
    void ColorPicking(bool state);
    // The active child window's colour picks; a beep when it has none.
    void PickBackColor_Click();
    void PickForeColor_Click();
    void UndoLastColorChange_Click();
    // A click on the empty background of the document area empties the clipboard.
    void MDIForm_Click();
    void RemoveColorHooks();

    // The Locale menu. Form_Initialize of the time panel builds the built-in locales and adjusts
    // three items with this.
    void InitializeLocaleItems();
    // A built-in Locale-menu item by its name ("SetGreenwich"); nullptr when there is none.
    QAction* LocaleItem(const QString& name) const;
    QAction* UserLocItem(int index) const;
    // Runs the handler of a built-in Locale-menu item by its name (SetGreenwich_Click and so on).
    bool ClickLocaleItem(const QString& name);
    void SetGreenwich_Click();
    void UserLoc_Click(int index);
    // Makes NewLoc current through the item Mnu: reports the move, adjusts the time panel and the
    // check marks, and refreshes.
    void SwitchLocale(QAction* mnu, const Location& newLoc);
    void MapServer_Click(int index);
    void MapLocale_Click();

    // ---- User-defined locales dialog (shell/user_locales.cpp) ----
    // SetUserLoc_Click (declared with the Window toggles) is there too: it lets the dialog offer
    // to save unsaved edits before it hides.
    // The Locale-menu caption of user locale Index: the locale's name as typed.
    void SetUserLocCaption(int index, const std::string& name);
    // The dialog's frame at no less than its full size (the Copy caption grows with the current
    // locale's name), as far as the document area holds it.
    void FitUserFrame();

    // ---- Reports menu ----
    // Builds the Reports menu tree. Items whose report is not part of the program yet stay
    // disabled until that report connects its handler (ReportItem gives the item).
    void AddReportsMenu();
    QAction* ReportItem(const QString& name) const;
    // Connects a report item to the code that writes the report and makes it available: enabled
    // at once, or, for an item of a ShowHide...Stuff group, while its window is shown.
    QAction* ConnectReport(const QString& name, std::function<void()> handler);
    void AstroMonth_Click();
    void AstroYearShort_Click();
    void AstroYearLong_Click();

    // ---- Navigation and option menus: Window toggles, jumps, Previous and Next, step, saved
    // moment, quit, options, links and the About box. ----
    // The action of a menu item by its object name; nullptr when there is none.
    QAction* Item(const QString& objectName) const;
    bool WindowItemChecked(const char* name) const;
    // Runs the toggle of a Window-menu item by its object name ("GregCal" runs GregCal_Click).
    void ClickWindowItem(const char* name);
    // Flips the item's check mark, shows or hides the window with it, returns the new state.
    bool ToggleWindow(QAction* mnu, QWidget* frm);
    // Grows a shown calendar window's frame to what its filled controls ask for.
    void FitFrame(QWidget* window);
    void ShowEvents_Click();
    void SetUserLoc_Click();
    void GregCal_Click();
    void CalendarMonth_Click();
    void HebrewCal_Click();
    void JulianCal_Click();
    void SymCal_Click();
    void LunarWindow_Click();
    void OrientCal_Click();
    void PersianCal_Click();
    void ShowHideSymStuff(bool show);
    void ShowHideJulianStuff(bool show);
    void ShowHideHebrewStuff(bool show);
    void ShowHideOrientStuff(bool show);
    void ShowHidePersianStuff(bool show);
    // A calendar window's Previous/Next jump, named by the items' caption without its '&'
    // ("Orthodox Easter"): Jump moves CurrentMoment by one event backward (Dir -1) or forward (+1)
    // and does not refresh. The items become available as ConnectReport's do.
    void SetWindowJump(std::string_view item, std::function<void(int16_t dir)> jump);
    // The index both menus give the item of that caption (without its '&'); a caption no item has
    // is a fault of the program and throws std::logic_error.
    static int JumpItemIndex(std::string_view item);
    // Start-up, once the windows exist: the Window-menu item of a window the program does not have
    // is disabled, and every menu group follows the check mark of its window.
    void ApplyWindowAvailability();

    void MenuJumpToToday_Click();
    void MenuJumpToNow_Click();
    void FixedDayEpoch_Click();
    void LunationAtEpoch_Click();
    void ArbitraryLunation_Click();
    void JumpBy_Click();
    void PrevMenu_Click(int index);
    void NextMenu_Click(int index);
    void JumpAgain_Click();
    void JumpToSaved_Click();
    void SaveThisMoment_Click();
    QAction* PrevItem(int index) const { return prevMenu_.at(index); }
    QAction* NextItem(int index) const { return nextMenu_.at(index); }

    void StepBySolarYear_Click();
    void StepByOrbitalYear_Click();
    void SetYearStepMode(bool solarYear);
    void AlwaysToday_Click();
    void UniformEaster_Click();
    void HideShowEasterMenu(bool show);

    void SetFixedDayNumberingOption(int32_t option);
    void SetLunationOption(int32_t option);
    void SetCandles(int32_t minutes);
    void SetTempHourFormat(int32_t format);
    void SetMoladTimeFormat(int32_t format);
    void SetCEyear(int16_t year);
    void ToggleUseZeb();
    void MidLeapNonLeap_Click();
    void MidNonLeapLeap_Click();
    void LP180_Click();
    void LP360_Click();
    void JYRF_Click();
    void OSY_Click();
    void RevertYerm52_Click();

    void OpenLink(const std::string& address);
    void SurfHome_Click();
    void SymHome_Click();
    void SurfLocales_Click();
    void SurfCCME_Click();
    void SurfTimeZones_Click();
    void HebHome_Click();
    void SeasonLengths_Click();
    void LeapRulesInfo_Click();
    void LunarCycleLength_Click();
    void MenuAbout_Click();
    void ShowAbout(bool full);
    // The preference loader's last step: the options of these menus and the month grid's layout
    // and view, from the kept preference values.
    void ApplyOptionPreferences();
    // --- Preferences, start-up and shut-down, stepping (shell/startup.cpp, shell/key_stepping.cpp) ---
    // Raises SuspendUpdates for the start-up and adds the Step items and the Quit submenu.
    void MDIForm_Load();
    // Lowers the start-up's raise of SuspendUpdates (Form_Load's step before the first refresh;
    // Application::Start also ends it, whatever start-up did).
    void EndLoading();
    void AddStepItems();
    QAction* StepMenuItem(int index) const;
    void StepMenu_Click(int index);
    void AddQuitItems();
    void SavePreferences_Click();
    void MenuExit_Click();
    void QuitWithoutSavePrefs_Click();
    void ResetPrefsAndQuit_Click();
    void ResetColorsAndQuit_Click();
    // Ends the program at once: no further handlers, the equinox file closed.
    void EndProgram();
    bool programEnded() const { return programEnded_; }
    // The commands that write the preferences or end the program. Asked for while the start is
    // under way (from MDIForm_Load to the end of the start, where it pumps events and shows boxes
    // before it has applied the stored preferences), each waits for the start's end: saved then,
    // the preferences are those the start applied, and a quit then ends a program that has its
    // windows, never one whose loop would run on without them.
    enum class StartHeldCommand {
        SavePreferences,
        MenuExit,
        QuitWithoutSavePrefs,
        ResetPrefsAndQuit,
        ResetColorsAndQuit
    };
    // Whether Command is to wait for the start's end; it is kept for then. Saves asked for again
    // are done once; once a quit is kept, nothing asked after it is, as the quit ends the program
    // at once.
    bool HeldForStart(StartHeldCommand command);
    // The start's end: runs what it kept, in the order asked for; whether that ended the program.
    bool EndStartHold();
    // A start that stopped short: what it kept is dropped, and the commands act at once from now on.
    void DropStartHold();

    // Whether a key that a box would take for itself (select all, undo, end of line) is an enabled
    // menu shortcut instead: then the menu item runs, from whichever box of whichever window.
    bool MenuShortcutWins(const QKeyEvent* event) const;

    // The main window's normal rectangle (without its window frame) as the start chooses it, often
    // before the window system has framed the window, with a frame guessed from the style. Until the
    // window stands elsewhere, it is brought wholly onto the screen with the frame the window system
    // draws once it has drawn one (the first restore from maximised).
    void SetChosenGeometry(const QRect& client);
    // That rectangle while it is still to be brought onto the screen; empty once it has been.
    QRect ChosenGeometry() const { return chosen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void AddColorItems();
    void AddLocaleItems();
    std::vector<QAction*> builtInLocaleItems_;
    std::array<QAction*, 31> userLocItems_{};
    std::array<QAction*, 8> mapServerItems_{};
    void PickActive(bool background);
    QMdiArea* area_;
    QAction* pickBackColor_ = nullptr;
    QAction* pickForeColor_ = nullptr;
    QAction* undoLastColorChange_ = nullptr;

    // Navigation and option menus.
    void AddWindowItems();
    void AddJumpItems();
    void AddMomentItems();
    void AddOptionItems();
    void AddLinkItems();
    QAction* AddItem(QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                     const char* shortcut = nullptr, bool checkable = false);
    QWidget* WindowOf(const char* item) const;
    void RunWindowUpdate(const char* item);
    void ToggleCalendar(const char* item, void (OrvendalMDI::*showHide)(bool));
    void RunJump(int index, int dir);
    void SetAgainCaptions();
    void SetGroupEnabled(const char* windowItem, bool show);
    // Menu items and menus by object name, and each window's menu group, are found in the tree
    // once and kept while they live: toggles and refreshes ask for them again and again.
    mutable QHash<QString, QPointer<QAction>> items_;
    mutable QHash<QString, QPointer<QMenu>> menus_;
    std::map<std::string, std::vector<QPointer<QAction>>> groupEntries_;
    std::array<std::function<void(int16_t)>, 39> windowJumps_{};
    std::array<QAction*, 39> prevMenu_{};
    std::array<QAction*, 39> nextMenu_{};
    std::array<QAction*, 13> epochItems_{};
    std::array<QAction*, 7> lunationItems_{};
    bool programEnded_ = false;
    // A Quit runs once: asked for again while one is under way (the Quit key typed as its
    // "Preferences Not Saved" box is answered, handed on to this window before the box's call has
    // returned) it is that same Quit, not a second save with a second word of the same failure.
    bool quitUnderWay_ = false;
    bool QuitUnderWay() const { return quitUnderWay_ || programEnded_; }
    bool startHolds_ = false;
    std::vector<StartHeldCommand> startHeld_;
    std::optional<SuspendedUpdates> loading_;

    FramePlacement* placement_;
    // The normal rectangle the start chose (SetChosenGeometry), while the window stands there.
    QRect chosen_;
    void KeepChosenOnScreen();
};

// Closes the window of Frame: through Mdi's placement, which every close goes through where there is
// a main window; with none, the frame is only hidden.
void CloseFrame(OrvendalMDI* mdi, QMdiSubWindow* frame);

}  // namespace orv
