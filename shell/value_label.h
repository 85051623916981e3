// The value label every window uses: a caption with a description tag and a tooltip; a click
// copies the value with its description, a double-click picks the background colour and the
// right mouse button the text colour, through the window's colour operations. Also the small
// text-box and caption services of the windows.
#pragma once

#include <QColor>
#include <QLabel>
#include <functional>

#include "foundation/label_ref.h"

class QLineEdit;

namespace orv {

// A 32-bit colour (red + 256 * green + 65536 * blue) as Qt draws it; a value with bit 31 set
// names a system colour and takes the palette role it stands for.
QColor ToQColor(int32_t color);

// System colours of the platform's colour scheme.
inline constexpr int32_t kSystemWindowBackground = -2147483643;  // text-box background
inline constexpr int32_t kSystemWindowText = -2147483640;
inline constexpr int32_t kSystemButtonFace = -2147483633;

class ValueLabel : public QLabel, public LabelRef {
    Q_OBJECT
public:
    explicit ValueLabel(const QString& objectName, QWidget* parent = nullptr);
    ~ValueLabel() override;

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    std::string Caption() const override;
    std::string Tag() const override;
    std::string ToolTip() const override;
    std::string Name() const override;
    int32_t BackColor() const override { return back_; }
    int32_t ForeColor() const override { return fore_; }
    void SetBackColor(int32_t color) override;
    void SetForeColor(int32_t color) override;
    PanelColors* Panel() const override;

    // A click runs this instead of copying the caption, for labels whose copy text is longer or
    // more exact than what they show.
    std::function<void()> onClick;
    // False for caption labels that copy on a click but take no part in colour choice.
    bool picksColors = true;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Pick(bool background);
    void ApplyColors();
    QString tag_;
    int32_t back_ = kSystemWindowBackground;
    int32_t fore_ = kSystemWindowText;
};

// Sets a palette role for a control's enabled look only (active and inactive windows): a colour
// the user picks never paints a disabled control like a live one.
void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);

// Selects the whole text of the box.
void SelectAllText(QLineEdit* box);

// Copies the window's caption and Suffix with the window's description: its "tag" property,
// else its object name.
void CopyFormCaption(QWidget* frm, const QString& suffix);

}  // namespace orv
