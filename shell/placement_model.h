// Where the child windows' frames stand in the main window's document area. It needs no widget:
// the main window tells it what happens (shell/frame_placement.h) and moves, sizes and stacks the
// frames as it answers.
//
// It keeps these rules after every event, and nothing else moves or sizes a frame:
//
// 1. Reachable. A frame's place is where the user last put it, else where it was first put (a
//    first start, rule 5, or its first opening, rule 4), or where an opening or a start's cut of
//    its size brought it inside (rules 4 and 3). Its title bar is reachable where the bar's full
//    height and at least a quarter of its width lie inside the area. A normal frame (rule 7) stands
//    at its place where its title bar is reachable there, else at the nearest position where it is
//    (Standing). Where a frame stands depends on its place, its size and the area alone: an area
//    that shrinks and grows back gives back every frame, and a start in the area of the last Quit
//    gives back that Quit's layout.
// 2. Still. No frame moves for anything but rule 1: not for a window opened, closed or raised, nor
//    for a frame that grows or shrinks. Content changes a frame's size with its top-left corner
//    fixed. Frames may overlap and cover title bars after the user's acts and openings, as in every
//    desktop MDI program; the Window menu brings any of them up.
// 3. Sizes. A frame is as large as its content asks, plus the user's extra width and height where
//    the user resized it. The extra is kept across content changes and starts, and is never
//    negative: a frame the user made smaller than its content keeps that size only until its
//    content changes or the program starts again; then the content shows whole (the dawn-to-dusk
//    bars shown again are whole, whatever the user did while they were hidden). Nothing else
//    sizes a frame: an opening never enlarges one. At a start no frame is larger than the largest
//    area the main window leaves (on the largest screen) in a dimension where its content is not:
//    a larger size was edited into the store, and its extra gives way, never the content. A frame
//    so cut comes wholly inside the area where it fits (Inside), which is its place from then on.
//    Where the store did not say what the window asked for (Frame::unasked), the frame's size is
//    the stored one, so cut, until the window first asks; the extra is then that size's over it.
// 4. Openings. A window opens at its place (rule 1): where the user put it, or where it stood when
//    it last closed; where part of it would lie outside the area there (a place kept from a larger
//    screen), at the nearest position wholly inside wherever it fits (Inside), so that all its
//    buttons are in reach. One without a place yet comes wholly inside the area wherever it fits
//    there too; among such positions, where it covers least of the normal frames' title bars (and
//    the frames above it least of its own); among those, nearest its default place. One wider or
//    taller than the area comes at the area's left or top edge (or, with a place, the nearest
//    position where the area shows as much of it as it can). That is its place from then on. It
//    comes on top and active; no other frame moves for it. A window a start shows of its own
//    accord goes below the others, and a start stacks the others as the last Quit left them. The
//    user's move, resize or raise puts a frame on top; the active frame is the top one.
// 5. First start (no frame has a place: an empty store, or after Reset All Preferences). The shown
//    frames are laid out, stacked as the start stacked them: every frame wholly inside the area, no
//    frame over another's title bar; among such layouts, the one where the fewest frames are half
//    hidden or more, then where frames hide the least of each other, then each frame as near its
//    default place as that allows, in the order of their default places (the order Start is given
//    them): of two that want one place, the first has it (shell/placement_arranger.h says which
//    layouts it weighs, and proves its choice the best of them). Only where no such layout is
//    found (an area narrower or lower than the frames need) are they cascaded instead, bottom first, each a title bar's height below
//    and to the right of the one under it, so that the frames above leave the title bars below
//    whole; a frame that fits the area stays wholly inside it even there (the time panel, on top,
//    with its close box). Until the user's first step (a window opened, closed, moved, resized or
//    raised) this is chosen anew whenever the area changes, and so are the places of the windows
//    any other start shows without a place of their own (rule 4): the window system may maximise
//    the main window only after the start. That too depends on the sizes and the area alone.
// 6. The main window's normal size fits the available area of the screen it is on (OnScreen).
// 7. States. A frame is normal, minimised or maximised, as the user made it (its title bar's
//    buttons, its system menu, a double-click on its title) or as the document area made it
//    (while the active frame is maximised, the frame that becomes active comes maximised and that
//    one normal again). What a frame shows in a state is the area's own: minimised, a small title
//    bar in a row at the area's bottom; maximised, the whole area. The model places nothing for a
//    state: a frame's place, size and extra are its normal ones, which a state leaves as they are
//    (the user's drags of a minimised bar are not its place) and only its content changes, and
//    rules 1 and 4 weigh normal frames alone. Restored, a frame stands where rule 1 puts it, with
//    its size (rule 3). A minimised frame goes below every other once another frame comes on top,
//    as the area lowers it. A window closed keeps its state, but one closed minimised opens normal,
//    so that its window shows. A Quit stores the normal places and sizes; the states are not
//    stored, and a start shows every frame normal.
//
// Nothing else is kept: no layout per area size, and no frame moves to make room for another.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "shell/placement_geometry.h"

