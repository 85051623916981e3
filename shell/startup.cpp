// Start-up and shut-down: the start-up sequence of the time panel, the ways to quit, and child
// windows that only hide when their close box is clicked.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QThread>
#include <algorithm>
#include <utility>
#include <vector>

#include "astro/equinox_file.h"
#include "foundation/day_numbering.h"
#include "foundation/preferences_store.h"
#include "foundation/report_writer_pages.h"
#include "foundation/state.h"
#include "platform/file_safety.h"
#include "platform/platform.h"
#include "shell/application.h"
#include "shell/calendar_window.h"
#include "shell/frame_placement.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/preferences.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/twips.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

const std::string kApp = kPrefsApp;

// The windows start-up loads hidden, in order.
constexpr const char* kLoadedWindows[] = {"Lunar", "Events", "Gregorian", "Symmetry", "Julian",
                                          "Hebrew", "Persian", "Chinese", "Monthly"};
// The windows shut-down unloads, in order.
constexpr const char* kUnloadedWindows[] = {"Progress", "User", "Events", "Chinese", "Persian", "Hebrew",
                                            "Julian", "Lunar", "Monthly", "Symmetry", "Gregorian"};

// The built-in locales a saved short name can bring back, in the order they are compared.
struct SavedLocaleItem {
    int slot;
    const char* item;
};
constexpr SavedLocaleItem kRestorableLocales[] = {
    {0, "SetAlexandria"}, {2, "SetBabylon"},  {6, "SetVUZIR"},        {3, "SetBeijing"},
    {4, "SetBogota"},     {5, "SetRIRE"},     {7, "SetCFSalert"},     {9, "SetFarmHill"},
    {13, "SetJerusalem"}, {14, "SetNileEuphrates"}, {8, "SetCopenhagen"}, {16, "SetLima"},
    {17, "SetLimassol"},  {18, "SetMecca"},   {19, "SetMelbourne"},   {20, "SetMontreal"},
    {27, "SetZeus"},      {28, "SetTimesSquare"}, {22, "SetParis"},   {23, "SetReykjavik"},
    {25, "SetTehran"},    {21, "SetTorontoAshgrove"}, {30, "SetUrbana"}, {31, "SetVatican"},
    {33, "SetZeroMilestone"}, {32, "SetYellowknife"},
};

// The Window-menu items and their windows, in the order start-up shows them.
struct ShownWindow {
    const char* item;
    const char* window;
};
constexpr ShownWindow kShownWindows[] = {
    {"LunarWindow", "Lunar"},   {"GregCal", "Gregorian"},    {"SymCal", "Symmetry"}, {"JulianCal", "Julian"},
    {"CalendarMonth", "Monthly"}, {"HebrewCal", "Hebrew"},   {"PersianCal", "Persian"},
    {"OrientCal", "Chinese"},   {"ShowEvents", "Events"},    {"SetUserLoc", "User"},
};

QWidget* ChildWindow(const char* name) {
    if (!Windows().mdi) return nullptr;
    for (QMdiSubWindow* frame : Windows().mdi->area()->subWindowList())
        if (QWidget* w = frame->widget(); w && w->objectName() == name) return w;
    return nullptr;
}

