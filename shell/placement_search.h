// The searches the placement model makes for a frame's place: how much title bar a frame buries at
// a place, the place among the others that buries least, and the arrangement of the windows at the
// placement rules' places. No Qt (shell/placement_geometry.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/placement_geometry.h"

namespace orv::placement {

// A frame standing in the area: its rectangle and the height of its title bar.
struct Standing {
    Rect rect;
    int title = 0;
};

// What a frame at a place does to the title bars around it: how many title bars, its own or those
// of the frames below it, are then less than a quarter visible (only those it makes so), how much
// title bar is buried in all (its own under the frames above it, and what it covers of those below
// that shows), how much of the title bars it lies over or under (whether others cover them too),
// and how much of the other frames it covers.
struct Burying {
    int hidden = 0;
    int64_t titles = 0;
    int64_t overlap = 0;
    int64_t content = 0;
};

// What matters after burying least: moving least (a frame that had to leave its place), or covering
// least of the others (a window opening, which is free to go where the area is empty). Or, before
// burying least, moving least among the places that leave every title bar visible (a frame the
// program placed that makes way for a window opening: it moves only as far as its title bar needs).
enum class Priority { Nearest, Clear, Shown };

// The place inside Area for the frame at Index of Stack (bottom first; its rectangle gives its size)
// that buries least, then lies over or under least title bar, then, as Priority says, is nearest
// From or covers least; among places lined up
// with the area's and the other frames' edges, just below their title bars, and where a quarter of
// a title bar stays visible. A frame larger than the area stands at the area's top left corner.
Point LeastBuryingPlace(const std::vector<Standing>& stack, size_t index, Point from, const Rect& area, int gap,
                        Priority priority);

// The places LeastBuryingPlace tries for the frame at Index of Stack, From first.
std::vector<Point> PlacesToTry(const std::vector<Standing>& stack, size_t index, Point from, const Rect& area, int gap);

// What the frame at Index of Stack does to the title bars around it where it stands.
Burying BuryingAt(const std::vector<Standing>& stack, size_t index, const Rect& area);

// Whether the title bar of the frame at Index of Stack is at least a quarter visible inside Area
// under the frames above it.
bool TitleBarSeen(const std::vector<Standing>& stack, size_t index, const Rect& area);

// A frame at the placement rules' place: its place and size there and the height of its title bar;
// a flexible one (the events list) may take any height from its minimum up to Wanted, and a width
// from its minimum up to its own.
struct RuleFrame {
    Rect rule;
    int title = 0;
    bool flexible = false;
    Size minSize;
    int wanted = 0;
};

// Places Frames, in their order, inside Area among the Fixed frames, Gap apart, and returns one
// rectangle per frame. A frame keeps its rules' place when that lies inside the area clear of the
// frames placed before it, else it takes the nearest clear place, else the place where it and the
// others cover one another least, a covered title bar counting far above covered content; a
// flexible frame takes the free rectangle with the most of its wanted height. When that leaves
// frames covering one another, or the flexible frame short of its wanted height, another
// arrangement in which no frame covers another is taken if there is one: one frame first, at any
// place lined up with the area or the fixed frames, the others after it as above; more of the
// wanted height wins, then the places nearest the rules'.
std::vector<Rect> ArrangeAtRules(const std::vector<RuleFrame>& frames, const std::vector<Standing>& fixed,
                                 const Rect& area, int gap);

}  // namespace orv::placement
