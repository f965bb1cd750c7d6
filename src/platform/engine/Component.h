#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Base of every behaviour attached to a game object. The world calls the
// hooks below; a component never calls its own hooks.
//
// Order for one component: Awake and OnEnable when its object first becomes
// active in the hierarchy (or, inside a scene build, once the whole scene is
// built); Start once, at the beginning of the first frame after that; then each
// frame FixedUpdate (zero or more times), Update, LateUpdate, OnPostRender.
// OnDisable when it or its object stops being active; OnDestroy at the end of
// the frame it was destroyed in, if it had ever been awoken.
//
// Each starts a cache line, so that what a frame reads of every component
// (its flag, its object, transform and world) takes one.
class alignas(64) Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: it receives callbacks.
    bool isActiveAndEnabled() const { return live_; }

    // Delayed calls: `fn` runs `seconds` of game time from now, on the world's
    // clock, so a time scale of 0 holds it. Scheduling a name again adds a
    // second pending call. Pending calls end with the component.
    void Invoke(std::string name, double seconds, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();  // every pending call of this component
    bool IsInvoking(std::string_view name) const;

    // Routines run until they return, are stopped by name, or their object is
    // deactivated or destroyed. A started routine runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine) { return StartCoroutine({}, std::move(routine)); }
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // A token that expires when the component is destroyed. Callbacks that
    // outlive a scene object hold it instead of the object.
    std::weak_ptr<void> Lifetime() const { return alive_; }
    bool IsDestroyed() const { return destroyed_; }

    // Wraps a callable so that it does nothing once this component is gone.
    template <class F>
    auto Guard(F fn) const {
        return [alive = Lifetime(), fn = std::move(fn)](auto&&... args) {
            if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }

protected:
    // Lifecycle hooks, called by the world only.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks do nothing unless overridden; they are defined apart, so
    // that the frame loop's calls are plain virtual calls rather than guesses
    // of this empty body.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnPostRender();  // after the frame is drawn; runs at any time scale
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics contacts with trigger volumes, once per physics step.
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    // The app goes to the background (true) or comes back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

public:
    // The per-frame hooks, as bits of the mask a component class overrides.
    enum FrameHook : unsigned char {
        kFixedUpdateHook = 1,
        kUpdateHook = 2,
        kLateUpdateHook = 4,
        kPostRenderHook = 8,
        kEveryFrameHook = 15,
    };

private:
    friend class World;
    friend class GameObject;

    void RefreshRuns();

    // What a frame reads of every component comes first, together.
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, reached every frame
    World* world_ = nullptr;          // the owner's
    // Live, not destroyed, on an active object not being destroyed: what the
    // frame's passes call, in one flag. Set again wherever one of those changes.
    bool runs_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingWake_ = false;                    // added inside a build; wakes when the build ends
    unsigned char frameHooks_ = kEveryFrameHook;  // the world calls only these each frame
    unsigned long long serial_ = 0;               // order of attachment, world-wide
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
