// The main window: a menu bar over a multiple-document area that holds every child window.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/location.h"
#include "foundation/state.h"

class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QAction;

namespace orv {

class OrvendalMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit OrvendalMDI(QWidget* parent = nullptr);

    QMdiArea* area() const { return area_; }
    // Places a child window in the multiple-document area and returns its frame; a window the
    // preference loader has already placed takes that place.
    QMdiSubWindow* AddChild(QWidget* child);

    // ---- Window placement (shell/window_places.cpp) ----
    // Where a child window's place came from: the placement rules (nothing usable was stored),
    // the store, as the place the program chose, or the store, as the place the user chose.
    enum class PlaceOrigin { Rules, Program, User };
    // The preference loader's placement of a child window (Name: its object name and preference
    // section), top-left corner in pixels of the document area.
    void SetPlacement(const std::string& name, QPoint topLeft, PlaceOrigin origin);
    // What the store says of the window's frame at the last Quit, beyond its place: its size
    // (none for the events list, whose size has keys of its own), whether the user gave it that
    // size, and its turn in the stacking order of the windows shown then (1 the bottom, 0 not
    // shown). Start-up gives the frame that size (a frame whose content needs more grows) and
    // stacks the windows it shows in that order.
    void SetStoredFrame(const std::string& name, std::optional<QSize> size, bool userSized, int stack);
    // The window's turn in the stacking order of the shown windows (1 the bottom), 0 when hidden.
    int StackTurn(const std::string& name) const;
    // Start-up's end, once every window it shows is shown and filled: the windows stand as they
    // were left at the last Quit, stacked in the same order; a window whose stored place now lies
    // outside the document area moves to the nearest place inside it that buries no title bar, as
    // does one whose content grew since and that would now bury a title bar.
    void SettleStartLayout();
    // Windows at their default places (nothing stored for them) are arranged: each keeps its
    // place if it lies inside the document area clear of the windows before it; otherwise it moves
    // to the nearest place inside the area clear of them, or, with no such room, to the place
    // inside the area where they cover one another least, a covered title bar counting far above
    // covered content. Windows are taken in the order they were shown (those shown together in
    // the loader's order), so showing a window does not rearrange those shown before it. A window
    // is arranged once while it is shown: again only when EveryWindow (the document area changed
    // its size) or when it is Opened (its window was just shown and filled), so no window the user
    // sees moves while they work; only when the window just opened would bury a title bar at the
    // best place it has may windows placed by the program move a little out of its way
    // (NudgeForTitleBars). A window whose stored place the program chose is arranged like those
    // when it is opened, not when start-up shows it; a place the user chose is never arranged.
    // With EveryWindow, every other shown window returns to its place, or, where that now lies
    // outside the area, stands at the nearest place inside it that buries no title bar.
    void ArrangeDefaultPlacements(bool everyWindow = false, const QWidget* opened = nullptr);
    // Whether the window's place is the user's: stored as the user's, or moved or resized by the
    // user in this session. Any other window stands where the placement rules, the program's
    // last session and the arrangement put it.
    bool PlacedByUser(const std::string& name) const;
    // Moves a child window's frame as the program, to its new place.
    void MoveFrame(QMdiSubWindow* frame, QPoint topLeft);
    // Keeps a child window's frame inside the document area: at its place when that lies inside,
    // else as near it as the area allows (Clear: at the nearest place that buries no title bar).
    // Its place stays what it was, so the frame returns there once the area or the frame allows.
    void KeepFrameInside(QMdiSubWindow* frame, bool clear = false);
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
    // The dialog's frame as the store left it, and at no less than its full size (the Copy
    // caption grows with the current locale's name), as far as the document area holds it.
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
    void MenuExit_Click();
    void QuitWithoutSavePrefs_Click();
    void ResetPrefsAndQuit_Click();
    void ResetColorsAndQuit_Click();
    // Ends the program at once: no further handlers, the equinox file closed.
    void EndProgram();
    bool programEnded() const { return programEnded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    std::optional<SuspendedUpdates> loading_;

    // A placement the loader gave a window: where from, where the frame belongs and where the
    // program last put it, and in what turn it was shown.
    struct Placement {
        std::string name;
        QPoint rule;  // the loader's place: by the rules or from the store
        PlaceOrigin origin = PlaceOrigin::Rules;
        bool userMoved = false;
        // Where the frame belongs; it stands elsewhere only to keep inside the area.
        QPoint home;
        std::optional<QPoint> placed;  // where the program last put the frame
        QPoint shownAt;  // its place when it was last shown: where its arrangement starts
        bool shown = false;
        bool arranged = false;  // arranged (or, at start-up, restored) since it was last shown
        bool restored = false;  // shown by start-up at its stored place: never arranged
        QSize ruleSize;         // its size when first arranged
        int shownTurn = 0;
        std::optional<QSize> storedSize;  // until the frame takes it
        std::optional<QSize> quitSize;    // the frame's size at the last Quit
        bool storedUserSized = false;
        int storedStack = 0;
    };
    QMdiSubWindow* FrameNamed(const std::string& name) const;
    Placement* PlacementOf(const QMdiSubWindow* frame);
    const Placement* PlacementOf(const QMdiSubWindow* frame) const;
    // Takes in what the user did to the frame since the program last placed it.
    void FollowUser(Placement& p, const QMdiSubWindow* frame);
    // Puts the frame at To as the program, its place (home) unchanged.
    void PutFrame(QMdiSubWindow* frame, QPoint to);
    void ApplyStoredFrame(Placement& p, QMdiSubWindow* frame);
    // KeepFrameInside for each of Frames, those whose places lie inside the area first.
    void KeepFramesInside(const std::vector<QMdiSubWindow*>& frames);
    std::vector<Placement> placements_;
    int arrangeTurn_ = 0;
    bool arranging_ = false;
    bool arrangeEveryWindow_ = false;  // an area change waits for the refreshes to resume
    bool starting_ = true;             // until start-up has shown the windows it shows
};

}  // namespace orv
