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
    int level = 0;  // its turn in the stacking: a higher one lies above (of two at one level, the
                    // one given first)
};

// A first start's search for a layout.
//
// The layouts it weighs: every frame wholly inside the area, no frame over the title bar of a frame
// below it. The frames are laid down from the top of the stacking to its bottom, and each stands,
// given the frames laid down above it, where
// - each of its coordinates is one of its own lines (its default place's, the area's limits: 0 and
//   the area's size less its own), or one where one of its edges, or its title bar's lower edge,
//   meets the far edge of a frame above it (its left edge that frame's right, its right that
//   frame's left; its top that frame's bottom, its bottom or its title bar's lower edge that
//   frame's top), that frame sharing rows with it (for an x) or columns (for a y) there; or
// - it is docked beside the default place of a frame below it that comes before it in the order of
//   their default places, while that place lies inside the area clear of the frames above: edge to
//   edge with that place, a corner at one of its corners (eight positions), which leaves the place
//   to that frame.
// What the frames above hide of a frame, and whether its title bar is clear of them, change only at
// the edges of those frames, and are least only where it touches them or the area's limits: a
// position off those lines slides along its row or its column to one of them without hiding more
// or covering its title bar. Wherever the frames fit one above the other, each title bar just above
// the frame over it and the top frame at the area's bottom, that layout is among these: with the
// frames of a first start, in every area from 743 x 420 up (a 720 x 560 screen's area, narrower than
// the widest frame, has none, and is cascaded). A layout that needs a frame at a line of a frame
// below it (but for the docked positions) is not among them.
//
// Among those layouts it gives the best by this ranking, and proves it best: the fewest frames of
// which half or more is hidden; then the fewest pixels hidden (each frame's pixels under the frames
// above it, summed frame by frame, so a pixel under two frames counts twice); then each frame
// nearest its default place (the squared distance), in the order of the frames given, the first
// first; then, the frames in that order, the least y and then the least x.
//
// Cost: a depth-first search from the top frame down. What a frame loses is final once it is laid
// down, so a branch is bounded below by what the frames laid down lose and what each frame still to
// come loses at least under them (where it stands least hidden; a frame with no place clear of them
// ends the branch), and left when that cannot beat the best found. With the seven frames of a first
// start it looks at about a hundred positions where the frames stand at their default places (1920 x
// 1080 and up), about a thousand on 1280 x 800 and 1366 x 768, and 4 500 to 45 000 on the crowded
// areas (800 x 600, 1024 x 768, the offscreen platform's): a few milliseconds at most
// (bench/arranger_bench.cpp). Odd areas, narrow and tall or wide and low (754 x 1232, 1766 x 497),
// take up to 300 000. Its one limit: it stops after kArrangeLimit positions, over three times what
// those seven frames need on any area from 743 x 420 (the least that holds them) to 2600 x 1450,
// keeping the best found by then (Arrangement::best then false); none found by then counts as none.
inline constexpr int64_t kArrangeLimit = 1'000'000;

struct Arrangement {
    std::vector<Point> at;   // where each piece stands, in the order given
    bool best = false;       // proved the best of all the layouts above
    int64_t positions = 0;   // the positions looked at
};

// The layout of Pieces in an area of Area, or none where the search finds none (a piece larger than
// the area, or no layout of the kind above).
std::optional<Arrangement> ArrangeFully(const std::vector<Piece>& pieces, Size area, int64_t limit = kArrangeLimit);

// Where each of Pieces (in the order of their default places) stands, or none.
std::optional<std::vector<Point>> Arrange(const std::vector<Piece>& pieces, Size area);

}  // namespace orv::placement
