#include "shell/frame_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "shell/guarded_slot.h"

namespace orv {
namespace {

QRect ToQt(const placement::Rect& r) { return QRect(r.x, r.y, r.width, r.height); }
placement::Rect FromQt(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
placement::Size FromQt(QSize s) { return {s.width(), s.height()}; }
placement::Point FromQt(QPoint p) { return {p.x(), p.y()}; }

// What the document area shows of the frame (rule 7 of the model).
placement::State StateOf(const QMdiSubWindow* frame) {
    const Qt::WindowStates state = frame->windowState();
    return state & Qt::WindowMinimized   ? placement::State::Minimised
           : state & Qt::WindowMaximized ? placement::State::Maximised
                                         : placement::State::Normal;
}

// The user's extra over what the window asks for now, from what the loader found: the stored
// size less what the window asked for then (or, from a store without that, now). It is not cut to
// this start's area or screen: a start gives back the size of the last Quit, wherever that was
// (only a size larger than the area the main window leaves on the largest screen is cut, as the
// model starts).
placement::Size ExtraOf(const LoadedFrame* l, QSize content) {
    if (!l || !l->userSized || !l->size) return {};
    const QSize asked = l->content ? *l->content : content;
    return {std::max(l->size->width() - asked.width(), 0), std::max(l->size->height() - asked.height(), 0)};
}

// The largest width and height a screen leaves free of panels; none when there is no screen.
QSize LargestFreeArea() {
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) largest = largest.expandedTo(screen->availableGeometry().size());
    return largest;
}

// A frame's size before the start, no larger than the largest screen leaves free: a size edited
// into the store may be far larger than any screen, and the start cuts it (the model is told the
// size as stored, so that it brings the frame so cut inside the area).
QSize BeforeStart(QSize size) {
    const QSize largest = LargestFreeArea();
    return largest.isEmpty() ? size : size.boundedTo(largest);
}

// The area the main window Window leaves its child windows when it fills the free part of the
// largest screen: what its menus, bars and the window system's frame take from that screen's free
// part; never less than the area it leaves now (a window larger than every screen). A start may
// come before the window system has drawn the frame, the window perhaps as large as the whole
// screen, its title bar still to come: the frame is counted all the same (WindowFrameOf), and the
// area as it is then says nothing.
placement::Size LargestArea(const QWidget& window, QSize area) {
    const QSize largest = LargestFreeArea();
    if (largest.isEmpty()) return placement::PlacementModel::kNoLargest;
    const QMargins frame = WindowFrameOf(window);
    const QSize most = largest - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()) - (window.size() - area);
    const bool drawn = window.frameGeometry() != window.geometry();
    return FromQt(drawn ? most.expandedTo(area) : most);
}

}  // namespace

FramePlacement::FramePlacement(QMdiArea* area, QObject* parent) : QObject(parent), area_(area) {
    setObjectName("FramePlacement");
    area_->viewport()->installEventFilter(this);
    area_->window()->installEventFilter(this);
    connect(area_, &QMdiArea::subWindowActivated, this, Guarded([this](QMdiSubWindow* sub) { Activated(sub); }));
}

void FramePlacement::Detach() {
    detached_ = true;
    disconnect(area_, nullptr, this, nullptr);
    area_->viewport()->removeEventFilter(this);
    area_->window()->removeEventFilter(this);
    for (QMdiSubWindow* sub : area_->subWindowList()) sub->removeEventFilter(this);
}

int FramePlacement::TitleBarHeight(const QMdiSubWindow* frame) {
    // The frame lays its window out below the title bar; before that, its margins say where.
    if (!frame) return 0;
    if (const QWidget* w = frame->widget(); w && w->y() > 0) return w->y();
    return frame->contentsMargins().top();
}

std::string FramePlacement::NameOf(const QMdiSubWindow* frame) {
    return frame && frame->widget() ? frame->widget()->objectName().toStdString() : std::string();
}

QMdiSubWindow* FramePlacement::FrameNamed(const std::string& name) const {
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (NameOf(sub) == name) return sub;
    return nullptr;
}

placement::Size FramePlacement::AreaSize() const { return FromQt(area_->viewport()->size()); }

const LoadedFrame* FramePlacement::LoadedOf(const std::string& name) const {
    const auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Pending& p) { return p.name == name; });
    return it == loaded_.end() ? nullptr : &it->loaded;
}

