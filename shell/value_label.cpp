/*
 * Turns stored colour numbers into Qt colours and shows values in labels painted with those
 * colours. A negative number names a platform system colour through its low byte, and any other
 * number is split into red, green and blue. Each label keeps its background and text colours in
 * its palette and repaints whenever either is set. A left click runs the label's click action, or
 * copies its text if it has none. A right click picks the text colour and a double click picks the
 * background, through the nearest enclosing panel when there is one.
 */
#include "shell/value_label.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/state.h"
#include "platform/platform.h"

namespace orv {
namespace {

std::string S(const QString& s) { return s.toStdString(); }

struct SystemColorRole {
    int index;
    QPalette::ColorRole role;
};

// The platform's system colour indices and the palette roles they name.
constexpr SystemColorRole kSystemColors[] = {
    {1, QPalette::Window},        {4, QPalette::Window},      {5, QPalette::Base},
    {8, QPalette::Text},          {9, QPalette::WindowText},  {13, QPalette::Highlight},
    {14, QPalette::HighlightedText}, {15, QPalette::Button},  {16, QPalette::Dark},
    {17, QPalette::PlaceholderText}, {18, QPalette::ButtonText}, {20, QPalette::Light},
    {23, QPalette::ToolTipText},  {24, QPalette::ToolTipBase},
};

}  // namespace

// A negative value looks up its low byte in the table: low byte 8 gives the palette's Text colour,
// and a byte not in the table falls back to Window.
QColor ToQColor(int32_t color) {
    if (color < 0) {
        const int index = color & 0xFF;
        for (const auto& s : kSystemColors)
            if (s.index == index) return QPalette().color(s.role);
        return QPalette().color(QPalette::Window);
    }
    const Rgb rgb = SplitColor(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

ValueLabel::ValueLabel(const QString& objectName, QWidget* parent) : QLabel(parent) {
    setObjectName(objectName);
    // Without auto-fill the Window colour set in ApplyColors would not be painted behind the text.
    setAutoFillBackground(true);
    ApplyColors();
}

ValueLabel::~ValueLabel() {
    // The colour undo never points at a label that is gone.
    if (LastColorObject == this) LastColorObject = nullptr;
}

std::string ValueLabel::Caption() const { return S(text()); }
std::string ValueLabel::Tag() const { return S(tag_); }
std::string ValueLabel::ToolTip() const { return S(toolTip()); }
std::string ValueLabel::Name() const { return S(objectName()); }

void ValueLabel::SetBackColor(int32_t color) {
    back_ = color;
    ApplyColors();
}

void ValueLabel::SetForeColor(int32_t color) {
    fore_ = color;
    ApplyColors();
}

void ValueLabel::ApplyColors() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(back_));
    pal.setColor(QPalette::WindowText, ToQColor(fore_));
    setPalette(pal);
}

PanelColors* ValueLabel::Panel() const {
    // Walks up the parent chain, so the nearest enclosing panel wins over any outer one.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* panel = dynamic_cast<PanelColors*>(w)) return panel;
    return nullptr;
}

void ValueLabel::Pick(bool background) {
    // The window's pick spreads the colour over its other labels; a label on its own picks alone.
    if (PanelColors* panel = Panel()) {
        if (background)
            panel->PickBackgroundColor();
        else
            panel->PickForegroundColor();
    } else {
        PickColor(*this, background);
    }
}

void ValueLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A click action, when set, replaces the text copy entirely.
        if (onClick)
            onClick();
        else
            CopyLabelText(*this);
    } else if (event->button() == Qt::RightButton && picksColors) {
        Pick(false);
    }
    event->accept();
}

void ValueLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt still sends the release events around a double click, so the left-click action runs too.
    if (event->button() == Qt::LeftButton && picksColors) Pick(true);
    event->accept();
}

// Only the Active and Inactive groups change, so disabled widgets keep their own colour.
void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

void SelectAllText(QLineEdit* box) {
    if (box) box->setSelection(0, static_cast<int>(box->text().size()));
}

void CopyFormCaption(QWidget* frm, const QString& suffix) {
    if (!frm) return;
    orv::CopyFormCaption(S(frm->windowTitle()), S(frm->property("tag").toString()), S(frm->objectName()), S(suffix));
}

}  // namespace orv
