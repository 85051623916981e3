// Where the child windows stand: the places the preference loader gives them, the arrangement of
// the windows at their default places, the layout a start gives back as the last session left it,
// and frames kept inside the document area.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <functional>
#include <utility>

#include "foundation/state.h"
#include "shell/events.h"
#include "shell/frame_fitting.h"
#include "shell/orvendal_mdi.h"
#include "shell/twips.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

std::string NameOf(const QMdiSubWindow* frame) {
    return frame && frame->widget() ? frame->widget()->objectName().toStdString() : std::string();
}

// The gap the placement rules leave between windows: 20 twips.
int Gap() { return std::max(1, TwipsToPixels(20)); }

// The shown frames of Area, bottom first (Frame among them, shown or not), each at the rectangle
// Where gives it; Index is set to Frame's.
std::vector<StandingFrame> ShownFrames(const QMdiArea* area, const QMdiSubWindow* frame,
                                       const std::function<QRect(const QMdiSubWindow*)>& where, size_t& index) {
    std::vector<StandingFrame> standing;
    for (const QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isVisible() && sub != frame) continue;
        if (sub == frame) index = standing.size();
        standing.push_back({where(sub), TitleBarHeight(sub)});
    }
    return standing;
}

}  // namespace

QMdiSubWindow* OrvendalMDI::FrameNamed(const std::string& name) const {
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (NameOf(sub) == name) return sub;
    return nullptr;
}

const OrvendalMDI::Placement* OrvendalMDI::PlacementOf(const QMdiSubWindow* frame) const {
    const std::string name = NameOf(frame);
    if (name.empty()) return nullptr;
    const auto it = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) { return p.name == name; });
    return it == placements_.end() ? nullptr : &*it;
}

OrvendalMDI::Placement* OrvendalMDI::PlacementOf(const QMdiSubWindow* frame) {
    return const_cast<Placement*>(std::as_const(*this).PlacementOf(frame));
}

void OrvendalMDI::SetPlacement(const std::string& name, QPoint topLeft, PlaceOrigin origin) {
    auto it = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) { return p.name == name; });
    if (it == placements_.end()) {
        Placement added;
        added.name = name;
        it = placements_.insert(placements_.end(), added);
    }
    it->rule = topLeft;
    it->home = topLeft;
    it->origin = origin;
    it->userMoved = false;
    it->placed.reset();
    it->storedSize.reset();
    it->quitSize.reset();
    it->storedUserSized = false;
    it->storedStack = 0;
    if (QMdiSubWindow* frame = FrameNamed(name)) PutFrame(frame, topLeft);
}

void OrvendalMDI::SetStoredFrame(const std::string& name, std::optional<QSize> size, bool userSized, int stack) {
    const auto it = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) { return p.name == name; });
    if (it == placements_.end()) return;
    it->storedSize = it->quitSize = size;
    it->storedUserSized = userSized;
    it->storedStack = stack;
    // A frame that exists takes its size at once, before the first refresh fits it to its
    // content; the User dialog, created after that, takes it as start-up shows it.
    if (QMdiSubWindow* frame = FrameNamed(name)) ApplyStoredFrame(*it, frame);
}

void OrvendalMDI::ApplyStoredFrame(Placement& p, QMdiSubWindow* frame) {
    // A size the user gave is theirs; any other is no smaller than what the window asks for now.
    if (p.storedSize) {
        const QSize size = p.storedUserSized ? *p.storedSize : p.storedSize->expandedTo(frame->sizeHint());
        if (size != frame->size()) frame->resize(size);
    }
    if (p.storedUserSized) MarkUserSized(frame);
    p.storedSize.reset();
    p.storedUserSized = false;
}

int OrvendalMDI::StackTurn(const std::string& name) const {
    int turn = 0;
    for (const QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isHidden()) continue;
        ++turn;
        if (NameOf(sub) == name) return turn;
    }
    return 0;
}

void OrvendalMDI::PutFrame(QMdiSubWindow* frame, QPoint to) {
    if (Placement* p = PlacementOf(frame)) p->placed = to;
    if (frame->pos() != to) frame->move(to);
}

void OrvendalMDI::MoveFrame(QMdiSubWindow* frame, QPoint topLeft) {
    if (Placement* p = PlacementOf(frame)) p->home = topLeft;
    PutFrame(frame, topLeft);
}

