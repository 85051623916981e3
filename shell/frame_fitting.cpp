#include "shell/frame_fitting.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QVariant>

namespace orv {
namespace {

constexpr const char* kHeld = "orvMouseHeld";
constexpr const char* kUserSized = "orvUserSized";

}  // namespace

void WatchUserSizing(QMdiSubWindow* frame, const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            frame->setProperty(kHeld, true);
            break;
        case QEvent::MouseButtonRelease:
            frame->setProperty(kHeld, false);
            break;
        case QEvent::Resize:
            if (frame->property(kHeld).toBool()) frame->setProperty(kUserSized, true);
            break;
        default:
            break;
    }
}

bool UserSized(const QMdiSubWindow* frame) { return frame && frame->property(kUserSized).toBool(); }

}  // namespace orv
