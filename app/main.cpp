#include "shell/guarded_application.h"

#include "platform/qt/qt_platform.h"
#include "shell/application.h"

int main(int argc, char** argv) {
    orv::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Orvendal");
    orv::QtPlatform qtPlatform;
    orv::SetPlatform(&qtPlatform);
    orv::Application orvendal;
    orvendal.Start();
    const int rc = QApplication::exec();
    orv::SetPlatform(nullptr);
    return rc;
}
