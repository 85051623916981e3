#include "shell/frame_placement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>

#include "foundation/checked.h"
#include "shell/calendar_window.h"
#include "shell/events.h"
#include "shell/twips.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

using placement::Owner;

QRect ToQt(const placement::Rect& r) { return QRect(r.x, r.y, r.width, r.height); }
placement::Rect FromQt(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
placement::Size FromQt(QSize s) { return {s.width(), s.height()}; }
placement::Point FromQt(QPoint p) { return {p.x(), p.y()}; }

int Pixels(int32_t twips) { return TwipsToPixels(twips); }
int32_t Twips(int pixels) { return ToInt32(PixelsToTwips(pixels)); }

// The gap the placement rules leave between windows: 20 twips.
int Gap() { return std::max(1, TwipsToPixels(20)); }

}  // namespace

FramePlacement::FramePlacement(QMdiArea* area, QObject* parent) : QObject(parent), area_(area), model_(Gap()) {
    setObjectName("FramePlacement");
    area_->viewport()->installEventFilter(this);
    area_->window()->installEventFilter(this);
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) { Activated(sub); });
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

void FramePlacement::Adopt(QMdiSubWindow* frame) {
    frame->removeEventFilter(this);
    frame->installEventFilter(this);
    const LoadedFrame* loaded = LoadedOf(NameOf(frame));
    if (!loaded) return;
    const LoadedFrame& l = *loaded;
    if (frame->pos() != l.standing) frame->move(l.standing);
    // A size the user gave is theirs; any other is no smaller than what the window asks for now.
    if (l.size && !l.fromRules) {
        const QSize size = l.userSized ? *l.size : l.size->expandedTo(frame->sizeHint());
        if (size != frame->size()) frame->resize(size);
    }
}

void FramePlacement::Start() {
    placement::Stored stored;
    std::vector<const LoadedFrame*> loaded;
    bool anyTurn = false;
    for (const Pending& p : loaded_) {
        const QMdiSubWindow* frame = FrameNamed(p.name);
        if (!frame) continue;
        const LoadedFrame& l = p.loaded;
        placement::Frame f;
        f.name = p.name;
        f.title = TitleBarHeight(frame);
        f.shown = frame->isVisible();
        f.userSized = l.userSized;
        f.size = FromQt(frame->size());
        if (l.place) {
            f.owner = l.place->owner;
            f.place = {Pixels(l.place->left), Pixels(l.place->top)};
            f.placedIn = {Pixels(l.place->areaWidth), Pixels(l.place->areaHeight)};
            f.placedSize = {Pixels(l.place->width), Pixels(l.place->height)};
            if (f.userSized || f.owner == Owner::Rules) f.size = f.placedSize;
            // A size the user gave changes with its content: its size at its place is kept apart.
            if (f.userSized && l.placedSize) f.placedSize = FromQt(*l.placedSize);
        } else {
            f.owner = l.fromRules ? Owner::Rules : l.usersPlace ? Owner::User : Owner::Program;
            f.place = FromQt(l.standing);
            if (l.size) f.placedSize = FromQt(*l.size);
            if (f.userSized && l.size) f.size = FromQt(*l.size);
        }
        // The content's size: what the window asked for at the last Quit; what it asked for since
        // changes a size the user gave by as much (a week more in the month grid, the bars shown).
        const auto asked = asked_.find(p.name);
        f.content = l.content ? FromQt(*l.content) : asked != asked_.end() ? FromQt(asked->second) : placement::Size{};
        if (asked != asked_.end()) {
            f.size = f.userSized ? placement::SizeFor(f, FromQt(asked->second)) : f.size;
            f.content = FromQt(asked->second);
        }
        // The events list at the rules' place takes the room the others leave, as much as a busy
        // day's rows ask for.
        if (const auto* events = dynamic_cast<const Events*>(frame->widget());
            events && f.owner == Owner::Rules && !f.userSized) {
            f.flexible = true;
            f.minSize = FromQt(frame->minimumSizeHint());
            f.wantedHeight = std::max(f.size.height, frame->height() - events->height() +
                                                         events->HeightForRows(Events::kBusyDayRows));
        }
        f.stackTurn = f.shown ? l.stack : 0;
        anyTurn = anyTurn || f.stackTurn > 0;
        stored.frames.push_back(f);
        loaded.push_back(&l);
    }
    // A store without turns (a first start, an earlier build's): the stacking start-up made.
    if (!anyTurn) {
        int turn = 0;
        for (const QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder)) {
            if (!sub->isVisible()) continue;
            ++turn;
            for (placement::Frame& f : stored.frames)
                if (f.name == NameOf(sub)) f.stackTurn = turn;
        }
    }
    // The layouts of the last session: an area's layout holds where every frame stood in it.
    if (!loaded.empty())
        for (const StoodIn& first : loaded.front()->stood) {
            placement::AreaLayout layout{{Pixels(first.areaWidth), Pixels(first.areaHeight)}, {}};
            for (const LoadedFrame* l : loaded) {
                const auto in = std::find_if(l->stood.begin(), l->stood.end(), [&](const StoodIn& s) {
                    return s.areaWidth == first.areaWidth && s.areaHeight == first.areaHeight;
                });
                if (in == l->stood.end()) break;
                layout.at.push_back({Pixels(in->left), Pixels(in->top), Pixels(in->width), Pixels(in->height)});
            }
            if (layout.at.size() == loaded.size()) stored.layouts.push_back(std::move(layout));
        }
    model_.Start(std::move(stored), AreaSize());
    Apply();
}