QMdiSubWindow* FrameOf(const char* name) {
    QWidget* w = ChildWindow(name);
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

QAction* MenuItem(const char* name) { return Windows().mdi ? Windows().mdi->Item(name) : nullptr; }

const char* MenuItemOf(const std::string& window) {
    for (const PlacedWindow& w : PlacedWindows())
        if (window == w.section) return w.menuItem;
    return nullptr;
}

bool Checked(const char* window, const char* item) {
    if (const QAction* a = MenuItem(item)) return a->isChecked();
    return KeptValue(window, "Chk", "False") == "True";
}

void SetChecked(const char* window, const char* item, bool checked) {
    if (QAction* a = MenuItem(item)) a->setChecked(checked);
    KeepValue(window, "Chk", FlagSettingText(checked));
}

// Closing the main window quits and saves; closing a child window only hides it (and unchecks
// its Window-menu item) until the program quits; the time panel's close box quits like the main
// window's, since the program cannot run without it.
class CloseGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || Quitting) return QObject::eventFilter(watched, event);
        OrvendalMDI* mdi = Windows().mdi;
        if (!mdi || mdi->programEnded()) return QObject::eventFilter(watched, event);
        if (watched == mdi) {
            mdi->MenuExit_Click();
            // A quit the start keeps for its end leaves the window open until then.
            if (!mdi->programEnded()) {
                event->ignore();
                return true;
            }
            return QObject::eventFilter(watched, event);
        }
        auto* frame = qobject_cast<QMdiSubWindow*>(watched);
        QWidget* window = frame ? frame->widget() : nullptr;
        if (!window) return QObject::eventFilter(watched, event);
        event->ignore();
        if (window == Windows().timeAstro) {
            mdi->MenuExit_Click();
            return true;
        }
        // Closing a window is unchecking its Window-menu item: the same toggle runs, with its
        // menu group and its refresh (none for the month grid).
        const char* item = MenuItemOf(window->objectName().toStdString());
        if (item && mdi->WindowItemChecked(item))
            mdi->ClickWindowItem(item);
        else
            frame->hide();
        return true;
    }
};

void GuardClose(QObject* target) {
    if (!Windows().mdi) return;
    auto* guard = Windows().mdi->findChild<CloseGuard*>("CloseGuard");
    if (!guard) {
        guard = new CloseGuard(Windows().mdi);
        guard->setObjectName("CloseGuard");
    }
    target->installEventFilter(guard);
}

void Today() {
    CurrentMoment = TodayInLocale();
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
}

