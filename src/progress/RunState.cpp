#include "progress/RunState.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace progress {

namespace {

// The run's state rides on an object of its own in the surviving set, so it
// is built with the run's world and torn down with it, and nothing else owns it.
class RunStateHolder : public engine::Component {
public:
    RunState state;
};

}  // namespace

RunState& Run(engine::World& world) {
    for (engine::GameObject* root : world.RootObjects()) {
        if (auto* holder = root->GetComponent<RunStateHolder>(); holder && !holder->IsDestroyed())
            return holder->state;
    }
    engine::GameObject& object = world.CreateObject("RunState");
    world.DontDestroyOnLoad(object);
    return object.AddComponent<RunStateHolder>().state;
}

}  // namespace progress