void FramePlacement::Load(const std::string& name, const LoadedFrame& loaded) {
    const auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Pending& p) { return p.name == name; });
    if (it == loaded_.end())
        loaded_.push_back({name, loaded});
    else
        it->loaded = loaded;
    if (QMdiSubWindow* frame = FrameNamed(name)) Adopt(frame);
}

void FramePlacement::SetDefaultPlace(const std::string& name, QPoint place) {
    for (Pending& p : loaded_)
        if (p.name == name && !p.loaded.placed && !p.loaded.stored) p.loaded.place = place;
}

void FramePlacement::Adopt(QMdiSubWindow* frame) {
    frame->removeEventFilter(this);
    frame->installEventFilter(this);
    NormalSizeHint(frame);
    const LoadedFrame* l = LoadedOf(NameOf(frame));
    if (!l) return;
    if (frame->pos() != l->place) frame->move(l->place);
    // A size the user gave goes with what the window asks for; any other is what it asks for, as
    // it says when it is filled.
    if (l->userSized && l->size) {
        const QSize content = AskedBeforeStart(frame);
        const placement::Size extra = ExtraOf(l, content);
        const QSize size = BeforeStart(content + QSize(extra.width, extra.height));
        if (size != frame->size()) frame->resize(size);
    }
}

void FramePlacement::LoadSize(const std::string& name, QSize size) {
    const QMdiSubWindow* frame = FrameNamed(name);
    const LoadedFrame* loaded = LoadedOf(name);
    if (!frame || !loaded) return;
    LoadedFrame sized = *loaded;
    sized.size = size;
    sized.userSized = true;
    sized.content = frame->minimumSizeHint();
    Load(name, sized);
}

void FramePlacement::Start() {
    std::vector<placement::Frame> frames;
    bool anyTurn = false;
    for (const Pending& p : loaded_) {
        const QMdiSubWindow* frame = FrameNamed(p.name);
        if (!frame) continue;
        const LoadedFrame& l = p.loaded;
        placement::Frame f;
        f.name = p.name;
        f.title = TitleBarHeight(frame);
        f.shown = frame->isVisible();
        // What the window asks for, and the user's extra over it; a frame the user did not size is
        // as large as its window asks (one not filled yet, as its frame was made). Never below the
        // least the frame can show (a size stored smaller than that would be undone by the frame
        // itself later).
        const bool measured = asked_.count(p.name) > 0 || (l.userSized && l.size);
        const QSize content = (measured ? AskedBeforeStart(frame) : frame->size()).expandedTo(frame->minimumSizeHint());
        f.content = FromQt(content);
        f.extra = ExtraOf(&l, content);
        // A size the user made, of which the store does not say what the window asked for then
        // (edited by hand, or an earlier build's store), and a window that has not asked yet: the
        // content is a guess (a window filled only as it opens shows nothing of its own before),
        // and the frame keeps the stored size until the window asks.
        if (l.userSized && l.size && !l.content && asked_.count(p.name) == 0) f.unasked = FromQt(*l.size);
        if (l.placed) f.place = FromQt(l.place);
        f.defaultPlace = FromQt(l.place);
        f.stackTurn = f.shown ? l.stack : 0;
        anyTurn = anyTurn || f.stackTurn > 0;
        frames.push_back(f);
    }
    // A store without turns (a first start, an earlier build's): the stacking start-up made.
    if (!anyTurn) {
        int turn = 0;
        for (const QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder)) {
            if (!sub->isVisible()) continue;
            ++turn;
            for (placement::Frame& f : frames)
                if (f.name == NameOf(sub)) f.stackTurn = turn;
        }
    }
    model_.Start(std::move(frames), AreaSize(), LargestArea(*area_->window(), area_->viewport()->size()));
    // The top frame is active as one just opened is.
    Apply(model_.Active());
}

void FramePlacement::Shown(QMdiSubWindow* frame) {
    // A window closed maximised opens maximised (it closed normal in the area: see Close), at
    // once, so that it is never shown normal in between.
    if (const placement::Frame* f = model_.Find(NameOf(frame));
        f && !f->shown && f->state == placement::State::Maximised && !frame->isMaximized())
        frame->showMaximized();
    // The window takes its place once the handler that opened it is over (or before, should the
    // preferences be saved first): it is filled then, and its place is chosen for the size it has
    // filled.
    if (opening_.empty()) QTimer::singleShot(0, this, [this] { OpenShown(); });
    opening_.emplace_back(frame);
}