void OrvendalMDI::FollowUser(Placement& p, const QMdiSubWindow* frame) {
    if (!frame) return;
    // A frame that stands elsewhere than the program last put it was moved by the user: its place
    // is where it stands now.
    if (p.placed && frame->pos() != *p.placed) {
        p.home = frame->pos();
        p.placed = frame->pos();
        p.userMoved = true;
    }
    if (UserSized(frame) || UserDragged(frame)) p.userMoved = true;
}

bool OrvendalMDI::PlacedByUser(const std::string& name) const {
    const auto it = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) { return p.name == name; });
    if (it == placements_.end()) return false;
    const QMdiSubWindow* frame = FrameNamed(name);
    return it->origin == PlaceOrigin::User || it->userMoved || (frame && it->placed && frame->pos() != *it->placed) ||
           UserSized(frame) || UserDragged(frame);
}

void OrvendalMDI::KeepFrameInside(QMdiSubWindow* frame, bool clear) {
    const QRect room = area_->viewport()->rect();
    if (!frame || room.isEmpty()) return;
    Placement* p = PlacementOf(frame);
    if (p) FollowUser(*p, frame);
    const QPoint home = p ? p->home : frame->pos();
    const QRect atHome(home, frame->size());
    if (room.contains(atHome)) {
        PutFrame(frame, home);
        return;
    }
    if (!clear) {
        PutFrame(frame, QPoint(std::clamp(home.x(), room.left(), std::max(room.left(), room.right() + 1 - frame->width())),
                               std::clamp(home.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame->height()))));
        return;
    }
    // Among the shown windows as they stand, the frame at its place.
    size_t index = 0;
    const std::vector<StandingFrame> standing = ShownFrames(
        area_, frame, [&](const QMdiSubWindow* sub) { return sub == frame ? atHome : sub->geometry(); }, index);
    PutFrame(frame, ClearPlaceInside(standing, index, room, Gap()));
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
    struct Arranged {
        Placement* placement;
        QMdiSubWindow* frame;
        size_t order;
    };
    std::vector<Arranged> arranged;
    std::vector<const QMdiSubWindow*> movable;
    std::vector<Placement*> standingDefaults;  // shown at places the program chose, placed before
    std::vector<QMdiSubWindow*> kept;          // shown, not arranged now: kept inside the area
    bool newlyShown = false;
    for (size_t i = 0; i < placements_.size(); ++i) {
        Placement& p = placements_[i];
        QMdiSubWindow* frame = FrameNamed(p.name);
        if (!frame) continue;
        FollowUser(p, frame);
        const bool shown = frame->isVisible() && !frame->isMaximized() && !frame->isMinimized();
        if (shown && !p.shown) {
            p.shownTurn = arrangeTurn_;
            p.shownAt = p.home;
            newlyShown = true;
        }
        p.shown = shown;
        if (!shown) {
            p.arranged = false;
            p.restored = false;
            continue;
        }
        // Start-up shows a window whose place is stored where the last session left it.
        if (starting_ && !p.arranged && p.origin != PlaceOrigin::Rules) p.restored = p.arranged = true;
        const bool users = PlacedByUser(p.name);
        // A window at its default place follows the area as it changes; one the program placed
        // in an earlier session, or arranged as it opened, keeps that place.
        const bool arrange = !users && !p.restored &&
                             (!p.arranged || (everyWindow && p.origin == PlaceOrigin::Rules) || frame->widget() == opened);
        if (!arrange) {
            if (!users && p.arranged) standingDefaults.push_back(&p);
            kept.push_back(frame);
            continue;
        }
        arranged.push_back({&p, frame, i});
        movable.push_back(frame);
    }
    if (newlyShown) ++arrangeTurn_;
    // The area changed: every window not arranged again goes back to its place, or as near it as
    // the area now allows.
    // Frames that an area too small for them held short take their size again first.
    if (everyWindow) {
        for (QMdiSubWindow* sub : kept) FitFrame(sub->widget());
        KeepFramesInside(kept);
    }
    std::stable_sort(arranged.begin(), arranged.end(), [](const Arranged& a, const Arranged& b) {
        return a.placement->shownTurn < b.placement->shownTurn ||
               (a.placement->shownTurn == b.placement->shownTurn && a.order < b.order);
    });
    // Every other shown window stands where it is, bottom first; those the program placed may be
    // nudged.
    std::vector<StandingFrame> others;
    std::vector<QMdiSubWindow*> otherFrames;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && std::find(movable.begin(), movable.end(), sub) == movable.end()) {
            const bool nudgeable = std::any_of(standingDefaults.begin(), standingDefaults.end(),
                                               [&](const Placement* p) { return p->name == NameOf(sub); });
            others.push_back({sub->geometry(), TitleBarHeight(sub), nudgeable});
            otherFrames.push_back(sub);
        }
    // The events list, whose height the user has not chosen, may take the room the others leave,
    // as much as a busy day's rows ask for.
    std::vector<FrameToPlace> frames;
    for (const Arranged& a : arranged) {
        if (!a.placement->ruleSize.isValid()) a.placement->ruleSize = a.frame->size();
        FrameToPlace f;
        // Rearranged for a new area, a window starts again from its default place; opened, from
        // where it stood when it was shown.
        f.rule = QRect(everyWindow ? a.placement->rule : a.placement->shownAt, a.frame->size());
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
    const int gap = Gap();
    std::vector<QRect> places = ArrangeFrames(frames, others, room, gap);
    // A window just opened that buries a title bar may move the windows the program placed out
    // of its way.
    if (opened && !everyWindow && arranged.size() == 1 && arranged[0].frame->widget() == opened && !frames[0].flexible)
        if (const auto nudged = NudgeForTitleBars(frames[0], places[0], others, room, gap)) {
            places[0] = nudged->place;
            for (size_t i = 0; i < otherFrames.size(); ++i)
                if (nudged->standing[i] != others[i].rect) MoveFrame(otherFrames[i], nudged->standing[i].topLeft());
        }
    for (size_t i = 0; i < arranged.size(); ++i) {
        const Arranged& a = arranged[i];
        if (a.frame->size() != places[i].size()) a.frame->resize(places[i].size());
        MoveFrame(a.frame, places[i].topLeft());
        a.placement->arranged = true;
    }
    arranging_ = false;
}

