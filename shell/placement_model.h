// Where the child windows' frames stand in the main window's document area: one model of the
// frames, the user's acts on them, the area's changes and the program's answers. It needs no
// widget; the main window feeds it Qt's events and moves, sizes and stacks the frames as it answers.
//
// A frame has a place (where it belongs) and stands somewhere (where it is now). Its place is the
// placement rules' place until it is first arranged, then the place the program chose, or the place
// the user gave it by moving or resizing it; its size is its content's, or the user's once the user
// resized it, kept as the user's change to its content's size. It stands at its place whenever the
// area holds it there; elsewhere only to keep inside the area or to keep title bars visible.
//
// A frame's size and its content: until the user resizes a frame, its size is what its content
// asks for. The user's size is kept as the difference from the content's size at the time of the
// user's resize: content that grows or shrinks later (a part shown or hidden, a week more or less)
// changes the frame's size by as much, so the user's width and extra height stay and the content
// is never cut off by more than the user cut it. This model alone keeps that rule (SizeFor); every
// content size the windows ask for reaches it, the user's frames' too.
//
// What the model keeps after every event, whatever came before:
// 1. A title bar counts as visible while a quarter of it shows inside the area, under the frames
//    above it. No frame the program moves, shows or sizes leaves a title bar less visible than
//    that, its own or another's, where some place would keep every title bar visible; among the
//    places that do, it takes the one that buries least title bar, then the one nearest its
//    place (a window opening: the one covering least of the others, then the nearest). A frame
//    that returns to its place stands there even so when the place is the user's, or was taken in
//    an area of this very size: that is the layout the user had here. Where moving the frames the
//    program placed one at a time leaves a title bar hidden (a small area), they are laid anew
//    together, and a cascade a quarter of a title bar apart is tried too: a 640 x 461 area holds
//    every window of a first start so.
// 2. The user's moves, resizes and raises are the user's: what the user moved stays where the
//    user put it, with the user's size, and no other frame moves or changes its turn in the
//    stacking because of it. The program never moves a frame whose place is the user's, except to
//    keep it inside an area too small for its place, or a window grown since off a title bar; it
//    returns there once the area holds it. A frame whose content grows stays at its place, the
//    user's or the program's, wherever the growth leaves every title bar a quarter visible that
//    was; only where it hides one does it move, and then to the nearest place that hides fewest.
// 3. An area that shrinks and grows back gives back the layout it had: every frame stands where it
//    stood in an area of that size, as long as nothing was opened, closed, moved, resized or
//    raised in between; a Quit and a start in between change nothing of this, since what a Quit
//    stores is the places and sizes, not only where the frames stand. The layouts of the last
//    eight area sizes are kept (kKeptLayouts), so that no number of resizes grows the store.
// 4. The user's place and size are kept apart from where the frame stands: a session in a smaller
//    area, and a Quit there, lose nothing of them.
// 5. The active frame is the top one. Stacking changes only when the user raises, moves or resizes
//    a frame (it goes on top), a window opens (on top) or closes; a start stacks the frames as the
//    last Quit left them, and a window the start shows of its own accord below them.
// 6. A window shown moves no other frame where it can help it. Opening, it takes the place that
//    buries least among the frames as they stand, as in 1 (a window opened again: the place where
//    it stood when it closed, where that keeps every title bar visible); only where every such
//    place leaves a title bar less than a quarter visible do frames whose places the program chose
//    make way, each no farther than its title bar needs: to the nearest place where it shows a
//    quarter of its title bar and leaves a quarter of each other one it touches in sight. Frames
//    the user placed never move for it. A window the start shows of its own accord goes below the
//    others, at its place where a quarter of its title bar shows there (the user's place too),
//    else at the nearest place where it does, and no frame moves for it: every frame stands where
//    the last Quit left it. (In an area of another size, where the frames stand anew, at the start
//    or when the area changes before the user's first step, those that moved anyway may move on
//    to keep its title bar in sight, as in 1.)
// 7. Frames at the placement rules' places (a first start, before the user does anything) are
//    arranged anew in every area, from those places, and keep the places they have once the user
//    opens, closes, moves, resizes or raises a window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "shell/placement_geometry.h"
#include "shell/placement_search.h"