void FramePlacement::OpenShown() {
    std::string opened;
    for (const QPointer<QMdiSubWindow>& frame : std::exchange(opening_, {})) {
        if (detached_ || !frame || frame->isHidden()) continue;
        const std::string name = NameOf(frame);
        const placement::Frame* f = model_.Find(name);
        if (!f || f->shown) continue;
        model_.Open(name);
        opened = name;
        // Maximised as it showed (the active frame was maximised), it fills the area as it is now:
        // the area maximises a frame on its way to showing at the size it had.
        if (frame->isMaximized() && frame->size() != area_->viewport()->size()) frame->resize(area_->viewport()->size());
    }
    if (!opened.empty()) Apply(opened);
}

void FramePlacement::Hidden(QMdiSubWindow* frame) {
    const std::string name = NameOf(frame);
    const placement::Frame* f = model_.Find(name);
    if (!f) return;
    // Hidden again before its opening was taken (keys typed faster than the program turns): the
    // focus it took as it showed goes back to the top frame all the same.
    if (f->shown) model_.Close(name);
    Apply();
}

void FramePlacement::Close(QMdiSubWindow* frame) {
    if (!frame) return;
    if (frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        // The area shows normal again every maximised frame, hidden or not, as it activates another
        // while one is maximised, and a frame whose state is set while hidden shows itself: a frame
        // closed maximised would stand again, empty. So a frame closes normal in the area; the
        // state it opens in is the model's, which the frame takes back as it opens (Shown). Made
        // normal and hidden within this handler, before anything is painted; nothing of it is the
        // user's.
        // A frame whose state changes keeps the control that has the focus then, to give it the
        // focus at its next change of state: opened maximised, much later, it would give it to a
        // calendar window's focus sink, which hands it to the time panel, whose frame the area
        // then activates, turning the one just opened normal. Without the focus as it closes it
        // keeps none, and it takes the focus as any window opened does.
        if (QWidget* focus = QApplication::focusWidget(); focus && frame->isAncestorOf(focus)) focus->clearFocus();
        applying_ = true;
        closing_ = frame;
        {
            // Made normal, a frame is restored as the user restores it: it activates itself (and
            // while another frame is maximised, the area maximises the frame that activates and
            // makes that one normal), and the area lines the minimised frames up again without
            // it. A frame that closes changes no other: disabled, it does not activate, and the
            // area, which follows a frame's state by its signals alone, hears nothing of it (as
            // the frame does itself when it lays itself out again for a new style).
            const QSignalBlocker unheard(frame);
            frame->setEnabled(false);
            frame->showNormal();
            frame->setEnabled(true);
        }
        closing_ = nullptr;
        applying_ = false;
    }
    frame->hide();
}

void FramePlacement::StateChanging(QMdiSubWindow* frame) {
    // The area shows the frame in its new state, hiding and showing it on the way (which closes
    // no window) and moving and sizing it (which is no user's move: a frame restored comes back to
    // its place once the area is done).
    model_.SetState(NameOf(frame), StateOf(frame));
    if (std::find(changing_.begin(), changing_.end(), frame) == changing_.end()) changing_.emplace_back(frame);
    // The change is over once the handler that made it is: the area shows the frame in its state
    // and activates another frame around it before that.
    QTimer::singleShot(0, this, Guarded([this, changed = QPointer<QMdiSubWindow>(frame)] {
                           if (changed) StateSettled(changed);
                       }));
}

bool FramePlacement::Changing(const QMdiSubWindow* frame) const {
    return std::find(changing_.begin(), changing_.end(), frame) != changing_.end();
}

void FramePlacement::StateSettled(QMdiSubWindow* frame) {
    if (detached_ || !Changing(frame)) return;
    std::erase_if(changing_, [frame](const QPointer<QMdiSubWindow>& f) { return !f || f == frame; });
    // Closed while the area showed it in its new state (its hiding then was taken for the area's):
    // closed all the same.
    if (frame->isHidden()) {
        Hidden(frame);
        return;
    }
    // A window shown as the state changed (opened while the active frame was maximised, which the
    // area then maximised) is opened first: the model's top frame is the one the area activated.
    OpenShown();
    // The frames as the model has them: a frame restored stands at its place with its size,
    // whatever the area kept of them. Where the change left the keyboard focus is the area's (a box
    // the frame's hiding passed it to, or the frame itself): on top, the frame's window takes it as
    // it does when opened.
    Apply(NameOf(frame));
}

