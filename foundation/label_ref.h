// What the core needs to know of a value label and of a window that takes part in the colour
// scheme. The windows implement these interfaces on their Qt widgets; core tests use small fakes.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

class PanelColors;

// A value label: its caption, its three descriptive strings and its two colours (32-bit colours,
// red + 256 * green + 65536 * blue; bit 31 set names a platform system colour).
class LabelRef {
public:
    virtual ~LabelRef() = default;
    virtual std::string Caption() const = 0;
    // The description tag; "|" means the value is copied without any description.
    virtual std::string Tag() const = 0;
    virtual std::string ToolTip() const = 0;
    // The control name (the Qt object name).
    virtual std::string Name() const = 0;
    virtual int32_t BackColor() const = 0;
    virtual int32_t ForeColor() const = 0;
    virtual void SetBackColor(int32_t color) = 0;
    virtual void SetForeColor(int32_t color) = 0;
    // The window that holds the label, when it takes part in colour choice.
    virtual PanelColors* Panel() const = 0;

    int32_t Color(bool background) const { return background ? BackColor() : ForeColor(); }
    void SetColor(bool background, int32_t color) {
        if (background)
            SetBackColor(color);
        else
            SetForeColor(color);
    }
};

// The colour operations of a display window. The main window's colour menu calls the pick
// operations of the active window, the colour undo and the preference loader call SetColor.
class PanelColors {
public:
    virtual ~PanelColors() = default;
    // Pick the background (text) colour of the window's sample label, then spread it with SetColor.
    virtual void PickBackgroundColor() = 0;
    virtual void PickForegroundColor() = 0;
    // False for a window whose picks change only its sample label (it has no SetColor).
    virtual bool HasSetColor() const { return true; }
    // Sets the background (Background true) or text colour of all the window's value labels.
    virtual void SetColor(int32_t theColor, bool background) = 0;
};

}  // namespace orv
