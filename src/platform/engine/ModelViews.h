#pragma once

#include "platform/engine/Component.h"

namespace engine {

class GameObject;

// A look at one object of the world, drawn into a widget of a canvas: the
// object and everything under it that the window draws as a model, each
// turning about its own middle, seen from a little above and framed to fill
// the widget, lit as in a showroom. The widget's own picture (a frame or a
// card) is drawn under it, its caption over it.
class ModelView : public Component {
public:
    const GameObject* subject = nullptr;  // nothing is drawn while it is hidden or none
};

// How brightly the glowing parts of this object's model shine: 1 as the model
// was made, 0 dark. Set by the game from its state (a cell as it charges).
class ModelGlow : public Component {
public:
    float strength = 1;
};

}  // namespace engine
