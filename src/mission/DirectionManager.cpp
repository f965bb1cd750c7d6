/*
 * Moves the arrow rig with the player and turns the arrow level toward the cell. Start looks the
 * cell up once; Update copies the player's pose first and aims second, because the look point
 * takes its height from the rig just moved.
 */
#include "mission/DirectionManager.h"

#include "mission/Cell.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

DirectionManager* DirectionManager::instance = nullptr;

void DirectionManager::Start() {
    instance = this;
    if (!Player) engine::Log::Error("DirectionManager: " + gameObject().Path() + " has no player to follow");
    if (Cell* cell = world().FindObjectOfType<Cell>()) {
        Target = &cell->transform();
    } else {
        engine::Log::Error("DirectionManager: " + gameObject().Path() + " finds no cell to point at");
    }
}

void DirectionManager::OnDestroy() {
    // A later arrow may have registered itself by now, and its entry must stay.
    if (instance == this) instance = nullptr;
}

// The look point is taken at the rig's own height, so the arrow stays level
// however far above or below the player the cell lies.
void DirectionManager::Update() {
    if (Player) {
        transform().SetPosition(Player->position());
        transform().SetRotation(Player->rotation());
    }
    // Without a cell the rig still follows the player, but the arrow is not aimed.
    if (!Target) return;
    const engine::Vec3 target = Target->position();
    LookPos = {target.x, transform().position().y, target.z};
    if (ArrowObj) ArrowObj->transform().LookAt(LookPos);
}

void DirectionManager::ShowArrow(bool show) {
    if (ArrowObj) {
        ArrowObj->SetActive(show);
    } else {
        engine::Log::Error("DirectionManager.ShowArrow: " + gameObject().Path() + " has no arrow");
    }
}