void OrvendalMDI::SettleStartLayout() {
    // The User dialog is created after the first refresh.
    if (const QMdiSubWindow* user = FrameNamed("User"); user && !user->isHidden()) FitUserFrame();
    ArrangeDefaultPlacements();
    starting_ = false;
    // Stacked as they were left, bottom first; a window the store gives no turn stays below.
    std::vector<std::pair<int, QMdiSubWindow*>> turns;
    for (const Placement& p : placements_)
        if (QMdiSubWindow* frame = FrameNamed(p.name); frame && p.restored && p.storedStack > 0)
            turns.emplace_back(p.storedStack, frame);
    std::stable_sort(turns.begin(), turns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [turn, frame] : turns) frame->raise();
    const QRect room = area_->viewport()->rect();
    if (room.isEmpty()) return;
    // A window whose content grew since the last Quit grows where it stands, unless it would then
    // bury a title bar (or have its own buried): then it takes the nearest place that buries none.
    // The windows are taken at their places, not where an area the window system has not given its
    // final size yet may have pushed them.
    const auto atHome = [this](const QMdiSubWindow* sub) {
        const Placement* p = PlacementOf(sub);
        return QRect(p ? p->home : sub->pos(), sub->size());
    };
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder)) {
        const Placement* p = PlacementOf(sub);
        if (!p || !p->restored || !sub->isVisible() || !p->quitSize) continue;
        if (sub->width() <= p->quitSize->width() && sub->height() <= p->quitSize->height()) continue;
        size_t index = 0;
        const std::vector<StandingFrame> standing = ShownFrames(area_, sub, atHome, index);
        if (!TitleBarsClear(standing, index)) MoveFrame(sub, ClearPlaceInside(standing, index, room, Gap()));
    }
    // A window whose place lies outside the area stands at the nearest place inside it that
    // buries no title bar, until the area holds its place again.
    std::vector<QMdiSubWindow*> restored;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (const Placement* p = PlacementOf(sub); p && p->restored && sub->isVisible()) restored.push_back(sub);
    KeepFramesInside(restored);
}

void OrvendalMDI::KeepFramesInside(const std::vector<QMdiSubWindow*>& frames) {
    // Those whose places lie inside the area stand there first: the others find their places
    // among them, not among windows the area pushed aside before.
    const QRect room = area_->viewport()->rect();
    std::vector<QMdiSubWindow*> outside;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder)) {
        if (std::find(frames.begin(), frames.end(), sub) == frames.end()) continue;
        Placement* p = PlacementOf(sub);
        if (p) FollowUser(*p, sub);
        if (p && room.contains(QRect(p->home, sub->size())))
            PutFrame(sub, p->home);
        else
            outside.push_back(sub);
    }
    for (QMdiSubWindow* sub : outside) KeepFrameInside(sub, true);
}

}  // namespace orv
