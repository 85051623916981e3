/*
 * Gives the squared distance of two points, and clamps candidate coordinates into 0 to Last,
 * sorted and without repeats.
 */
#include "shell/placement_geometry.h"

#include <algorithm>

namespace orv::placement {

int64_t Distance(Point a, Point b) {
    // The differences are squared in 64 bits, so large offsets cannot overflow int.
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void Clamped(std::vector<int>& values, int last) {
    for (int& v : values) v = std::clamp(v, 0, last);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace orv::placement
