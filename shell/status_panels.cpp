/*
 * Builds a row of sunken, centred labels from a list of specs, and finds each label again by its
 * key with a linear scan. The constructor stores key, description and label for each panel in spec
 * order. Each accessor uses the first entry whose key matches; when no key matches it does
 * nothing, or returns an empty string or nullptr. The frame filters its own labels' events, so a
 * left-button release on a label calls panelClick with that label's key.
 */
#include "shell/status_panels.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace orv {

StatusPanels::StatusPanels(const QString& objectName, const std::vector<PanelSpec>& panels, QWidget* parent)
    : QFrame(parent) {
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (const PanelSpec& entry : panels) {
        auto* label = new QLabel(entry.text, this);
        // The label's name is the frame's name, an underscore, then the key without blanks or
        // hyphens: key "Night Span" in "DawnDusk" gives "DawnDusk_NightSpan", and "Mid-Day" gives
        // "DawnDusk_MidDay".
        label->setObjectName(objectName + "_" + QString(entry.key).remove(' ').remove('-'));
        label->setToolTip(entry.toolTip);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // Wide enough for the key, which the legend bar shows as its text.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(entry.key) + 10);
        label->installEventFilter(this);
        // Stretch 1 on every label shares any extra width equally among the panels.
        row->addWidget(label, 1);
        panels_.push_back({entry.key, entry.description, label});
    }
}

QLabel* StatusPanels::panel(const QString& key) const {
    for (const Entry& e : panels_)
        if (e.key == key) return e.label;
    return nullptr;
}

QString StatusPanels::key(int index) const {
    // An index outside 0..count()-1, negative ones included, gives an empty string.
    return index >= 0 && index < count() ? panels_[static_cast<size_t>(index)].key : QString();
}

QString StatusPanels::description(const QString& key) const {
    for (const Entry& e : panels_)
        if (e.key == key) return e.description;
    return {};
}

void StatusPanels::setText(const QString& key, const QString& text) {
    if (QLabel* p = panel(key)) p->setText(text);
}

QString StatusPanels::text(const QString& key) const {
    QLabel* p = panel(key);
    return p ? p->text() : QString();
}

void StatusPanels::setToolTip(const QString& key, const QString& toolTip) {
    if (QLabel* p = panel(key)) p->setToolTip(toolTip);
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (const Entry& e : panels_)
            if (e.label == watched) {
                if (panelClick) panelClick(e.key);
                // The release is consumed even when no panelClick is set, so a click on a panel
                // never reaches the frame.
                return true;
            }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace orv
