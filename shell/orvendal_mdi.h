// The main window: a menu bar over a multiple-document area that holds every child window.
#pragma once

#include <QMainWindow>

class QMdiArea;
class QMenu;
class QMdiSubWindow;

namespace orv {

class OrvendalMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit OrvendalMDI(QWidget* parent = nullptr);

    QMdiArea* area() const { return area_; }
    // Places a child window in the multiple-document area and returns its frame.
    QMdiSubWindow* AddChild(QWidget* child);
    QMenu* menu(const QString& objectName) const;

private:
    QMdiArea* area_;
};

}  // namespace orv
