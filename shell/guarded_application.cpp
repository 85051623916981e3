#include "shell/guarded_application.h"

#include <QIcon>
#include <QProxyStyle>
#include <exception>
#include <map>
#include <string>

#include "platform/platform.h"
#include "shell/fonts.h"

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

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        platform().MessageBox({"Orvendal", std::string("An unexpected error occurred:\n") + e.what(),
                               MsgIcon::Critical, MsgButtons::OK, std::nullopt});
    } catch (...) {
        platform().MessageBox({"Orvendal", "An unexpected error occurred.", MsgIcon::Critical, MsgButtons::OK,
                               std::nullopt});
    }
    return false;
}

}  // namespace orv