void FramePlacement::Follow() {
    if (!model_.started() || detached_) return;
    bool changed = false;
    for (const placement::Frame& f : std::vector<placement::Frame>(model_.frames())) {
        const QMdiSubWindow* frame = FrameNamed(f.name);
        if (f.shown && !(frame && frame->isVisible())) {
            model_.Close(f.name);
            changed = true;
        }
    }
    for (const placement::Frame& f : std::vector<placement::Frame>(model_.frames())) {
        const QMdiSubWindow* frame = FrameNamed(f.name);
        if (!f.shown && frame && frame->isVisible()) {
            // The frame's size less the user's change to it: what its content asks for.
            const bool known = f.content.width > 0 && f.content.height > 0;
            model_.Open(f.name, {frame->width() - f.size.width + (known ? f.content.width : f.size.width),
                                 frame->height() - f.size.height + (known ? f.content.height : f.size.height)});
            changed = true;
        }
    }
    if (changed) Apply();
}

void FramePlacement::Fit(QMdiSubWindow* frame, QSize size) {
    if (!frame || detached_) return;
    const std::string name = NameOf(frame);
    const placement::Frame* f = model_.started() ? model_.Find(name) : nullptr;
    if (f && f->shown) {
        model_.ContentResized(name, FromQt(size));
        Apply();
        return;
    }
    // Before the start, and for a window being opened, the frame takes its size for the content
    // now; the model hears of it as the window opens.
    QSize own;
    if (f) {
        model_.ContentResized(name, FromQt(size));
        own = QSize(f->size.width, f->size.height);
    } else {
        placement::Frame early;
        early.title = TitleBarHeight(frame);
        early.size = FromQt(frame->size());
        const LoadedFrame* loaded = LoadedOf(name);
        const auto asked = asked_.find(name);
        early.userSized = loaded && loaded->userSized;
        early.content = FromQt(asked != asked_.end()                 ? asked->second
                               : loaded && loaded->content.has_value() ? *loaded->content
                                                                       : size);
        asked_[name] = size;
        const placement::Size s = placement::SizeFor(early, FromQt(size));
        own = QSize(s.width, s.height);
    }
    const QSize room = area_->viewport()->size();
    if (!room.isEmpty()) own = own.boundedTo(room);
    if (own != frame->size()) frame->resize(own);
}

QSize FramePlacement::OwnSize(const QMdiSubWindow* frame) const {
    if (const placement::Frame* f = model_.started() ? model_.Find(NameOf(frame)) : nullptr) {
        const bool known = f->content.width > 0 && f->content.height > 0;
        return known ? QSize(f->content.width, f->content.height) : QSize(f->size.width, f->size.height);
    }
    if (const auto asked = asked_.find(NameOf(frame)); asked != asked_.end()) return asked->second;
    const LoadedFrame* loaded = LoadedOf(NameOf(frame));
    if (loaded && loaded->userSized && loaded->content) return *loaded->content;
    return frame ? frame->size() : QSize();
}

