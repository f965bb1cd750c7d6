#include "platform/desktop/ViewCulling.h"

#include <algorithm>
#include <cmath>

namespace desktop {

ViewVolume ViewVolume::Of(const float m[16]) {
    ViewVolume volume;
    // Row i of the matrix is m[i], m[4 + i], m[8 + i], m[12 + i]; each plane is row 4 plus or minus row 1..3.
    auto row = [m](int i, int column) { return m[column * 4 + i]; };
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            float* plane = volume.planes_[axis * 2 + side];
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (int column = 0; column < 4; ++column)
                plane[column] = row(3, column) + sign * row(axis, column);
            const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (length > 0) {
                for (int k = 0; k < 4; ++k)
                    plane[k] /= length;
            }
        }
    }
    return volume;
}

bool ViewVolume::Sees(engine::Vec3 centre, float radius) const {
    for (const auto& plane : planes_) {
        if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius)
            return false;
    }
    return true;
}

int DetailLevel(float radius, float distance, float pixelsPerMetreAtOneMetre) {
    // Past about 60 pixels the full mesh's facets no longer show, past 20 the middle one's.
    const float pixels = 2 * radius * pixelsPerMetreAtOneMetre / std::max(distance, 0.01f);
    if (pixels >= 60) return 0;
    if (pixels >= 20) return 1;
    return 2;
}

}  // namespace desktop
