#include "mission/MiniMapCam.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/WeaponManager.h"

namespace {

constexpr double kTargetDelay = 0.1;  // seconds: the kit has set up its weapons by then

}  // namespace

void MiniMapCam::Start() {
    Invoke("FindTarget", kTargetDelay, [this] { FindTarget(); });
}

void MiniMapCam::FindTarget() {
    if (kit::WeaponManager::instance) {
        target = &kit::WeaponManager::instance->gameObject();
    } else if (kit::CameraRig::main && kit::CameraRig::main->weaponObj) {
        target = kit::CameraRig::main->weaponObj;
    } else {
        engine::Log::Error("MiniMapCam: " + gameObject().Path() + " finds no weapon manager to follow");
        return;
    }
    targetAlive_ = target->Lifetime();
}

// Height and tilt are the camera's own; only the ground position and the
// heading come from the player.
void MiniMapCam::Update() {
    if (!target || targetAlive_.expired()) return;
    const engine::Vec3 followed = target->transform().position();
    const engine::Vec3 own = transform().position();
    transform().SetPosition({followed.x, own.y, followed.z});
    const engine::Vec3 heading = target->transform().eulerAngles();
    transform().SetRotation(engine::Quat::Euler(transform().eulerAngles().x, heading.y, heading.z));
}
