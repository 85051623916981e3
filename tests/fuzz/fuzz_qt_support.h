// What the fuzz targets that read settings through the Qt platform share besides fuzz_support.h:
// the application object the program always runs under.
#pragma once

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>

namespace orv::fuzz {

// Makes the application object, on the offscreen platform, the first time it is called. Qt's
// settings reader makes of a value "@Variant(...)" whatever type it names, a bitmap among them,
// and without the application object a bitmap ends the process. The C locale stays the one a
// target starts with, whatever the machine's.
inline void StartApplication() {
    static const QGuiApplication* const app = [] {
        static int argc = 1;
        static char name[] = "orvendal_fuzz";
        static char* argv[] = {name, nullptr};
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Never deleted: at exit Qt's own statics end before it could be.
        const auto* made = new QGuiApplication(argc, argv);
        std::setlocale(LC_ALL, "C");
        return made;
    }();
    static_cast<void>(app);
}

}  // namespace orv::fuzz