namespace orv::placement {

// Who chose a frame's place.
enum class Owner { Rules, Program, User };

struct Frame {
    std::string name;
    int title = 0;         // the height of its title bar
    Size size;             // its own size: its content's, plus the user's change when UserSized
    Size content;          // what its content asks for; 0 by 0 while not heard (see SizeFor)
    bool userSized = false;
    Point place;           // where it belongs
    Owner owner = Owner::Rules;
    Size placedIn;         // the area it took its place in
    Size placedSize;       // its size when it took its place: grown since, it may have to move
    bool shown = false;
    Rect at;               // where it stands while shown
    int stackTurn = 0;     // Start and Quit: its turn in the stacking, 1 the bottom; 0 not shown, or
                           // shown by the start of its own accord (and untouched since)
    // The events list: at the rules' place, the arrangement gives it any height from MinSize up to
    // Wanted, and a width from MinSize's up to its own.
    bool flexible = false;
    Size minSize;
    int wantedHeight = 0;
};

// Where the frames stand in an area of a size: one rectangle per frame, in the frames' order.
struct AreaLayout {
    Size area;
    std::vector<Rect> at;
};

// What a Quit stores and the next start reads: the frames, each with its turn in the stacking, and
// the layouts of the areas the frames stood in since the user's last step (the area at Quit among
// them, the last), which an area of one of those sizes gives back.
// The layouts of the last eight area sizes are kept, the latest last: a main window maximised and
// restored, and moved between a few screens, finds its layouts again, and no number of resizes
// grows what a Quit stores.
inline constexpr size_t kKeptLayouts = 8;
struct Stored {
    std::vector<Frame> frames;
    std::vector<AreaLayout> layouts;  // at most kKeptLayouts, the latest last
};

class PlacementModel {
public:
    // Gap: the room the placement rules leave between frames, in pixels.
    explicit PlacementModel(int gap = 1) : gap_(gap) {}

    // The start: every frame as the store and the placement rules give it, in the order the rules
    // place them, shown or not, with its stored turn in the stacking (frames without one go below
    // the others, in that order), in an area of Area; in an area of a stored layout's size, the
    // frames stand as they stood then.
    void Start(Stored stored, Size area);
    // A window shown, its content at Size: on top, and active.
    void Open(const std::string& name, Size size);
    void Close(const std::string& name);
    // The user dragged the frame to To, or resized it to To; either raises it.
    void UserMove(const std::string& name, Point to);
    void UserResize(const std::string& name, Rect to);
    // The user made the frame active.
    void Raise(const std::string& name);
    // The main window maximised or restored, or moved to another screen: the area's new size.
    void AreaResized(Size area);
    // The window's content asks for another size: the frame takes it, or, sized by the user,
    // changes by as much as its content did (SizeFor).
    void ContentResized(const std::string& name, Size size);
    Stored Quit() const;