// Start-up steps 4 and 5: the stored preferences, the saved locale, the moment and the windows.
void ApplyStoredPreferences(TimeAstro& panel, OrvendalMDI& mdi) {
    panel.LoadPrefs();

    // The saved locale, by its short name.
    if (SavedLocaleName.empty() && CurrentLocation.FullName.empty()) {
        mdi.SetGreenwich_Click();
    } else if (SavedLocaleName.rfind("User", 0) == 0) {
        // The user-defined locale the loader chose stays; with none chosen, the default.
        if (CurrentLocation.FullName.empty()) mdi.SetGreenwich_Click();
    } else {
        bool found = false;
        for (const SavedLocaleItem& l : kRestorableLocales) {
            if (Presets[static_cast<size_t>(l.slot)].ShortName == SavedLocaleName) {
                found = mdi.ClickLocaleItem(l.item);
                break;
            }
        }
        if (!found) mdi.SetGreenwich_Click();
    }

    if (Checked("TimeAstro", "AlwaysToday")) Today();
    if (StepSize == 1) {
        StepSize = 0;
        mdi.StepMenu_Click(1);
    }
    if (CurrentMoment == 0) {
        Today();
        SavedMoment = CurrentMoment;
        mdi.StepMenu_Click(1);
    }

    // The Symmetry window is always shown.
    SetChecked("Symmetry", "SymCal", true);
    for (const ShownWindow& w : kShownWindows)
        if (Checked(w.window, w.item))
            if (QMdiSubWindow* frame = FrameOf(w.window)) frame->show();
    if (QAction* world = MenuItem("WorldCal")) world->setVisible(false);

    panel.SetDSTinfo();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up.
// ---------------------------------------------------------------------------------------------

void OrvendalMDI::MDIForm_Load() {
    loading_.emplace();
    startHolds_ = true;
    AddStepItems();
    AddQuitItems();
    GuardClose(this);
}

void OrvendalMDI::EndLoading() { loading_.reset(); }

bool OrvendalMDI::HeldForStart(StartHeldCommand command) {
    if (!startHolds_) return false;
    const auto kept = [this](StartHeldCommand c) {
        return std::find(startHeld_.begin(), startHeld_.end(), c) != startHeld_.end();
    };
    const bool quitKept = std::any_of(startHeld_.begin(), startHeld_.end(),
                                      [](StartHeldCommand c) { return c != StartHeldCommand::SavePreferences; });
    if (!quitKept && !(command == StartHeldCommand::SavePreferences && kept(command))) startHeld_.push_back(command);
    return true;
}

bool OrvendalMDI::EndStartHold() {
    startHolds_ = false;
    const std::vector<StartHeldCommand> held = std::exchange(startHeld_, {});
    for (const StartHeldCommand command : held) {
        // Each runs as its menu item does, its unexpected errors told as a handler's are.
        Guarded([this, command] {
            switch (command) {
                case StartHeldCommand::SavePreferences: SavePreferences_Click(); break;
                case StartHeldCommand::MenuExit: MenuExit_Click(); break;
                case StartHeldCommand::QuitWithoutSavePrefs: QuitWithoutSavePrefs_Click(); break;
                case StartHeldCommand::ResetPrefsAndQuit: ResetPrefsAndQuit_Click(); break;
                case StartHeldCommand::ResetColorsAndQuit: ResetColorsAndQuit_Click(); break;
            }
        })();
        if (programEnded_) break;
    }
    return programEnded_;
}

void OrvendalMDI::DropStartHold() {
    startHolds_ = false;
    startHeld_.clear();
}

namespace {

// What start-up could not do: each step that throws is named here and start-up goes on with the
// next, so the program opens with everything that could be built.
class StartupFailures {
public:
    template <typename Step>
    void Attempt(const std::string& what, Step step) {
        try {
            step();
        } catch (const std::exception& e) {
            failures_.push_back(what + ": " + e.what());
        }
    }
    bool Any() const { return !failures_.empty(); }
    // One message that names every step that failed.
    void Tell() const {
        if (failures_.empty()) return;
        std::string text = "Orvendal could not finish starting:\n";
        for (const std::string& f : failures_) text += "\n" + f;
        text += "\n\nThe program opens with everything else. Since this start did not finish, the next start "
                "resets the saved preferences (the user-defined locales are kept).";
        MessageRequest m;
        m.title = "Start-up";
        m.text = text;
        m.icon = MsgIcon::Exclamation;
        platform().MessageBox(m);
    }

private:
    std::vector<std::string> failures_;
};

// An empty start-up marker means the last start never finished, so its preferences are suspect:
// they are erased, and the user is told why rather than finding them gone. The file that held
// them is kept aside first, and the message says where: a start that failed for another reason
// (a logout, a power cut) loses nothing the user set. An empty marker that another copy of the
// program still in its start wrote is that copy's: its start is running, not one that never
// finished, and this copy runs with the preferences as they are.
void RepairUnfinishedStart() {
    const StartCheck others = platform().BeginStart(kApp);
    if (!platform().GetSetting(kApp, "Prog", "Launch", "OK").empty()) return;
    if (others.other == OtherStart::Yes) return;
    const PrefsKeptAside kept = SetPrefsAsideAfterUnfinishedStart();
    MessageRequest m;
    m.title = "Preferences";
    if (kept.kept) {
        DeleteAllPrefs(ProgramKeys());
        m.text = "The last start of Orvendal did not finish, so the saved preferences have been reset to their "
                 "defaults (the user-defined locales are kept).";
    } else {
        m.text = "The last start of Orvendal did not finish.";
    }
    if (!kept.text.empty()) m.text += "\n\n" + kept.text;
    if (others.other == OtherStart::Unknown)
        m.text += "\n\nWhether another copy of Orvendal was starting at the same time could not be told (" +
                  others.problem + ").";
    m.icon = MsgIcon::Exclamation;
    platform().MessageBox(m);
}

// Ends the platform's watch for the Quit key; whether the user typed it while it was on.
bool QuitWatchEnds() {
    const bool typed = platform().QuitAsked();
    platform().EndQuitWatch();
    return typed;
}

// The start-up marker says that the start finished. On disk at once only while no other copy is
// in its start: should that copy not finish, its empty marker must stay for the next start to
// find. In the store it says so either way, so that no later save of this copy writes it empty.
void MarkStartFinished() {
    platform().SaveSetting(kApp, "Prog", "Launch", "OK");
    if (platform().AloneInStart(kApp)) WriteSettingsStore(Retell::No);
    platform().EndStart(kApp);
}

}  // namespace

void TimeAstro::Form_Load() {
    // This copy counts as starting until its marker is written, or until start-up ends however it ends.
    struct StartEnds {
        ~StartEnds() { platform().EndStart(kApp); }
    } startEnds;
    RepairUnfinishedStart();
    TellSettingsWarning();
    // A report set whose commit a kill stopped is made whole again: its old files or its new ones. A
    // report's file whose delete a kill cut off is put back, and the user is told where; so are the
    // hidden files left where they are, not proven the program's.
    Recovered told;
    FinishInterruptedReportSets(&told);
    if (!told.putBack.empty() || !told.hiddenLeft.empty())
        platform().MessageBox(PagesPutBackMessage(told.putBack, told.hiddenLeft));
    // The first screen is what the first refresh leaves, drawn once when it is done. Drawn as it
    // is built, each pump would paint what changed since the one before: every window as it is
    // created, filled, given its preferences and placed, over and over. A message start-up shows
    // first lets the window be drawn behind it. The drawing is done at once, not left to the next
    // pass of events: an X server's first request to draw the window came while drawing was held,
    // and the modal About box that follows would leave the window empty behind it.
    struct DrawnWhenDone {
        QWidget* window;
        ~DrawnWhenDone() { Now(); }
        void Now() {
            if (window) {
                window->setUpdatesEnabled(true);
                window->repaint();
            }
            window = nullptr;
        }
    } drawnWhenDone{mdi_};
    mdi_->setUpdatesEnabled(false);
    platform().SaveSetting(kApp, "Prog", "Launch", "");
    WriteSettingsStore(Retell::No);
    StartupFailures failures;
    failures.Attempt("the time panel", [&] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frame->adjustSize();
            FullHeight = static_cast<int16_t>(std::min(32767.0, PixelsToTwips(frame->height())));
        }
        GregorianEpoch = 1;
        SetFixedEpoch(1, 1, "rata die");

        EnableKeyPreview();
        showChild();
        GuardClose(parentWidget());
        platform().PumpEvents(Platform::Pump::Repaint);
    });

    for (const char* name : kLoadedWindows) {
        const auto it = WindowCreators().find(name);
        if (it == WindowCreators().end() || ChildWindow(name)) continue;
        failures.Attempt(std::string("the window ") + name, [&] {
            it->second(mdi_);
            if (QMdiSubWindow* frame = FrameOf(name)) {
                frame->hide();
                GuardClose(frame);
            }
        });
    }
    // Each frame was made around its window before the window's controls existed; it takes
    // what the finished window asks for before the placement defaults are computed from it.
    for (const char* name : kLoadedWindows)
        if (QMdiSubWindow* frame = FrameOf(name); frame && dynamic_cast<CalendarWindow*>(ChildWindow(name)))
            frame->resize(frame->size().expandedTo(frame->sizeHint()));

    try {
        ApplyStoredPreferences(*this, *mdi_);
    } catch (const std::exception& e) {
        // What was stored cannot be applied: the preferences take their defaults (the
        // user-defined locales stay), start-up applies those instead, and the user is told.
        DeleteAllPrefs(ProgramKeys());
        drawnWhenDone.Now();
        MessageRequest m;
        m.title = "Preferences";
        m.text = std::string("The saved preferences could not be applied (") + e.what() +
                 "), so the program starts with its default preferences.";
        m.icon = MsgIcon::Exclamation;
        platform().MessageBox(m);
        failures.Attempt("the default preferences", [&] { ApplyStoredPreferences(*this, *mdi_); });
    }
    mdi_->EndLoading();
    failures.Attempt("the first refresh", [&] { UpdateStatus(); });

    if (const auto it = WindowCreators().find("User"); it != WindowCreators().end() && !ChildWindow("User")) {
        failures.Attempt("the user-defined locales dialog", [&] {
            it->second(mdi_);
            // Its own close handler offers to save unsaved edits before it hides.
            if (QMdiSubWindow* frame = FrameOf("User")) frame->setVisible(Checked("User", "SetUserLoc"));
        });
    }

    // Items of windows the program does not have stay disabled; the menu groups of the windows that
    // start closed are disabled.
    mdi_->ApplyWindowAvailability();
    // The windows as the last session left them, stacked as they were, the top one active with the
    // keyboard focus: the keys step the day at once. On the time panel the day-number box has it;
    // a calendar window that hands its keys on to the time panel takes it itself, not one of its
    // boxes, which the user has not chosen: an arrow key would change that box.
    mdi_->placement().FocusGoesTo(objectName().toStdString(), fixedDayNum_);
    // Where the store keeps no stacking (a first start), the time panel is on top of the stacking
    // start-up made.
    if (QWidget* frame = parentWidget()) frame->raise();
    failures.Attempt("the windows' places", [&] {
        if (const QMdiSubWindow* user = Windows().user ? FrameOf("User") : nullptr; user && !user->isHidden())
            mdi_->FitUserFrame();
        // Filled, the windows give the default places their sizes now ask for.
        for (const auto& [name, place] : DefaultFramePlaces()) mdi_->placement().SetDefaultPlace(name, place);
        mdi_->placement().Start();
    });
    SetFixedDayNumberToolTip();
    mdi_->ColorPicking(true);
    // A start that could not build everything leaves the marker empty, so that the next start
    // offers the repair of an unfinished one; the user hears of it now, not only then. The first
    // screen is drawn before anything is asked of the user.
    if (failures.Any()) {
        platform().EndStart(kApp);
        drawnWhenDone.Now();
        failures.Tell();
    } else {
        MarkStartFinished();
    }
    drawnWhenDone.Now();
    // The start's own part is over: what the user asked for meanwhile is the user's, and runs
    // outside the watch for the Quit key, so that every box it shows is shown (the Quit's own
    // "Preferences Not Saved" among them).
    const bool quitTyped = QuitWatchEnds();
    // What the user asked for while the start loaded runs now, on the preferences it applied; a
    // quit among it ends the program here, with no About box to answer first.
    if (mdi_->EndStartHold()) return;
    // The Quit key typed at a box or a wait of the start (the platform showed no box after it): the
    // start ends with the Quit that saves.
    if (quitTyped) {
        if (!mdi_->programEnded()) mdi_->MenuExit_Click();
        return;
    }
    // What the user typed while the start ran has waited for it and runs now, in its order, before
    // the About box, which would take it for itself or let it go nowhere; a Quit among it ends the
    // program here, with no box to answer.
    platform().PumpEvents(Platform::Pump::Idle);
    if (mdi_->programEnded()) return;
    // The About box is the start's last box: the Quit key typed at it, at the window it blocks or
    // as it is answered is the user's quit, which ends the program with the Quit that saves once
    // the box is gone (a quit the window below took as the box went has ended the program already).
    platform().WatchQuitKey(kQuitKey);
    mdi_->ShowAbout(false);
    if (QuitWatchEnds() && !mdi_->programEnded()) mdi_->MenuExit_Click();
}

