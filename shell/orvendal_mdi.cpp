#include "shell/orvendal_mdi.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/label_ref.h"
#include "foundation/shell_hooks.h"
#include "platform/platform.h"
#include "shell/frame_placement.h"
#include "shell/guarded_slot.h"
#include "shell/window_registry.h"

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

// The program's menu shortcuts work from every box of every window: a box asked whether it takes
// a key for itself (Qt's shortcut override) is not asked when the key is a menu shortcut. Watches
// the whole application, since boxes come and go with their windows; dialogs of their own, with
// no menu, keep their keys.
class MenuShortcutsFirst : public QObject {
public:
    explicit MenuShortcutsFirst(OrvendalMDI* mdi) : QObject(mdi), mdi_(mdi) {
        setObjectName("MenuShortcutsFirst");
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* box = qobject_cast<const QWidget*>(watched);
        if (!box || box->window() != mdi_ || !mdi_->MenuShortcutWins(static_cast<QKeyEvent*>(event))) return false;
        event->ignore();
        return true;
    }

private:
    OrvendalMDI* mdi_;
};

}  // namespace

OrvendalMDI::OrvendalMDI(QWidget* parent)
    : QMainWindow(parent), area_(new QMdiArea(this)), placement_(new FramePlacement(area_, this)) {
    setObjectName("OrvendalMDI");
    setWindowTitle("Orvendal");
    area_->setObjectName("MDIArea");
    setCentralWidget(area_);
    for (const auto& m : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(m.objectName);
    }
    resize(1024, 720);
    AddColorItems();
    AddLocaleItems();
    AddReportsMenu();
    AddWindowItems();
    AddJumpItems();
    AddStepItems();
    AddMomentItems();
    AddOptionItems();
    AddLinkItems();
    new MenuShortcutsFirst(this);
}

bool OrvendalMDI::MenuShortcutWins(const QKeyEvent* event) const {
    if (event->key() == Qt::Key_unknown) return false;
    const QKeySequence pressed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    for (const QAction* a : findChildren<QAction*>())
        if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(pressed)) return true;
    return false;
}

// The child windows are taken down after the main window's own part: the placement lets them go
// first.
OrvendalMDI::~OrvendalMDI() { placement_->Detach(); }

void OrvendalMDI::AddColorItems() {
    QMenu* window = menu("WindowMenu");
    window->addSeparator();
    pickBackColor_ = window->addAction("Change Background Color", this, [this] { PickBackColor_Click(); });
    pickBackColor_->setObjectName("PickBackColor");
    pickForeColor_ = window->addAction("Change Foreground Color", this, [this] { PickForeColor_Click(); });
    pickForeColor_->setObjectName("PickForeColor");
    undoLastColorChange_ =
        menu("UndoMenu")->addAction("Undo Last &Color Change", this, [this] { UndoLastColorChange_Click(); });
    undoLastColorChange_->setObjectName("UndoLastColorChange");
    undoLastColorChange_->setShortcut(QKeySequence("Ctrl+Z"));
    undoLastColorChange_->setEnabled(false);
    Hooks().colorUndoAvailable = [this] { undoLastColorChange_->setEnabled(true); };

    // Windows with colour operations enable the colour items when they become active, the
    // others disable them.
    connect(area_, &QMdiArea::subWindowActivated, this, Guarded([this](QMdiSubWindow* sub) {
        if (sub && sub->widget()) ColorPicking(dynamic_cast<PanelColors*>(sub->widget()) != nullptr);
    }));
    area_->viewport()->installEventFilter(this);
}

void OrvendalMDI::RemoveColorHooks() { Hooks().colorUndoAvailable = nullptr; }

void OrvendalMDI::ColorPicking(bool state) {
    pickBackColor_->setEnabled(state);
    pickForeColor_->setEnabled(state);
}

void OrvendalMDI::PickActive(bool background) {
    QMdiSubWindow* sub = area_->activeSubWindow();
    auto* panel = sub ? dynamic_cast<PanelColors*>(sub->widget()) : nullptr;
    if (!panel) {
        platform().Beep();
        return;
    }
    if (background)
        panel->PickBackgroundColor();
    else
        panel->PickForegroundColor();
}

void OrvendalMDI::PickBackColor_Click() { PickActive(true); }
void OrvendalMDI::PickForeColor_Click() { PickActive(false); }
void OrvendalMDI::UndoLastColorChange_Click() { UndoLastColorChange(); }

void OrvendalMDI::MDIForm_Click() {
    CopyToClipboard("");
    CallHook(Hooks().takeFocus);
}

void OrvendalMDI::SetChosenGeometry(const QRect& client) {
    chosen_ = client;
    setGeometry(client);
}

bool OrvendalMDI::event(QEvent* event) {
    // The window system frames the window, or restores it from maximised to the normal rectangle,
    // only after the start: once it has, the frame it drew is known.
    const QEvent::Type type = event->type();
    if (!chosen_.isNull() && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange))
        QTimer::singleShot(0, this, Guarded([this] { KeepChosenOnScreen(); }));
    return QMainWindow::event(event);
}

void OrvendalMDI::KeepChosenOnScreen() {
    if (chosen_.isNull() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // Normal elsewhere: the user's place (or the window system's, on the way to the chosen one).
    if (geometry() != chosen_) return;
    const QRect onScreen = OnTheScreen(*this, chosen_);
    // Brought onto the screen with the frame the window system drew, the chosen rectangle has
    // done its work: from then on the window stands where the user puts it, and its moves are
    // no longer followed.
    chosen_ = frameGeometry() != geometry() ? QRect() : onScreen;
    if (onScreen != geometry()) setGeometry(onScreen);
}

bool OrvendalMDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        MDIForm_Click();
    return QMainWindow::eventFilter(watched, event);
}

namespace {

// A frame's own Close answers Ctrl+F4 only: Ctrl+W belongs to the Window menu's item (hidden, so
// the key does nothing), never to a close of whichever frame is active, which for the time panel
// would end the program.
void LeaveCtrlWToTheWindowMenu(QMdiSubWindow* frame) {
    QMenu* menu = frame ? frame->systemMenu() : nullptr;
    if (!menu) return;
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    for (QAction* item : menu->actions()) {
        QList<QKeySequence> keys = item->shortcuts();
        if (keys.removeAll(ctrlW) > 0) item->setShortcuts(keys);
    }
}

}  // namespace

QMdiSubWindow* OrvendalMDI::AddChild(QWidget* child) {
    // The frame takes the window's title once it holds the window: taking in a titled window, a
    // frame lays its title bar out again and again, measuring the title each time.
    const QString title = child->windowTitle();
    child->setWindowTitle({});
    QMdiSubWindow* sub = area_->addSubWindow(child);
    child->setWindowTitle(title);
    sub->setObjectName(child->objectName() + "Frame");
    LeaveCtrlWToTheWindowMenu(sub);
    placement_->Adopt(sub);
    return sub;
}

QMenu* OrvendalMDI::menu(const QString& objectName) const {
    if (const auto kept = menus_.constFind(objectName); kept != menus_.constEnd() && *kept && (*kept)->objectName() == objectName)
        return *kept;
    QMenu* found = menuBar()->findChild<QMenu*>(objectName);
    if (found) menus_.insert(objectName, found);
    return found;
}

void CloseFrame(OrvendalMDI* mdi, QMdiSubWindow* frame) {
    if (!frame) return;
    if (mdi)
        mdi->placement().Close(frame);
    else
        frame->hide();
}

}  // namespace orv
