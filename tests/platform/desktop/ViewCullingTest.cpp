#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/ViewCulling.h"

namespace {

using desktop::ViewVolume;
using engine::Vec3;

// An eye at the origin looking along +z, 90 degrees high, square, 1 to 100 m.
ViewVolume Ahead() {
    const glm::mat4 view = glm::lookAtLH(glm::vec3{0, 0, 0}, glm::vec3{0, 0, 1}, glm::vec3{0, 1, 0});
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    const glm::mat4 viewProjection = projection * view;
    return ViewVolume::Of(glm::value_ptr(viewProjection));
}

TEST(ViewCullingTest, ASphereIsSeenWhenAnyOfItIsInsideTheVolume) {
    const ViewVolume volume = Ahead();
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    } cases[] = {
        {{0, 0, 10}, 0.5f, true},     // straight ahead
        {{0, 0, -10}, 0.5f, false},   // behind
        {{0, 0, 0.5f}, 0.4f, false},  // nearer than the near plane
        {{0, 0, 0.5f}, 0.6f, true},   // reaching past it
        {{0, 0, 150}, 10, false},     // beyond the far plane
        {{12, 0, 10}, 0.5f, false},   // right of the 45-degree edge
        {{12, 0, 10}, 2, true},       // over it: 12 - 10 = 2 m out, 1.41 m from it
        {{0, -11, 10}, 0.5f, false},  // below
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume.Sees(c.centre, c.radius), c.seen)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
}

TEST(ViewCullingTest, ShapesSmallOnTheScreenTakeCoarserMeshes) {
    // 360 pixels for a metre at a metre: a sphere of radius 0.5 m is 360 pixels tall there.
    EXPECT_EQ(desktop::DetailLevel(0.5f, 1, 360), 0);
    EXPECT_EQ(desktop::DetailLevel(0.5f, 10, 360), 1);  // 36 pixels
    EXPECT_EQ(desktop::DetailLevel(0.5f, 40, 360), 2);  // 9 pixels
    EXPECT_EQ(desktop::DetailLevel(0.5f, 0, 360), 0);   // at the eye
}

}  // namespace
