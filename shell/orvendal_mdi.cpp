#include "shell/orvendal_mdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/label_ref.h"
#include "foundation/shell_hooks.h"
#include "platform/platform.h"
#include "shell/events.h"
#include "shell/frame_fitting.h"
#include "shell/guarded_slot.h"
#include "shell/twips.h"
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
    AddColorItems();
    AddLocaleItems();
    AddReportsMenu();
    AddWindowItems();
    AddJumpItems();
    AddStepItems();
    AddMomentItems();
    AddOptionItems();
    AddLinkItems();
}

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

bool OrvendalMDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        MDIForm_Click();
    // The area takes its real size only once the window system has shown the main window
    // maximised, after start-up: the windows at their default places follow it.
    if (watched == area_->viewport() && event->type() == QEvent::Resize) ArrangeDefaultPlacements(true);
    // A frame the user resizes keeps that size (FitFrame asks).
    if (auto* frame = qobject_cast<QMdiSubWindow*>(watched)) WatchUserSizing(frame, event);
    return QMainWindow::eventFilter(watched, event);
}

QMdiSubWindow* OrvendalMDI::AddChild(QWidget* child) {
    // The frame takes the window's title once it holds the window: taking in a titled window, a
    // frame lays its title bar out again and again, measuring the title each time.
    const QString title = child->windowTitle();
    child->setWindowTitle({});
    QMdiSubWindow* sub = area_->addSubWindow(child);
    child->setWindowTitle(title);
    sub->setObjectName(child->objectName() + "Frame");
    sub->installEventFilter(this);
    for (Placement& p : placements_)
        if (p.name == child->objectName().toStdString()) {
            sub->move(p.rule);
            p.placed = p.rule;
        }
    return sub;
}

// ---- Window placement ----------------------------------------------------------------------------


QMdiSubWindow* OrvendalMDI::FrameNamed(const std::string& name) const {
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() && sub->widget()->objectName().toStdString() == name) return sub;
    return nullptr;
}

void OrvendalMDI::SetPlacement(const std::string& name, QPoint topLeft, bool byDefault) {
    auto it = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) { return p.name == name; });
    if (it == placements_.end()) {
        Placement added;
        added.name = name;
        it = placements_.insert(placements_.end(), added);
    }
    it->rule = topLeft;
    it->byDefault = byDefault;
    it->userMoved = false;
    it->placed.reset();
    if (QMdiSubWindow* frame = FrameNamed(name)) {
        frame->move(topLeft);
        it->placed = topLeft;
    }
}

void OrvendalMDI::MoveFrame(QMdiSubWindow* frame, QPoint topLeft) {
    frame->move(topLeft);
    for (Placement& p : placements_)
        if (p.placed && frame->widget() && p.name == frame->widget()->objectName().toStdString()) p.placed = topLeft;
}

bool OrvendalMDI::PlacedByUser(const std::string& name) const {
    const auto it = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) { return p.name == name; });
    if (it == placements_.end()) return false;
    const QMdiSubWindow* frame = FrameNamed(name);
    // A frame that stands elsewhere than the program last put it was moved by the user.
    return !it->byDefault || it->userMoved || (frame && it->placed && frame->pos() != *it->placed) ||
           UserSized(frame) || UserDragged(frame);
}