void FramePlacement::Fit(QMdiSubWindow* frame, QSize size) {
    if (!frame || detached_) return;
    const std::string name = NameOf(frame);
    QSize own = size;
    if (const placement::Frame* f = model_.started() ? model_.Find(name) : nullptr) {
        model_.ContentResized(name, FromQt(size));
        if (f->shown) {
            Apply();
            return;
        }
        own = QSize(f->size.width, f->size.height);
    } else {
        // Before the start the frame takes the size the next start gives it, so that the default
        // places computed from it are right.
        asked_[name] = size;
        const placement::Size extra = ExtraOf(LoadedOf(name), size);
        own = BeforeStart(size + QSize(extra.width, extra.height));
    }
    if (own != frame->size()) frame->resize(own);
}

QSize FramePlacement::OwnSize(const QMdiSubWindow* frame) const {
    // A window that has not asked since a start that only guessed what it asks for: its own
    // measure now, not the guess.
    if (const placement::Frame* f = model_.started() ? model_.Find(NameOf(frame)) : nullptr)
        return f->unasked ? Measured(frame) : QSize(f->content.width, f->content.height);
    return frame ? AskedBeforeStart(frame) : QSize();
}

QSize FramePlacement::AskedBeforeStart(const QMdiSubWindow* frame) const {
    if (const auto asked = asked_.find(NameOf(frame)); asked != asked_.end()) return asked->second;
    // Before the window asks anything at this start: what it asked for at the last Quit, so that a
    // height it set itself (one that only grows, or one it took hiding a part) comes back.
    const LoadedFrame* loaded = LoadedOf(NameOf(frame));
    if (loaded && loaded->content) return *loaded->content;
    // Without that (a store whose sizes were edited since), the window's own measure, as the
    // frame was sized around it: the frame's size holds the user's extra, which is no content. A
    // window not filled yet is as large as its frame was made.
    if (loaded && loaded->userSized && loaded->size) return frame->sizeHint();
    return frame->size();
}

QSize FramePlacement::Measured(const QMdiSubWindow* frame) const {
    // The window's own hints, which its layout follows as its controls change, within the frame's
    // title bar and borders. Not the frame's size hint: that holds the least size its layout last
    // heard of from the window, and the frame's layout hears of a change only once the event loop
    // has turned, and of one made while the window was hidden only as it shows; a window filled as
    // it opens would ask for what it showed before.
    const QWidget* window = frame->widget();
    const auto chrome = chrome_.find(NameOf(frame));
    if (!window || chrome == chrome_.end()) return frame->sizeHint();
    return window->sizeHint().expandedTo(window->minimumSizeHint()).grownBy(chrome->second);
}

QSize FramePlacement::NormalSizeHint(const QMdiSubWindow* frame) {
    NormalChrome(frame);
    return Measured(frame);
}

QMargins FramePlacement::NormalChrome(const QMdiSubWindow* frame) {
    const std::string name = NameOf(frame);
    if (StateOf(frame) == placement::State::Normal) chrome_[name] = frame->contentsMargins();
    const auto chrome = chrome_.find(name);
    return chrome != chrome_.end() ? chrome->second : frame->contentsMargins();
}

std::optional<SavedFrame> FramePlacement::Saved(const std::string& name) {
    if (!model_.started() || !FrameNamed(name)) return std::nullopt;
    OpenShown();
    for (const placement::Frame& f : model_.Quit()) {
        if (f.name != name) continue;
        const placement::Point place = f.place.value_or(f.defaultPlace);
        SavedFrame s;
        s.place = QPoint(place.x, place.y);
        s.placed = f.place.has_value();
        s.size = QSize(f.size.width, f.size.height);
        s.userSized = f.extra.width > 0 || f.extra.height > 0;
        s.content = QSize(f.content.width, f.content.height);
        // A window that has not asked since a start that only guessed it: the stored size as that
        // start cut it, and nothing of what it asks for, which the next start does not know either.
        if (f.unasked) {
            s.size = QSize(f.unasked->width, f.unasked->height);
            s.userSized = true;
            s.content = QSize();
        }
        s.stack = f.stackTurn;
        return s;
    }
    return std::nullopt;
}

