// The main window: a menu bar over a multiple-document area that holds every child window.
#pragma once

#include <QMainWindow>

class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QAction;

namespace orv {

class OrvendalMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit OrvendalMDI(QWidget* parent = nullptr);

    QMdiArea* area() const { return area_; }
    // Places a child window in the multiple-document area and returns its frame.
    QMdiSubWindow* AddChild(QWidget* child);
    QMenu* menu(const QString& objectName) const;

    // Colour items: enabled (true) or disabled (false) as the active child window allows.
    void ColorPicking(bool state);
    // The active child window's colour picks; a beep when it has none.
    void PickBackColor_Click();
    void PickForeColor_Click();
    void UndoLastColorChange_Click();
    // A click on the empty background of the document area empties the clipboard.
    void MDIForm_Click();
    void RemoveColorHooks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddColorItems();
    void PickActive(bool background);
    QMdiArea* area_;
    QAction* pickBackColor_ = nullptr;
    QAction* pickForeColor_ = nullptr;
    QAction* undoLastColorChange_ = nullptr;
};

}  // namespace orv
