// A first start's layout of the shown frames (rule 5 of shell/placement_model.h). No Qt.
#pragma once

#include <cstdint>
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

// A first start's search for a layout.
//
// The layouts it may give: every frame wholly inside the area, no frame over the title bar of a
// frame below it. The frames are laid down from the top of the stacking to its bottom, and each
// stands where its two coordinates are among these lines, given the frames above it:
// - its default place's, and the area's limits (0, and the area's size less its own);
// - where one of its edges, or its title bar's lower edge, meets an edge of a frame above it
//   (left, right; top, bottom) that lies across it: an x where that frame shares rows with it,
//   a y where that frame shares columns with it.
// What a frame hides of itself under the frames above it, and whether its title bar is clear of
// them, change only at such lines: every other position can be slid along a row or a column to one
// of them, hiding no more and freeing no title bar less. So wherever a layout of the kind exists
// with each frame at a least-hidden place under those above it, one is among these; and wherever
// the frames fit one above the other, each title bar just above the frame over it and the top frame
// at the area's bottom, that layout is among them (so a first start from 800 x 600 up is never
// cascaded). A layout that needs a frame at a line of a frame below it is not among them.
//
// Among those layouts it gives the best by this ranking, and proves it best: the fewest frames of
// which half or more is hidden; then the fewest pixels hidden (each frame's pixels under the frames
// above it, summed frame by frame, so a pixel under two frames counts twice); then each frame
// nearest its default place (the squared distance), in the order of the frames given, the first
// first; then, the frames in that order, the least y and then the least x.
//
// Cost: a depth-first search from the top frame down that bounds each branch below by what the
// frames still to lay down must hide at least (each at its least-hidden position under those laid
// down) and must lose at least (a frame with no place clear of them ends the branch), and leaves
// a branch that cannot beat the best found. For the seven frames of a first start it looks at a
// few thousand to a few hundred thousand positions on the crowded areas (800 x 531 to 1280 x 731)
// and a few hundred where the frames fit at their default places; bench/arranger_bench.cpp times
// it on the common screens. Its one limit: it stops after kArrangeLimit positions, far beyond what
// the seven frames of a first start need on any area, keeping the best found by then (not proved
// best: Arrangement::best is false); none found by then counts as none.
inline constexpr int64_t kArrangeLimit = 250'000;

struct Arrangement {
    std::vector<Point> at;     // where each piece stands, in the order given
    bool best = false;         // proved the best of all the layouts above
    int64_t positions = 0;     // the positions looked at
};

// The layout of Pieces in an area of Area, or none where the search finds none (a piece larger than
// the area, or no layout of the kind above).
std::optional<Arrangement> ArrangeFully(const std::vector<Piece>& pieces, Size area, int64_t limit = kArrangeLimit);

// Where each of Pieces (in the order of their default places) stands, or none.
std::optional<std::vector<Point>> Arrange(const std::vector<Piece>& pieces, Size area);

}  // namespace orv::placement
