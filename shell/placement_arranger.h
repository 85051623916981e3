// A first start's layout of the shown frames (rule 5 of shell/placement_model.h). No Qt.
#pragma once

#include <optional>
#include <vector>

#include "shell/placement_geometry.h"

namespace orv::placement {

// A frame to lay out.
struct Piece {
    Size size;
    int title = 0;
    Point home;     // its default place
    int level = 0;  // its turn in the stacking: a higher one lies above
};

// A first start's search for a layout. The frames are placed one by one in the order of their
// default places, each wholly inside the area, where it covers no title bar of a frame below it and
// no frame above it covers its own. Among such layouts the search takes the one with the fewest
// frames of which half or more is hidden, then the fewest pixels hidden (counted frame by frame
// over those above it, so a pixel under two frames counts twice: never fewer than are hidden);
// among equal ones, the first found, and the candidates are tried nearest their default places
// first, so a frame that loses nothing there stands at its default place.
//
// Limits: each frame is tried only where its edges meet another's edges, title bar or the area's
// limits, or at its default place's coordinates (what a frame covers changes only there); the
// search is depth first with the best layout so far as its bound, and gives up after
// kArrangeBudget candidate positions, keeping the best found by then. A layout it does not reach
// within that budget counts as none (a cascade then). For the seven frames of a first start it
// takes a few milliseconds at most.
//
// Where each of Pieces (in the order of their default places) stands, or none.
std::optional<std::vector<Point>> Arrange(const std::vector<Piece>& pieces, Size area);

}  // namespace orv::placement
