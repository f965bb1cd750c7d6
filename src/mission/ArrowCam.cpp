/*
 * Copies the followed transform's position and rotation every frame; without one it logs an error
 * at start and stays put.
 */
#include "mission/ArrowCam.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

void ArrowCam::Start() {
    if (!Player) engine::Log::Error("ArrowCam: " + gameObject().Path() + " has nothing to follow");
}

void ArrowCam::Update() {
    if (!Player) return;
    transform().SetPosition(Player->position());
    transform().SetRotation(Player->rotation());
}
