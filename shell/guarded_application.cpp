#include "shell/guarded_application.h"

#include <QAbstractButton>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProxyStyle>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <map>
#include <string>

#include "platform/platform.h"
#include "shell/fonts.h"
#include "shell/guarded_slot.h"

namespace orv {

namespace {

// The platform's style, with each standard icon made once. Every window frame asks for the same
// few icons for its title bar and its system menu, and the style would read each one from its
// image files every time.
class KeptIconsStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (option) return QProxyStyle::standardIcon(icon, option, widget);
        auto kept = icons_.find(icon);
        if (kept == icons_.end()) kept = icons_.emplace(icon, QProxyStyle::standardIcon(icon, option, widget)).first;
        return kept->second;
    }

private:
    mutable std::map<StandardPixmap, QIcon> icons_;
};

// Where a key the window system aimed at Receiver goes instead, or nullptr where it goes there.
// Keys typed in the instant a dialog is answered are aimed at the dialog, now hidden: the window
// system read them before it took the focus away. They belong to the window the dialog stood
// over, in their order, as though typed a moment later; a window a modal dialog still blocks gets
// none of them.
QWindow* KeyRedirect(QObject* receiver, const QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !event->spontaneous() || !receiver->isWindowType())
        return nullptr;
    const auto* aimedAt = static_cast<QWindow*>(receiver);
    if (aimedAt->isVisible()) return nullptr;
    QWidget* gone = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == aimedAt) gone = top;
    QWidget* below = gone && gone->parentWidget() ? gone->parentWidget()->window() : nullptr;
    if (!below || !below->isVisible() || !below->windowHandle()) return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != below) return nullptr;
    return below->windowHandle();
}

// A message box answered by a button's letter: the button is clicked at once, and the box goes.
// Qt would first show the button pressed for a tenth of a second, and the keys the user typed on
// in that tenth would reach the box and be lost.
bool AnsweredByLetter(QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(receiver)->window());
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!box || !box->isVisible() || (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    for (QAbstractButton* button : box->buttons()) {
        const QKeySequence letter = button->shortcut();
        if (!letter.isEmpty() && letter[0].key() == key->key() && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    UseProgramFonts();
    setStyle(new KeptIconsStyle);
}

void ReportUnexpectedError(const std::exception* error) {
    const std::string text =
        error ? std::string("An unexpected error occurred:\n") + error->what() : std::string("An unexpected error occurred.");
    platform().MessageBox({"Orvendal", text, MsgIcon::Critical, MsgButtons::OK, std::nullopt});
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        if (QWindow* instead = KeyRedirect(receiver, event)) return QApplication::notify(instead, event);
        if (AnsweredByLetter(receiver, event)) return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportUnexpectedError(&e);
    } catch (...) {
        ReportUnexpectedError(nullptr);
    }
    return false;
}

}  // namespace orv
