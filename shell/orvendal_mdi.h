// The main window: a menu bar over a multiple-document area that holds every child window.
#pragma once

#include <QMainWindow>
#include <array>
#include <vector>

#include "foundation/location.h"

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
    // Places a child window in the multiple-document area and returns its frame.
    QMdiSubWindow* AddChild(QWidget* child);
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
    // The Window-menu item "&User-Defined Locales" (SetUserLoc), added when the menu lacks it.
    QAction* UserLocalesItem();
    // Shows the User dialog; when it is shown, lets it offer to save unsaved edits first and
    // hides it unless that answer was Cancel.
    void SetUserLoc_Click();
    // The Locale-menu caption of user locale Index: the locale's name as typed.
    void SetUserLocCaption(int index, const std::string& name);

    // --- Preferences, start-up and shut-down, stepping (shell/startup.cpp, shell/key_stepping.cpp) ---
    // Raises SuspendUpdates for the start-up and adds the Step items and the Quit submenu.
    void MDIForm_Load();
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
    bool programEnded_ = false;
};

}  // namespace orv
