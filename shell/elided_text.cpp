/*
 * Shows a label's text on one line, cut to its width. SetElidedText sets the label up once: it
 * saves the old tooltip and installs a resize filter that the label owns. ShowCut redoes the cut
 * from the stored full text at every resize.
 */
#include "shell/elided_text.h"

#include <QEvent>
#include <QLabel>

namespace orv {
namespace {

constexpr const char* kFullText = "orvFullText";
constexpr const char* kOwnToolTip = "orvOwnToolTip";

void ShowCut(QLabel* label) {
    const QString full = label->property(kFullText).toString();
    const QString shown = label->fontMetrics().elidedText(full, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    // An uncut text restores the tooltip saved on the first call, so a full text left over from an
    // earlier cut never stays as the tooltip.
    label->setToolTip(shown == full ? label->property(kOwnToolTip).toString() : full);
}

class CutOnResize : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* label = qobject_cast<QLabel*>(watched)) ShowCut(label);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void SetElidedText(QLabel* label, const QString& text) {
    if (!label) return;
    // The saved tooltip marks the label as set up, so a repeat call keeps the first tooltip and
    // installs no second filter.
    if (!label->property(kOwnToolTip).isValid()) {
        label->setProperty(kOwnToolTip, label->toolTip());
        QSizePolicy policy = label->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(policy);
        label->setWordWrap(false);
        label->installEventFilter(new CutOnResize(label));
    }
    label->setProperty(kFullText, text);
    ShowCut(label);
}

}  // namespace orv
