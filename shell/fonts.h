// The program's fonts. Each window names the face its texts are set in ("MS Sans Serif", "Courier
// New", "Times New Roman", ...), and its frames, the month grid's cells, the Roman date and the
// report path are sized to the widths of those faces' letters. A machine's font configuration
// would turn such a name into whatever family happens to be installed, and the look and the size
// of every frame would then depend on the machine. So a window asks here, by the face it names,
// and gets the family the program's installation provides for it (scripts/bootstrap:
// fonts-dejavu-core, and fonts-liberation2, whose families keep those faces' widths).
#pragma once

#include <QFont>
#include <QString>

namespace orv {

// The face every widget has unless a window asks for another.
inline constexpr const char* kDefaultFace = "MS Shell Dlg";

// The installed family that stands in for Face (a face a window names); an unknown face gets the
// default family.
QString FontFamily(const QString& face);

// A font of Face's stand-in family at PointSize (the default size when PointSize is not positive).
QFont ProgramFont(const QString& face, int pointSize = -1);

// Makes the default face the application's font, so widgets that ask for nothing look the same
// on every machine.
void UseProgramFonts();

}  // namespace orv
