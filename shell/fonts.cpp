#include "shell/fonts.h"

#include <QApplication>

namespace orv {

namespace {

struct FaceFamily {
    const char* face;
    const char* family;
    // The kind of face to fall back to should the family be missing after all, rather than
    // whatever the machine prefers.
    QFont::StyleHint kind;
};

// Liberation's three families are drawn to the metrics of the classic sans-serif, serif and
// fixed-pitch faces, so texts take the widths the windows were laid out for. The dialog face is
// DejaVu Sans, the family the windows' default sizes were fitted with.
constexpr FaceFamily kFaces[] = {
    {kDefaultFace, "DejaVu Sans", QFont::SansSerif},
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"Microsoft Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"MS Serif", "Liberation Serif", QFont::Serif},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
    {"Courier New", "Liberation Mono", QFont::TypeWriter},
};

// The default size of a widget's text, in points.
constexpr int kDefaultPointSize = 9;

const FaceFamily& Lookup(const QString& face) {
    for (const FaceFamily& f : kFaces)
        if (face.compare(QLatin1String(f.face), Qt::CaseInsensitive) == 0) return f;
    return kFaces[0];
}

}  // namespace

QString FontFamily(const QString& face) { return QString::fromLatin1(Lookup(face).family); }

QFont ProgramFont(const QString& face, int pointSize) {
    const FaceFamily& f = Lookup(face);
    // Only the family and its kind are set unless a size is given, so a widget's font keeps the
    // size it inherits.
    QFont font;
    font.setFamily(QString::fromLatin1(f.family));
    font.setStyleHint(f.kind);
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

void UseProgramFonts() {
    QFont font = ProgramFont(QString::fromLatin1(kDefaultFace), kDefaultPointSize);
    QApplication::setFont(font);
}

}  // namespace orv
