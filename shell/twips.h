// Window geometry is kept in twips (1/1440 inch), as the preferences store it; this is the one
// place that converts to pixels with the screen's logical DPI (15 twips a pixel at 96 DPI).
#pragma once

namespace orv {

// Logical dots per inch of the primary screen (96 without a screen).
double LogicalDpi();
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);

}  // namespace orv
