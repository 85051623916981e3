/*
 * Runs the whole program with the Qt platform installed while the Application runs, then removes
 * it and returns the run's exit code.
 */
#include "app/orvendal_main.h"

#include "platform/qt/qt_platform.h"
#include "shell/application.h"
#include "shell/guarded_application.h"

namespace orv {

int RunOrvendal(int& argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Orvendal");
    QtPlatform qtPlatform;
    SetPlatform(&qtPlatform);
    int rc = 0;
    {
        // Scoped so the Application is destroyed while the platform is still set.
        Application orvendal;
        rc = orvendal.Run();
    }
    SetPlatform(nullptr);
    return rc;
}

}  // namespace orv
