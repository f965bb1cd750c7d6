/*
 * Enables another collider on contact, whatever the touching object is; a repeated contact merely
 * sets the same enabled state again.
 */
#include "mission/EdgeClimbTriggerActivate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kit/Physics.h"

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::GameObject& /*other*/) {
    if (triggerToActivate) {
        triggerToActivate->SetEnabled(true);
    } else {
        engine::Log::Error("EdgeClimbTriggerActivate: " + gameObject().Path() +
                           " has no trigger to switch on");
    }
}
