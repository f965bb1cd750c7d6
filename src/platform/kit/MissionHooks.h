#pragma once

namespace engine {
class GameObject;
}

namespace kit {

// What the kit tells the running mission, and the little it asks of it. The
// game's mission controller implements it and installs itself for as long as
// its mission scene lives; the kit never names a game class.
class MissionHooks {
public:
    virtual ~MissionHooks() = default;

    // The mission of the current scene, or null between missions.
    static MissionHooks* current;

    virtual void EnemyKilled() = 0;            // a reported death: count, text, target check
    virtual void HeadShot() = 0;               // a hit on a head zone
    virtual void UpdateHealth() = 0;           // player hit points changed
    virtual void ShowSavePopup() = 0;          // player fell below 1 hit point
    virtual void Changeweapon(bool next) = 0;  // out of ammunition: move on
    virtual void UpdateGrenadeText() = 0;      // a grenade was thrown
    virtual void SetAmmoDisplay(int magazine, int reserve) = 0;  // firearm in hand, every frame
    virtual bool PlayerDead() const = 0;                         // the mission has let the player die
    virtual engine::GameObject* EnemyIndicator() const = 0;      // template of the on-screen indicator
    virtual engine::GameObject* CanvasMain() const = 0;          // parent of the indicator clones
};

}  // namespace kit