void FramePlacement::Apply(const std::string& opened) {
    if (detached_) return;
    applying_ = true;
    for (const placement::Frame& f : model_.frames()) {
        // A frame minimised or maximised is where the area shows it.
        if (!f.shown || f.state != placement::State::Normal) continue;
        QMdiSubWindow* frame = FrameNamed(f.name);
        if (frame && frame->geometry() != ToQt(model_.At(f))) frame->setGeometry(ToQt(model_.At(f)));
    }
    // The active frame is the top one, and it holds the main window's focus: the main window,
    // activated again, activates the frame that holds its focus.
    if (QMdiSubWindow* top = FrameNamed(model_.Active())) {
        const std::string name = NameOf(top);
        QWidget* window = top->widget();
        // A calendar window takes the focus itself first: activated with the focus in its focus
        // sink, it would hand the focus on to the time panel, which would come on top.
        const bool itself = window && takesFocus_.count(name) > 0;
        const auto control = focusControl_.find(name);
        const QWidget* focus = area_->window()->focusWidget();
        if (area_->currentSubWindow() != top || !focus || !top->isAncestorOf(focus) || name == opened) {
            if (itself) window->setFocus();
            if (area_->currentSubWindow() != top) area_->setActiveSubWindow(top);
            focus = area_->window()->focusWidget();
            QWidget* own = control != focusControl_.end() && control->second ? control->second() : nullptr;
            if (own && !own->isVisible()) own = nullptr;
            QWidget* to = nullptr;
            if (name == opened) {
                // Opened (or on top at a start, or shown in another state), the window's own control
                // has the focus, else the window itself, however it was closed: a box its frame
                // remembered (the first box, which a click on the close box leaves chosen) would take
                // the keys the window hands on to the time panel.
                to = own ? own : window && window->focusPolicy() != Qt::NoFocus ? window : nullptr;
            }
            if (!to && (!focus || !top->isAncestorOf(focus))) {
                QWidget* last = window && !itself ? window->focusWidget() : nullptr;
                to = last ? last : own ? own : window ? window : top;
            }
            if (to && to != focus) to->setFocus(Qt::OtherFocusReason);
        }
    }
    // Stacked as the model has them, bottom first: once the area has activated the top one, which
    // lowers the minimised frames its own way.
    const std::vector<std::string> stacking = model_.Stacking();
    std::vector<std::string> now;
    for (const QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible()) now.push_back(NameOf(sub));
    if (now != stacking)
        for (const std::string& name : stacking)
            if (QMdiSubWindow* frame = FrameNamed(name)) frame->raise();
    applying_ = false;
}

void FramePlacement::FrameChanged(QMdiSubWindow* frame) {
    const std::string name = NameOf(frame);
    const placement::Frame* f = model_.Find(name);
    // A frame minimised or maximised is the area's to move and size (the icons' row, the area's
    // size): nothing of its normal place or size.
    if (!f || !f->shown || !frame->isVisible() || f->state != placement::State::Normal) return;
    // A frame that changes place and size together hears of both before either event comes.
    const QRect now = frame->geometry(), was = ToQt(model_.At(*f));
    if (now == was) return;
    const bool resized = now.size() != was.size(), moved = now.topLeft() != was.topLeft();
    if (held_ == frame || keyed_ == frame) {
        // The user's drag with the mouse, or the frame's keyboard move or size (its system menu's
        // Move and Size, then the arrow keys).
        if (resized)
            model_.UserResize(name, FromQt(now));
        else if (moved)
            model_.UserMove(name, FromQt(now.topLeft()));
    } else if (resized) {
        // The window sized its frame itself (its controls ask for more than the frame gave them).
        model_.ContentResized(name, {now.width() - f->extra.width, now.height() - f->extra.height});
    }
    // A frame moved by anything else than the user goes back to its place.
    Apply();
}

