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
    std::string material;  // a texture name of the theme, empty for plain colour
    // A model of the window's set to draw in place of the shape, empty for the
    // shape: placed by the transform, scaled by `size` (one: as it was made),
    // its colours multiplied by `color`.
    std::string model;
};

class RectTransform;

// A second look at the world from this object, drawn into a widget of the
// HUD: straight ahead along the object's forward axis, without perspective,
// the way a map shows the ground. The widget's own picture (a frame) is drawn
// over it.
class MapView : public Component {
public:
    const RectTransform* screen = nullptr;  // the widget it fills; nothing is drawn while it is hidden
    float orthographicSize = 40;            // metres from the view's top edge to its bottom
};

// How the world around the renderers looks: the sky behind them, the fog that
// swallows the far ones and the sunlight on them, which casts their shadows.
// One per scene, set by the scene; without one the front end keeps these
// defaults.
class Environment : public Component {
public:
    Color sky{0.45f, 0.6f, 0.8f, 1};         // behind everything, at the horizon
    Color zenith{0.25f, 0.42f, 0.7f, 1};     // the sky straight overhead
    float clouds = 0;                        // how much of the sky the clouds cover, 0..1
    float stars = 0;                         // how bright the stars of a night sky are, 0..1
    Color fog{0.45f, 0.6f, 0.8f, 1};         // what the far renderers fade into
    float fogStart = 25;                     // metres from the eye where the fog begins
    float fogEnd = 110;                      // metres from the eye where nothing shows through
    Vec3 lightDirection{-0.35f, -1, 0.45f};  // the way the sunlight travels
    Color light{1, 0.96f, 0.88f, 1};         // the sun, or the moon at night: its disc in the sky too
    Color ambient{0.38f, 0.4f, 0.45f, 1};    // the light from everywhere, in the shadows too
};

}  // namespace engine
