// Colour services: the darker shade of secondary labels, the colour pick of a value label and
// its one-step undo.
#pragma once

#include <cstdint>

#include "foundation/label_ref.h"

namespace orv {

// A colour split into its red, green and blue components (bits 0-7, 8-15, 16-23).
struct Rgb {
    int red = 0, green = 0, blue = 0;
};
Rgb SplitColor(int32_t color);
int32_t JoinColor(Rgb rgb);

// The darker shade of Color: every component not larger than both others (the smallest, ties
// included) is lowered by Amount, not below 0. Bits 24-31 are ignored, so a system colour is
// read by its low three bytes.
int32_t SaturateColor(int32_t color, int16_t amount);

// The colour dialog for the label's background (Background true) or text colour. A cancelled
// dialog changes nothing. A chosen colour is set on the label and recorded for the undo; then
// the month grid takes the colours again and the program-wide refresh runs.
void PickColor(LabelRef& lbl, bool background);

// Swaps the recorded colour with the label's present one: through the window's SetColor when it
// has one, else on the label alone; then the month grid and the refresh as after a pick. Does
// nothing before the first completed pick.
void UndoLastColorChange();

}  // namespace orv