// ---------------------------------------------------------------------------------------------
// Shut-down.
// ---------------------------------------------------------------------------------------------

void TimeAstro::Form_Unload(int16_t /*cancel*/) {
    SavePrefs();
    Quitting = true;
    // The other windows go; the program ends right after, which destroys them.
    for (const char* name : kUnloadedWindows) {
        QWidget* w = name == std::string("Progress") ? nullptr : ChildWindow(name);
        if (QMdiSubWindow* frame = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) frame->hide();
    }
    if (Windows().progress) Windows().progress->hide();
}

void OrvendalMDI::AddQuitItems() {
    if (findChild<QMenu*>("QuitSubMenu")) return;
    QMenu* quit = menu("FileMenu")->addMenu("&Quit");
    quit->setObjectName("QuitSubMenu");
    const auto add = [&](const char* name, const char* caption, void (OrvendalMDI::*handler)()) {
        QAction* a = quit->addAction(caption, this, [this, handler] { (this->*handler)(); });
        a->setObjectName(name);
        return a;
    };
    add("MenuExit", "and &Save Preferences", &OrvendalMDI::MenuExit_Click)->setShortcut(QKeySequence(kQuitKey));
    add("QuitWithoutSavePrefs", "&without Saving Preferences", &OrvendalMDI::QuitWithoutSavePrefs_Click);
    QAction* reset = add("ResetPrefsAndQuit", "but &Reset All Preferences", &OrvendalMDI::ResetPrefsAndQuit_Click);
    add("ResetColorsAndQuit", "but Reset All &Colors", &OrvendalMDI::ResetColorsAndQuit_Click);
    // The messages below the shell name this item as the menus do.
    const auto shown = [](QString caption) { return caption.remove('&').toStdString(); };
    platform().SetResetAllItem(shown(menu("FileMenu")->title()) + ", " + shown(quit->title()) + ", " +
                               shown(reset->text()));
}

