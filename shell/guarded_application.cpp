#include "shell/guarded_application.h"

#include <QIcon>
#include <QProxyStyle>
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
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportUnexpectedError(&e);
    } catch (...) {
        ReportUnexpectedError(nullptr);
    }
    return false;
}

}  // namespace orv
