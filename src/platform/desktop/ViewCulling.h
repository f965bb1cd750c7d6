#pragma once

#include "platform/engine/Math.h"

namespace desktop {

// The space a view sees, as the six planes of its view-projection matrix:
// what lies wholly outside one of them is not drawn.
class ViewVolume {
public:
    // `viewProjection` column by column, as OpenGL takes it; clip space -w..w on every axis.
    static ViewVolume Of(const float viewProjection[16]);
    // Whether any of the sphere around `centre` can show.
    bool Sees(engine::Vec3 centre, float radius) const;

private:
    float planes_[6][4] = {};  // a x + b y + c z + d >= 0 inside, (a, b, c) of length 1
};

// How finely a round shape is drawn, 0 the finest: by the height on the
// screen, in pixels, of its bounding sphere `radius` metres wide at
// `distance` metres, seen through a view `pixelsPerMetreAtOneMetre` strong.
int DetailLevel(float radius, float distance, float pixelsPerMetreAtOneMetre);
inline constexpr int kDetailLevels = 3;

}  // namespace desktop