void OrvendalMDI::ArrangeDefaultPlacements(bool everyWindow, const QWidget* opened) {
    // Not while start-up shows the windows one by one (they are arranged together once the first
    // refresh has filled them), nor while a report or the month grid's paging holds the refresh.
    const QRect room = area_->viewport()->rect();
    if (arranging_ || room.isEmpty() || SuspendUpdates > 0) {
        // The area changed while the refreshes were held (a desktop maximises the main window
        // while the first start's About box is up): every window is arranged in the area it
        // ended with once they resume.
        if (everyWindow) arrangeEveryWindow_ = true;
        return;
    }
    everyWindow = everyWindow || std::exchange(arrangeEveryWindow_, false);
    arranging_ = true;
    // A window the user has moved or resized stays where the user put it, like one placed from
    // the store.
    struct Arranged {
        Placement* placement;
        QMdiSubWindow* frame;
        size_t order;
    };
    std::vector<Arranged> arranged;
    std::vector<const QMdiSubWindow*> movable;
    std::vector<Placement*> standingDefaults;  // shown at default places, arranged before
    bool newlyShown = false;
    for (size_t i = 0; i < placements_.size(); ++i) {
        Placement& p = placements_[i];
        QMdiSubWindow* frame = FrameNamed(p.name);
        if (!frame) continue;
        if (PlacedByUser(p.name)) p.userMoved = true;
        const bool shown = frame->isVisible() && !frame->isMaximized() && !frame->isMinimized();
        if (shown && !p.shown) {
            p.shownTurn = arrangeTurn_;
            newlyShown = true;
        }
        p.shown = shown;
        if (!shown) p.arranged = false;
        if (!shown || !p.byDefault || p.userMoved) continue;
        if (p.arranged && !everyWindow && frame->widget() != opened) {
            standingDefaults.push_back(&p);
            continue;
        }
        arranged.push_back({&p, frame, i});
        movable.push_back(frame);
    }
    if (newlyShown) ++arrangeTurn_;
    std::stable_sort(arranged.begin(), arranged.end(), [](const Arranged& a, const Arranged& b) {
        return a.placement->shownTurn < b.placement->shownTurn ||
               (a.placement->shownTurn == b.placement->shownTurn && a.order < b.order);
    });
    // Every other shown window stands where it is, bottom first; those at their default places may
    // be nudged.
    std::vector<StandingFrame> others;
    std::vector<QMdiSubWindow*> otherFrames;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && std::find(movable.begin(), movable.end(), sub) == movable.end()) {
            const bool nudgeable = std::any_of(standingDefaults.begin(), standingDefaults.end(), [&](const Placement* p) {
                return sub->widget() && p->name == sub->widget()->objectName().toStdString();
            });
            others.push_back({sub->geometry(), TitleBarHeight(sub), nudgeable});
            otherFrames.push_back(sub);
        }
    // The events list, whose height the user has not chosen, may take the room the others leave,
    // as much as a busy day's rows ask for.
    std::vector<FrameToPlace> frames;
    for (const Arranged& a : arranged) {
        if (!a.placement->ruleSize.isValid()) a.placement->ruleSize = a.frame->size();
        FrameToPlace f;
        f.rule = QRect(a.placement->rule, a.frame->size());
        f.title = TitleBarHeight(a.frame);
        const auto* events = a.frame->widget() == Windows().events ? static_cast<const Events*>(a.frame->widget()) : nullptr;
        if (events && !UserSized(a.frame)) {
            f.rule.setSize(a.placement->ruleSize);
            f.flexible = true;
            f.minSize = a.frame->minimumSizeHint();
            f.wanted = std::max(a.placement->ruleSize.height(),
                                a.frame->height() - events->height() + events->HeightForRows(Events::kBusyDayRows));
        }
        frames.push_back(f);
    }
    const int gap = std::max(1, TwipsToPixels(20));
    std::vector<QRect> places = ArrangeFrames(frames, others, room, gap);
    // A window just opened that buries a title bar may move the windows at their default places
    // out of its way.
    if (opened && !everyWindow && arranged.size() == 1 && arranged[0].frame->widget() == opened && !frames[0].flexible)
        if (const auto nudged = NudgeForTitleBars(frames[0], places[0], others, room, gap)) {
            places[0] = nudged->place;
            for (size_t i = 0; i < otherFrames.size(); ++i)
                if (nudged->standing[i] != others[i].rect) {
                    MoveFrame(otherFrames[i], nudged->standing[i].topLeft());
                    ForgetShift(otherFrames[i]);
                }
        }
    for (size_t i = 0; i < arranged.size(); ++i) {
        const Arranged& a = arranged[i];
        if (a.frame->size() != places[i].size()) a.frame->resize(places[i].size());
        if (a.frame->pos() != places[i].topLeft()) a.frame->move(places[i].topLeft());
        a.placement->placed = places[i].topLeft();
        a.placement->arranged = true;
        ForgetShift(a.frame);
    }
    arranging_ = false;
}

QMenu* OrvendalMDI::menu(const QString& objectName) const {
    if (const auto kept = menus_.constFind(objectName); kept != menus_.constEnd() && *kept && (*kept)->objectName() == objectName)
        return *kept;
    QMenu* found = menuBar()->findChild<QMenu*>(objectName);
    if (found) menus_.insert(objectName, found);
    return found;
}

}  // namespace orv
