#include "foundation/colors.h"

#include <algorithm>

#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/platform.h"

namespace orv {

Rgb SplitColor(int32_t color) {
    const auto bits = static_cast<uint32_t>(color);
    return Rgb{static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
               static_cast<int>((bits >> 16) & 0xFF)};
}

int32_t JoinColor(Rgb rgb) { return rgb.red + 256 * rgb.green + 65536 * rgb.blue; }

int32_t SaturateColor(int32_t color, int16_t amount) {
    const Rgb in = SplitColor(color);
    // Each test reads the components as they came in, so two equal smallest ones both darken.
    auto shade = [&](int c, int a, int b) { return (c <= a && c <= b) ? std::max(c - amount, 0) : c; };
    return JoinColor(Rgb{shade(in.red, in.green, in.blue), shade(in.green, in.red, in.blue),
                         shade(in.blue, in.red, in.green)});
}

namespace {

// After a pick or an undo: the month grid copies the date-label colours again, then the refresh.
void RedrawAfterColorChange() {
    CallHook(Hooks().monthlyCalendarsClick);
    CallHook(Hooks().updateStatus);
}

}  // namespace

void PickColor(LabelRef& lbl, bool background) {
    const int32_t old = lbl.Color(background);
    const std::optional<int32_t> chosen = platform().PickColor(old);
    if (!chosen) return;
    lbl.SetColor(background, *chosen);
    LastColorObject = &lbl;
    LastColorBackground = background;
    LastColor = old;
    CallHook(Hooks().colorUndoAvailable);
    RedrawAfterColorChange();
}

void UndoLastColorChange() {
    if (!LastColorObject) return;
    LabelRef& lbl = *LastColorObject;
    const int32_t kept = LastColor;
    LastColor = lbl.Color(LastColorBackground);
    PanelColors* panel = lbl.Panel();
    if (panel && panel->HasSetColor())
        panel->SetColor(kept, LastColorBackground);
    else
        lbl.SetColor(LastColorBackground, kept);
    RedrawAfterColorChange();
}

}  // namespace orv
