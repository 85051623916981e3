#include "shell/orvendal_mdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace orv {
namespace {

struct MenuCaption {
    const char* objectName;
    const char* caption;
};

// The menu bar, left to right.
constexpr MenuCaption kMenus[] = {
    {"FileMenu", "&File"},       {"UndoMenu", "&Undo"},         {"LocaleMenu", "&Locale"},
    {"StepMenu", "&Step"},       {"PreviousMenu", "&Previous"}, {"NextMenu", "&Next"},
    {"ReportsMenu", "&Reports"}, {"OptionsMenu", "&Options"},   {"WindowMenu", "&Window"},
    {"LinksMenu", "Lin&ks"},
};

}  // namespace

OrvendalMDI::OrvendalMDI(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
    setObjectName("OrvendalMDI");
    setWindowTitle("Orvendal");
    area_->setObjectName("MDIArea");
    setCentralWidget(area_);
    for (const auto& m : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(m.objectName);
    }
    resize(1024, 720);
}

QMdiSubWindow* OrvendalMDI::AddChild(QWidget* child) {
    QMdiSubWindow* sub = area_->addSubWindow(child);
    sub->setObjectName(child->objectName() + "Frame");
    return sub;
}

QMenu* OrvendalMDI::menu(const QString& objectName) const {
    return menuBar()->findChild<QMenu*>(objectName);
}

}  // namespace orv