void FramePlacement::Activated(QMdiSubWindow* frame) {
    if (applying_ || detached_ || !model_.started() || !frame) return;
    // The active frame closed: the area activates another of its own accord, which is no raise of
    // the user's; the model's top frame is the active one.
    if (const QMdiSubWindow* active = FrameNamed(model_.Active()); active && !active->isVisible()) {
        Apply();
        return;
    }
    const std::string name = NameOf(frame);
    const placement::Frame* f = model_.Find(name);
    if (!f || !f->shown || model_.Active() == name) return;
    model_.Raise(name);
    Apply();
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    if (detached_) return false;
    // The main window active again (given the focus back, restored from minimised): its top frame
    // is the active one, whatever the area made active meanwhile.
    if (watched == area_->window()) {
        // After the area's own handling of the activation.
        if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowStateChange) &&
            model_.started())
            QTimer::singleShot(0, this, [this] {
                if (!area_->window()->isMinimized()) Apply();
            });
        return false;
    }
    if (watched == area_->viewport()) {
        if (event->type() == QEvent::Resize && model_.started() && !area_->viewport()->size().isEmpty()) {
            model_.AreaResized(AreaSize());
            Apply();
        }
        return false;
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(watched);
    if (!frame) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            held_ = frame;
            break;
        case QEvent::MouseButtonRelease:
            held_ = nullptr;
            break;
        case QEvent::KeyPress:
            // Keys reach the frame itself only in its keyboard move or size; what they do to it,
            // as it handles them, is the user's.
            keyed_ = frame;
            QTimer::singleShot(0, this, [this] { keyed_ = nullptr; });
            break;
        case QEvent::KeyRelease:
            keyed_ = nullptr;
            break;
        // The frame's own showing and hiding (not with the main window): the window opened or
        // closed; not the hiding as the area shows it in another state (a window shown while the
        // active frame is maximised is maximised as it shows: it opens all the same).
        case QEvent::ShowToParent:
            if (!applying_ && model_.started()) Shown(frame);
            break;
        case QEvent::HideToParent:
            if (!applying_ && model_.started() && !Changing(frame)) Hidden(frame);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!applying_ && model_.started()) FrameChanged(frame);
            break;
        // Sent as the frame's state is set, before the area shows it so (and as the area marks the
        // frame active or not, which is no change of what it shows).
        case QEvent::WindowStateChange: {
            constexpr Qt::WindowStates kShown = Qt::WindowMinimized | Qt::WindowMaximized;
            const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
            if (model_.started() && frame != closing_ && !change->isOverride() &&
                (change->oldState() & kShown) != (frame->windowState() & kShown))
                StateChanging(frame);
            break;
        }
        default:
            break;
    }
    return false;
}

// The screen that holds most of Outer (a rectangle of the whole desktop); the primary screen when
// no screen holds any of it. The screen the window is on says nothing before it is shown: every
// window starts on the primary one.
QScreen* ScreenHolding(const QRect& outer) {
    QScreen* holding = nullptr;
    int64_t most = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry() & outer;
        const int64_t area = static_cast<int64_t>(common.width()) * common.height();
        if (!common.isEmpty() && area > most) {
            most = area;
            holding = screen;
        }
    }
    return holding ? holding : QGuiApplication::primaryScreen();
}

QMargins WindowFrameOf(const QWidget& window) {
    QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                   window.geometry().top() - window.frameGeometry().top(),
                   window.frameGeometry().right() - window.geometry().right(),
                   window.frameGeometry().bottom() - window.geometry().bottom());
    if (frame.isNull()) {
        constexpr int kLeastBorder = 4;
        const int border = std::max(window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth), kLeastBorder);
        frame = QMargins(border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
    }
    return frame;
}

// A window stored on a larger screen, or one whose first size the screen does not hold, would
// otherwise stand partly beyond the screen with its title bar and menus out of reach.
QRect OnTheScreen(QWidget& window, const QRect& client) {
    const QMargins frame = WindowFrameOf(window);
    const QRect outer = client.marginsAdded(frame);
    QScreen* screen = ScreenHolding(outer);
    if (!screen) return client;
    if (window.screen() != screen) window.setScreen(screen);
    const QRect available = screen->availableGeometry();
    const placement::Rect on = placement::OnScreen({outer.x(), outer.y(), outer.width(), outer.height()},
                                                   {available.x(), available.y(), available.width(), available.height()});
    return QRect(on.x, on.y, on.width, on.height).marginsRemoved(frame);
}

}  // namespace orv