    bool started() const { return started_; }
    Size area() const { return area_; }
    const std::vector<Frame>& frames() const { return frames_; }
    const Frame* Find(const std::string& name) const;
    // The shown frames' names, bottom first; the last is the active one.
    std::vector<std::string> Stacking() const;
    std::string Active() const;

private:
    Frame* Get(const std::string& name);
    Rect AreaRect() const { return {0, 0, area_.width, area_.height}; }
    Size SizeInArea(const Frame& f) const;
    // A step of the user's (an opening, a closing, a move, a resize, a raise): the frames at the
    // rules' places keep where they stand as their places, and the layouts kept for other areas
    // no longer hold. A frame that stands away from its place is no longer part of the layout of
    // the area its place was taken in: the user changed that layout without seeing it there.
    void UsersStep();
    // Keeps the layout of this area; gives it back once the area returns to this size.
    void Remember();
    // Keeps only the latest kKeptLayouts layouts, the oldest forgotten.
    void ForgetOldLayouts();
    // Fresh: the frames the start showed of its own accord that the layout given back lacks.
    bool Recall(std::vector<size_t>& fresh);
    // The frames of Shown (shown by the start of its own accord) go below the others, in their
    // order; those of Fresh (without a place in the layout given back) each where it alone buries
    // least: no other frame moves for them.
    void ShowBelow(const std::vector<size_t>& shown, const std::vector<size_t>& fresh);
    // Those of Shown (shown by the start of its own accord, below the others) whose title bars the
    // frames above hide move to the nearest place where a quarter shows: no other frame moves.
    void ShowInSight(const std::vector<size_t>& shown);
    // In an area where the frames stood anew (at a start, or after the area changed): the frames
    // the program placed that stand elsewhere than Stood (where each stood before) though they are
    // not among Moved (those that could not stand at their places); none the user placed, none the
    // start showed of its own accord.
    std::vector<size_t> MovedAnyway(const std::vector<Rect>& stood, const std::vector<size_t>& moved) const;
    // The frames the start showed of its own accord go where their title bars show (ShowInSight);
    // where one still cannot, the frames of Moved, then of AlsoMoved, that moved anyway in this
    // area make room for it.
    void KeepStartShownInSight(const std::vector<size_t>& moved, const std::vector<size_t>& alsoMoved);
    // Moves the frame at Index of frames_ to the nearest place where a quarter of its title bar
    // shows; where none does, to the one where most of it shows.
    void ToSight(size_t index);
    void ToTop(size_t index);
    // The user put the frame at To (Sized: and gave it To's size); it goes on top.
    void UsersRect(Frame& f, Rect to, bool sized);
    // Every shown frame stands anew, from the places alone.
    // Returns the frames that could not stand at their places (or stood at the rules' places).
    std::vector<size_t> Settle();
    // The shown frames as they stand, bottom first, and the index of Frame among them.
    std::vector<Standing> StackOf(const std::vector<size_t>& order) const;
    // Moves the frame at Index of frames_ to the place among the others that buries least.
    void Displace(size_t index, Point from, Priority priority);
    // Frames out of Movable, then out of AlsoMovable, that take part in a title bar less than a
    // quarter visible move to the places that bury least; with Overlaps, those of Movable that lie
    // over or under any title bar too. With MadeWayFrom (where each frame stood before a window
    // opened; the window's own place for the window), a frame of Movable that moved moves again only where
    // that leaves fewer title bars hidden, to the nearest place from where it stood that keeps title
    // bars in sight.
    void Repair(const std::vector<size_t>& movable, const std::vector<size_t>& alsoMovable, bool overlaps,
                const std::vector<Rect>* madeWayFrom = nullptr);
    // Where moving one frame at a time leaves title bars hidden: the frames of Movable laid anew
    // together, bottom first, each at the nearest place where it leaves the title bars below it in
    // sight (Priority::Shown), or as a cascade from the area's top left corner, a quarter of a title
    // bar apart; taken only where fewer title bars are hidden, the one that hides fewest, buries
    // least, then moves least. Returns whether it took one.
    bool Spread(const std::vector<size_t>& movable);
    // How many title bars are less than a quarter visible, how much title bar is buried in all, and
    // how much lies under other frames, whether others cover it too.
    std::tuple<int, int64_t, int64_t> TitleBurial() const;
    // A window opening that still hides a title bar wherever it goes tries the places where it
    // buries title bars only of frames the program placed (one the user placed only where a quarter
    // of its title bar still shows), those frames moved just clear of it (Priority::Shown): the
    // places lined up with the others, then, unless one of those leaves every title bar in sight,
    // the whole area on a grid; it takes one only where fewer title bars are hidden. Moved and
    // Placed as for Nudge. Open calls it again, from where the frames then stand, while each round
    // leaves fewer title bars hidden.
    void MakeWay(size_t opened, Priority priority, std::vector<size_t>& moved, std::vector<size_t>& placed);
    // Frames whose places the program chose, whose title bars Opened hides, move to the nearest
    // place where their title bars show (Priority::Shown); adds those that moved to Moved, and
    // those of them that stood at their places to Placed.
    void Nudge(size_t opened, std::vector<size_t>& moved, std::vector<size_t>& placed);

    int gap_ = 1;
    bool started_ = false;
    Size area_;
    std::vector<Frame> frames_;
    std::vector<size_t> stack_;  // shown frames, bottom first
    // The layout last shown in an area of each size; it holds while no step of the user's came
    // since (Steps).
    struct Kept {
        AreaLayout layout;
        int steps = 0;
    };
    std::vector<Kept> layouts_;
    int steps_ = 0;
    // The frames the start showed of its own accord, until the user's first step.
    std::vector<size_t> startShown_;
};

// The frame's own size once its content asks for Content: the content's size, or, for a frame the
// user sized, the user's size changed by as much as the content changed since (not at all when
// what it asked for before is unknown); never less than its title bar and a row below it.
Size SizeFor(const Frame& f, Size content);

// The main window's rectangle on a screen: a stored rectangle that lies partly off the screen's
// available rectangle is brought wholly onto it, no larger than it.
Rect OnScreen(const Rect& stored, const Rect& screen);

}  // namespace orv::placement