namespace orv::placement {

// Rule 7: what the document area shows of a frame.
enum class State { Normal, Minimised, Maximised };

struct Frame {
    std::string name;
    int title = 0;      // the height of its title bar
    Size content;       // what its window asks for
    Size extra;         // the user's width and height over the content, never negative
    Size size;          // its size: the content's plus the extra, or the user's own (rule 3)
    std::optional<Point> place;  // none while it has only its default place
    Point defaultPlace;
    bool shown = false;
    State state = State::Normal;  // rule 7; kept while the window is closed, as the area keeps it
    int stackTurn = 0;  // at a start and a Quit: its turn in the stacking, 1 the bottom; 0 none
    // The size the store gave a frame the user sized, where the store said nothing of what its
    // window asked for then (a size edited by hand, an earlier build's store): until the window
    // first asks (ContentResized), Content is a guess, and the extra is what this size has over
    // what the window asks for then (rule 3). No larger than the largest area from the start on.
    std::optional<Size> unasked;
};

// Rule 1: where a frame of Size with a title bar Title high stands in an area of Area when its
// place is Place.
Point Standing(Point place, Size size, int title, Size area);

// Rule 4: the position for a frame of Size, with a title bar Title high: wholly inside the area
// where it fits (at the area's left or top edge in a dimension where it does not); there, where it
// covers least of TitleBars (those of the shown frames below it) and Above (the shown frames above
// it) covers least of its own; then, nearest DefaultPlace.
Point LeastCovering(Size size, int title, Point defaultPlace, const std::vector<Rect>& titleBars,
                    const std::vector<Rect>& above, Size area);

// Rule 4: the position nearest Place where a frame of Size lies wholly inside the area; in a
// dimension where it does not fit, the nearest where the area shows as much of it as it can.
Point Inside(Point place, Size size, Size area);

class PlacementModel {
public:
    // Frames in the order of their default places; shown ones stacked by their turns, those
    // without one below the others. Largest: the largest area the main window leaves its frames
    // (rule 3); none where the start knows no screen.
    void Start(std::vector<Frame> frames, Size area, Size largest = kNoLargest);
    static constexpr Size kNoLargest{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    // A window shown; it comes on top.
    void Open(const std::string& name);
    void Close(const std::string& name);
    // The user dragged the frame to To, or resized it to To; either puts it on top. A frame that is
    // not normal keeps its place and size (rule 7).
    void UserMove(const std::string& name, Point to);
    void UserResize(const std::string& name, Rect to);
    void Raise(const std::string& name);
    // The document area shows the frame in State (rule 7).
    void SetState(const std::string& name, State state);
    void AreaResized(Size area);
    // The window's content asks for Size.
    void ContentResized(const std::string& name, Size content);
    // What the next start needs: the frames with their turns in the stacking.
    std::vector<Frame> Quit() const;

    bool started() const { return started_; }
    Size area() const { return area_; }
    const std::vector<Frame>& frames() const { return frames_; }
    const Frame* Find(const std::string& name) const;
    // Where a shown frame stands when normal (rule 1): where it comes back to from another state.
    Rect At(const Frame& f) const;
    // The shown frames' names, bottom first; the last is the active one.
    std::vector<std::string> Stacking() const;
    std::string Active() const;

private:
    Frame* Get(const std::string& name);
    void ToTop(const std::string& name);
    // Rule 4 for the frame: its place among those shown.
    void PlaceOpening(Frame& f);
    // Rule 5.
    void FirstStart();
    // Rule 4 for the windows the start shows that have no place yet (StartPlaced).
    void PlaceStartShown();

    bool started_ = false;
    bool untouched_ = false;  // no step of the user's since the start
    bool firstStart_ = false; // the start was a first start (no frame had a place)
    // The frames a start that is no first start placed itself (shown, with no place of their own),
    // bottom first: placed again as the area changes until the user's first step.
    std::vector<std::string> startPlaced_;
    Size area_;
    std::vector<Frame> frames_;
    std::vector<std::string> stack_;  // shown frames, bottom first
};

// The main window's rectangle on a screen: a stored rectangle that lies partly off the screen's
// available rectangle is brought wholly onto it, no larger than it.
Rect OnScreen(const Rect& stored, const Rect& screen);

}  // namespace orv::placement
