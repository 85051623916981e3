// The program's fonts. The windows were designed with the classic desktop faces ("MS Sans Serif",
// "Courier New", "Times New Roman", ...); each machine's font configuration would resolve those names
// to whatever happens to be installed, so the look and the size of every frame would depend on the
// machine. Windows therefore ask here, by the face they were designed with, and get a family the
// program's installation provides (scripts/bootstrap: fonts-dejavu-core and fonts-liberation2).
#pragma once

#include <QFont>
#include <QString>

namespace orv {

// The face every widget has unless a window asks for another.
inline constexpr const char* kDefaultFace = "MS Shell Dlg";

// The installed family that stands in for Face (a designed-with face name); an unknown face gets
// the default family.
QString FontFamily(const QString& face);

// A font of Face's stand-in family at PointSize (the default size when PointSize is not positive).
QFont ProgramFont(const QString& face, int pointSize = -1);

// Makes the default face the application's font, so widgets that ask for nothing look the same
// on every machine.
void UseProgramFonts();

}  // namespace orv
