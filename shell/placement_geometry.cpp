#include "shell/placement_geometry.h"

namespace orv::placement {

int64_t Distance(Point a, Point b) {
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace orv::placement