std::optional<SavedFrame> FramePlacement::Saved(const std::string& name) const {
    if (!model_.started()) return std::nullopt;
    const QMdiSubWindow* frame = FrameNamed(name);
    const placement::Stored stored = model_.Quit();
    const auto it = std::find_if(stored.frames.begin(), stored.frames.end(),
                                 [&](const placement::Frame& f) { return f.name == name; });
    if (!frame || it == stored.frames.end()) return std::nullopt;
    const placement::Frame& f = *it;
    const size_t index = static_cast<size_t>(it - stored.frames.begin());
    SavedFrame s;
    s.standing = frame->geometry();
    s.userSized = f.userSized;
    s.content = QSize(f.content.width, f.content.height);
    s.placedSize = QSize(f.placedSize.width, f.placedSize.height);
    s.usersPlace = f.owner == Owner::User && FromQt(frame->pos()) == f.place;
    s.stack = f.stackTurn;
    // Its size when it took its place (the user's, for a frame the user sized): a window whose
    // content is larger at the next start may have to move off a title bar.
    const placement::Size size = f.userSized ? f.size : f.placedSize;
    s.place = {f.owner,         Twips(f.place.x),        Twips(f.place.y),         Twips(size.width),
               Twips(size.height), Twips(f.placedIn.width), Twips(f.placedIn.height), {}};
    for (const placement::AreaLayout& l : stored.layouts) {
        const placement::Rect& r = l.at[index];
        s.stood.push_back({Twips(l.area.width), Twips(l.area.height), Twips(r.x), Twips(r.y), Twips(r.width),
                           Twips(r.height)});
    }
    return s;
}

void FramePlacement::Apply() {
    if (detached_) return;
    applying_ = true;
    for (const placement::Frame& f : model_.frames()) {
        if (!f.shown) continue;
        QMdiSubWindow* frame = FrameNamed(f.name);
        if (frame && frame->geometry() != ToQt(f.at)) frame->setGeometry(ToQt(f.at));
    }
    // Stacked as the model has them, bottom first.
    const std::vector<std::string> stacking = model_.Stacking();
    std::vector<std::string> now;
    for (const QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible()) now.push_back(NameOf(sub));
    if (now != stacking)
        for (const std::string& name : stacking)
            if (QMdiSubWindow* frame = FrameNamed(name)) frame->raise();
    // The active frame is the top one, and it holds the main window's focus: the main window,
    // activated again, activates the frame that holds its focus.
    if (QMdiSubWindow* top = FrameNamed(model_.Active())) {
        // A calendar window takes the focus itself first: activated with the focus in its focus
        // sink, it would hand the focus on to the time panel, which would come on top.
        QWidget* window = top->widget();
        const bool calendar = dynamic_cast<CalendarWindow*>(window) != nullptr;
        const QWidget* focus = area_->window()->focusWidget();
        if (area_->currentSubWindow() != top || !focus || !top->isAncestorOf(focus)) {
            if (calendar) window->setFocus();
            if (area_->currentSubWindow() != top) area_->setActiveSubWindow(top);
            focus = area_->window()->focusWidget();
            if (!focus || !top->isAncestorOf(focus)) {
                QWidget* last = window && !calendar ? window->focusWidget() : nullptr;
                (last ? last : window ? window : top)->setFocus();
            }
        }
    }
    applying_ = false;
}

void FramePlacement::FrameChanged(QMdiSubWindow* frame) {
    const std::string name = NameOf(frame);
    const placement::Frame* f = model_.Find(name);
    if (!f || !f->shown || !frame->isVisible()) return;
    // A frame that changes place and size together hears of both before either event comes.
    const QRect now = frame->geometry(), was = ToQt(f->at);
    if (now == was) return;
    const bool resized = now.size() != was.size(), moved = now.topLeft() != was.topLeft();
    if (held_ == frame || (resized && f->userSized)) {
        // The user's drag; or a frame the user sized that its window sized again: the user's size.
        if (resized)
            model_.UserResize(name, FromQt(now));
        else
            model_.UserMove(name, FromQt(now.topLeft()));
    } else {
        // The window sized its frame itself (a part shown or hidden); a frame moved otherwise than
        // by the mouse was moved by the user, with the frame's keyboard move.
        if (resized) model_.ContentResized(name, FromQt(now.size()));
        if (moved) model_.UserMove(name, FromQt(now.topLeft()));
    }
    Apply();
}

void FramePlacement::Activated(QMdiSubWindow* frame) {
    if (applying_ || detached_ || !model_.started() || !frame) return;
    // The active frame closed: the area activates another of its own accord, which is no raise of
    // the user's; the model's top frame is the active one.
    if (const QMdiSubWindow* active = FrameNamed(model_.Active()); active && !active->isVisible()) {
        Follow();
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
        case QEvent::Move:
        case QEvent::Resize:
            if (!applying_ && model_.started()) FrameChanged(frame);
            break;
        default:
            break;
    }
    return false;
}

}  // namespace orv
