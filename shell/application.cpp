#include "shell/application.h"

#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace orv {

WindowRegistry& Windows() {
    static WindowRegistry registry;
    return registry;
}

Application::Application() = default;

Application::~Application() {
    Windows() = WindowRegistry{};
}

void Application::Start() {
    mdi_ = std::make_unique<OrvendalMDI>();
    Windows().mdi = mdi_.get();
    auto* timeAstro = new TimeAstro(mdi_.get());
    Windows().timeAstro = timeAstro;
    mdi_->show();
    timeAstro->showChild();
}

}  // namespace orv
