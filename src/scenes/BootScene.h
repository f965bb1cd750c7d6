#pragma once

#include "platform/engine/World.h"
#include "scenes/Content.h"

struct SceneServices;

// The game's advertisement accounts, as the adapter and its test copy carry
// them: placeholders in each network's form until the game's accounts are set
// up. None of them is a secret.
namespace adaccounts {
inline constexpr const char* AdmobAppId = "ca-app-pub-0000000000000000~0000000000";
inline constexpr const char* AdmobRewardUnit = "ca-app-pub-0000000000000000/0000000000";
inline constexpr const char* UnityGameId = "0000000";
}  // namespace adaccounts

// The start-up scene, first in the build: the monetisation kit's long-lived
// objects (ad pacing, the network adapter, rewards, the coins popup, the
// welcome gift, the menu advertisement, the more-games strip, the web-view
// bridge) and the loading overlay, all kept across scene changes. It heads
// for the menu by itself. `services` must outlive the world.
void BuildBootScene(engine::World& world, const SceneServices& services, const WeaponContent& weapons);
