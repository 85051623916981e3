#include "shell/guarded_application.h"

#include <exception>
#include <string>

#include "platform/platform.h"
#include "shell/fonts.h"

namespace orv {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) { UseProgramFonts(); }

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        platform().MessageBox({"Orvendal", std::string("An unexpected error occurred:\n") + e.what(),
                               MsgIcon::Critical, MsgButtons::OK, std::nullopt});
    } catch (...) {
        platform().MessageBox({"Orvendal", "An unexpected error occurred.", MsgIcon::Critical, MsgButtons::OK,
                               std::nullopt});
    }
    return false;
}

}  // namespace orv
