#include "shell/application.h"

#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/state.h"

#include "shell/events.h"
#include "shell/orvendal_mdi.h"
#include "shell/progress.h"
#include "shell/time_astro.h"
#include "shell/user_locales.h"
#include "shell/window_registry.h"

namespace orv {

WindowRegistry& Windows() {
    static WindowRegistry registry;
    return registry;
}

Application::Application() = default;

Application::~Application() {
    RemoveReportWindowHooks();
    if (mdi_) mdi_->RemoveColorHooks();
    Windows() = WindowRegistry{};
}

void Application::Start() {
    mdi_ = std::make_unique<OrvendalMDI>();
    Windows().mdi = mdi_.get();
    auto* timeAstro = new TimeAstro(mdi_.get());
    Windows().timeAstro = timeAstro;
    // The events list is created hidden and fills whether it is shown or not.
    auto* events = new Events(mdi_.get());
    Windows().events = events;
    InstallReportWindowHooks(mdi_.get());
    // The user-defined locales dialog, hidden, after the preferences are read.
    CreateUserDialog(mdi_.get());
    mdi_->show();
    timeAstro->showChild();
    // Until the preferences exist: today at Greenwich.
    LoadMapServerHosts();
    mdi_->SetGreenwich_Click();
    CurrentMoment = FixedToday();
    timeAstro->UpdateStatus();
}

}  // namespace orv