void OrvendalMDI::SavePreferences_Click() {
    if (HeldForStart(StartHeldCommand::SavePreferences)) return;
    if (Windows().timeAstro) Windows().timeAstro->SavePrefs();
}

void OrvendalMDI::EndProgram() {
    programEnded_ = true;
    CloseEquinoxFile();
    hide();
    // Only a running event loop has anything to end. Asked with none running, the request would
    // stand and end the next loop that starts (a dialog's) instead.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void OrvendalMDI::MenuExit_Click() {
    if (HeldForStart(StartHeldCommand::MenuExit) || QuitUnderWay()) return;
    const QScopedValueRollback underWay(quitUnderWay_, true);
    if (Windows().timeAstro) Windows().timeAstro->Form_Unload(0);
    EndProgram();
}

void OrvendalMDI::QuitWithoutSavePrefs_Click() {
    if (HeldForStart(StartHeldCommand::QuitWithoutSavePrefs)) return;
    EndProgram();
}

void OrvendalMDI::ResetPrefsAndQuit_Click() {
    if (HeldForStart(StartHeldCommand::ResetPrefsAndQuit) || QuitUnderWay()) return;
    const QScopedValueRollback underWay(quitUnderWay_, true);
    // Also the way out of a settings file that could not be read: it goes aside, the defaults take its place.
    ResetAllPreferences(ProgramKeys());
    EndProgram();
}

void OrvendalMDI::ResetColorsAndQuit_Click() {
    if (HeldForStart(StartHeldCommand::ResetColorsAndQuit) || QuitUnderWay()) return;
    const QScopedValueRollback underWay(quitUnderWay_, true);
    if (Windows().timeAstro) Windows().timeAstro->Form_Unload(0);
    // The colours the program keeps take their defaults; a line of the user's own there stays.
    for (const PrefKey& k : ColorKeys()) platform().DeleteSetting(kApp, k.section, k.key);
    WriteSettingsStore(Retell::No);  // what the save just before could not write was said
    EndProgram();
}

}  // namespace orv
