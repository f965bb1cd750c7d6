#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// How an object of the 3D world looks: a simple shape in a colour, placed by
// its transform. The window front end draws every shown renderer; headless,
// it is state only.
class Renderer : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    Renderer() = default;
    Renderer(Shape shape, Vec3 size, Color color) : shape(shape), size(size), color(color) {}

    Shape shape = Shape::Box;
    Vec3 size = Vec3::One();  // metres before the object's scale: box edges, or diameter and height
    Color color = Color::White();
    std::string material;     // a texture name of the theme, empty for plain colour
};

}  // namespace engine
