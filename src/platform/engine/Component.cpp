/*
 * Passes a component's requests for delayed calls, routines and enabling on to its world, handing
 * itself over as the one they belong to. The world pointer is null until the component is
 * attached, so none of these requests can be made from a constructor.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

Component::~Component() = default;

void Component::FixedUpdate() {}
void Component::Update() {}
void Component::LateUpdate() {}
void Component::OnPostRender() {}

void Component::RefreshRuns() {
    runs_ = live_ && !destroyed_ && owner_->activeInHierarchy() && !owner_->IsDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A destroyed component still records the flag, but the world is no longer asked to act on it.
    if (!destroyed_) world().RefreshComponent(*this);
}

void Component::Invoke(std::string name, double seconds, std::function<void()> fn) {
    world().ScheduleCall(*this, std::move(name), seconds, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
    world().CancelCalls(*this, name, false);
}
void Component::CancelInvoke() {
    // True asks for every call, whatever its name.
    world().CancelCalls(*this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
    return owner_->world().HasCall(*this, name);
}

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
    return world().StartRoutine(*this, std::move(name), std::move(routine));
}
void Component::StopCoroutine(std::string_view name) {
    world().StopRoutines(*this, name, false);
}
void Component::StopAllCoroutines() {
    world().StopRoutines(*this, {}, true);
}

}  // namespace engine
