#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Image;
class SceneLoadOperation;
class Text;
class World;
}  // namespace engine

// The loading screen between the mission selection or a result screen and a
// mission: it mutes the music, loads the scene named in LevelToLoad in the
// background and shows how far the load has come. The engine replaces this
// scene with the loaded one when the load is done.
class Loading : public engine::Component {
public:
    // ------------------------------------------------------------ fields
    // The run's scene to load, the menu when a run starts; whoever opens "Loading" sets it first.
    static std::string& LevelToLoad(engine::World& world);
    std::shared_ptr<engine::SceneLoadOperation> loader;  // the running load
    engine::Image* LoadingBar = nullptr;                 // its fill follows the progress, 0..1
    engine::Text* loadingText = nullptr;                 // progress in whole percent, e.g. "90%"

    // The label for a progress of 0..1: whole percent, a value exactly half-way going to the even neighbour.
    static std::string ProgressText(float progress);

protected:
    void Start() override;  // the screen opens
    void Update() override;
};
