#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

class GameManager;
class InputControl;

namespace engine {
class MapView;
}
namespace kit {
class CameraRig;
}

// The mission's screen: the HUD with its touch buttons and read-outs, the
// pause panel, the tutorial and help panels, the banners and the popups,
// wired to the mission controller and the player's input.
// `briefing` is what the mission's briefing panel types when the mission opens;
// `map` is the minimap camera's view, drawn into the HUD's minimap frame.
void BuildMissionHud(engine::World& world, GameManager& mission, InputControl& input,
                     std::vector<std::string> briefing, engine::MapView& map);

// Where a point lies as the player looks: ahead, to the right, behind or to
// the left, each a quarter turn wide about its own direction, on the ground's
// plane (height makes no side).
enum class ViewSide { Ahead, Right, Behind, Left };
ViewSide SideOfView(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 point);

// The mark of where a blow came from, with the HUD's red flush: at each enemy
// shot at the player, the bar along the screen's edge on the shooter's side
// shows at once and fades out. The bars hang just before the camera, placed
// each frame at the edges of its view, so that they are drawn over the world
// and never stand in a pointer's way. `marks` are in ViewSide's order.
class HurtDirection : public engine::Component {
public:
    const kit::CameraRig* rig = nullptr;  // the view the bars frame; on its camera
    engine::GameObject* marks[4] = {};
    float strength = 0.7f;  // a bar's alpha at the blow
    float seconds = 1;      // game seconds it takes to fade

    bool Shown(ViewSide side) const { return left_[static_cast<int>(side)] > 0; }

protected:
    void Start() override;
    void Update() override;

private:
    void Place();

    int shotsSeen_ = 0;
    float left_[4] = {};
};
