/*
 * Converts window geometry between twips and pixels with the primary screen's logical DPI.
 */
#include "shell/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace orv {

double LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // A zero or negative DPI also falls back to 96, so PixelsToTwips never divides by zero.
    return dpi > 0 ? dpi : 96.0;
}

int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0)); }

double PixelsToTwips(int pixels) { return pixels * 1440.0 / LogicalDpi(); }

}  // namespace orv
