#pragma once

#include <string>
#include <vector>

#include "platform/engine/World.h"

class GameManager;
class InputControl;

namespace engine {
class MapView;
}

// The mission's screen: the HUD with its touch buttons and read-outs, the
// pause panel, the tutorial and help panels, the banners and the popups,
// wired to the mission controller and the player's input.
// `briefing` is what the mission's briefing panel types when the mission opens;
// `map` is the minimap camera's view, drawn into the HUD's minimap frame.
void BuildMissionHud(engine::World& world, GameManager& mission, InputControl& input,
                     std::vector<std::string> briefing, engine::MapView& map);
