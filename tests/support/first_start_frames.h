// The frames a first start shows, as the program makes them on the suite's fonts at 96 DPI (the
// window tests hold the program to them): size, default place and turn in the stacking (0 the
// bottom), in the order of their default places. No Qt.
#pragma once

#include <vector>

#include "shell/placement_geometry.h"

namespace orv::testing::placement {

struct FirstStartFrame {
    const char* name;
    orv::placement::Size size;
    orv::placement::Point home;
    int turn;
};

// The height of a frame's title bar on the test fonts.
inline constexpr int kFirstStartTitle = 24;

inline const std::vector<FirstStartFrame>& FirstStartFrames() {
    static const std::vector<FirstStartFrame> frames = {
        {"TimeAstro", {633, 276}, {0, 0}, 6},      {"Monthly", {310, 235}, {634, 0}, 3},
        {"Symmetry", {701, 242}, {0, 277}, 2},     {"Events", {624, 195}, {0, 687}, 5},
        {"Hebrew", {743, 141}, {0, 883}, 4},       {"Gregorian", {374, 163}, {702, 236}, 1},
        {"Lunar", {268, 251}, {1078, 212}, 0},
    };
    return frames;
}

}  // namespace orv::testing::placement
