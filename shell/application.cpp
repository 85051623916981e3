#include "shell/application.h"

#include <QApplication>

#include "almanac/startup_state.h"
#include "foundation/distance.h"
#include "platform/platform.h"

#include "shell/events.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/user_locales.h"
#include "shell/window_registry.h"

namespace orv {

WindowRegistry& Windows() {
    static WindowRegistry registry;
    return registry;
}

namespace {
// The creators of the calendar windows: each makes its window and enters it in its slot.
std::map<std::string, WindowCreator> CalendarWindowCreators() {
    std::map<std::string, WindowCreator> creators;
    for (const WindowRegistration& r : CalendarWindows()) {
        creators[r.name] = [create = r.create, slot = r.slot](OrvendalMDI* mdi) {
            QWidget* window = create(mdi);
            if (slot) Windows().*slot = dynamic_cast<RefreshedWindow*>(window);
        };
    }
    return creators;
}
}  // namespace

std::map<std::string, WindowCreator>& WindowCreators() {
    static std::map<std::string, WindowCreator> creators = CalendarWindowCreators();
    return creators;
}

Application::Application() {
    // The shell's link into the start-up state: from now on every ResetSharedState, the start's
    // below included, also gives the shell's variables their start-up values.
    RegisterStateReset(&ResetShellState);
}

Application::~Application() {
    RemoveReportWindowHooks();
    if (mdi_) mdi_->RemoveColorHooks();
    Windows() = WindowRegistry{};
}

void Application::Start() {
    // The start-up state of every shared variable: the program's start and every test that starts
    // the program begin from here, and from nothing else.
    ResetSharedState();
    // From here the platform watches for the Quit key, from before the first read of the
    // preferences (which may wait for them) to the end of the start's own part: typed at a box the
    // start shows, at that wait or as such a box is answered, it is the user's quit, which the
    // start's end carries out (TimeAstro::Form_Load), and no later box of the start comes. The
    // start ends the watch itself before it runs what the user asked for; it ends here whatever
    // ended the start.
    struct QuitKeyWatched {
        QuitKeyWatched() { platform().WatchQuitKey(kQuitKey); }
        ~QuitKeyWatched() { platform().EndQuitWatch(); }
        QuitKeyWatched(const QuitKeyWatched&) = delete;
        QuitKeyWatched& operator=(const QuitKeyWatched&) = delete;
    } quitKeyWatched;
    mdi_ = std::make_unique<OrvendalMDI>();
    Windows().mdi = mdi_.get();
    // The main window reads the preferences first. The Quit key typed at the wait for them (another
    // copy of the program holds them) ends the program at once: nothing was read yet, so nothing
    // is saved, and no window is shown.
    if (platform().QuitAsked()) {
        mdi_->EndProgram();
        return;
    }
    // Start-up's raise of SuspendUpdates ends before the first refresh; should start-up stop
    // before that, it ends here all the same, so the program never stays without refreshes.
    // So does its hold on the commands that save or quit (a start that finishes ends it itself).
    struct EndLoadingOnExit {
        OrvendalMDI* mdi;
        ~EndLoadingOnExit() {
            mdi->EndLoading();
            mdi->DropStartHold();
        }
    } endLoading{mdi_.get()};
    mdi_->MDIForm_Load();
    // The time panel's first reference builds the built-in locales.
    auto* timeAstro = new TimeAstro(mdi_.get());
    Windows().timeAstro = timeAstro;
    InstallReportWindowHooks(mdi_.get());
    LoadMapServerHosts();
    // The events list is created hidden and fills whether it is shown or not.
    WindowCreators()["Events"] = [](OrvendalMDI* mdi) { Windows().events = new Events(mdi); };
    WindowCreators()["Monthly"] = [](OrvendalMDI* mdi) { CreateMonthGrid(mdi); };
    // The user-defined locales dialog, created hidden once the preferences are read.
    WindowCreators()["User"] = [](OrvendalMDI* mdi) { CreateUserDialog(mdi); };
    mdi_->show();
    timeAstro->Form_Load();
}

int Application::Run() {
    Start();
    // A program that a quit ended in its start (kept for the start's end) never enters its loop:
    // the loop would run on without a window.
    if (mdi_->programEnded()) return 0;
    return QApplication::exec();
}

}  // namespace orv
