#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;
class World;

namespace detail {

// Which per-frame hooks T overrides: a hook T inherits from Component names a
// member of Component, one T (or a class between) overrides names a member of
// that class. A final class cannot be looked into this way and gets them all.
template <class T>
struct FrameHookProbe : T {
    static constexpr unsigned char Mask() {
        using Hook = void (Component::*)();
        unsigned char mask = 0;
        if (!std::is_same_v<decltype(&FrameHookProbe::FixedUpdate), Hook>)
            mask |= Component::kFixedUpdateHook;
        if (!std::is_same_v<decltype(&FrameHookProbe::Update), Hook>) mask |= Component::kUpdateHook;
        if (!std::is_same_v<decltype(&FrameHookProbe::LateUpdate), Hook>) mask |= Component::kLateUpdateHook;
        if (!std::is_same_v<decltype(&FrameHookProbe::OnPostRender), Hook>)
            mask |= Component::kPostRenderHook;
        return mask;
    }
};

template <class T>
constexpr unsigned char FrameHooksOf() {
    if constexpr (std::is_final_v<T>) {
        return Component::kEveryFrameHook;
    } else {
        return FrameHookProbe<T>::Mask();
    }
}

}  // namespace detail

// A node of a scene: name, tag, active flag, place in the hierarchy, transform
// and the components it owns. Created and destroyed through the world.
class GameObject {
public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return world_; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Active state: an object is active in the hierarchy when it and every
    // parent are active. Changing it runs OnEnable / OnDisable at once.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy. Keeping the world position is the default, as an editor does.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    GameObject* root();
    // Descendant by names joined with '/', inactive ones included.
    GameObject* Find(std::string_view path) const;
    // Names from the root object joined with '/'.
    std::string Path() const;

    // Components. Adding runs Awake and OnEnable at once when the object is
    // active, unless a scene or prefab is being built (then they run when the
    // build ends, after every field was set).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), detail::FrameHooksOf<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsDestroyed() const { return destroyRequested_; }
    // Components attached to it so far, counted up with each.
    unsigned long long attachments() const { return attachments_; }
    std::weak_ptr<void> Lifetime() const { return alive_; }

private:
    friend class World;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component, unsigned char frameHooks);
    void RefreshHierarchyState();

    World& world_;
    Scene* scene_;
    unsigned long long serial_;  // order in the set of objects that holds it, see World::HookOrder
    // Each component's `runs_` follows the flags that concern it.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool destroyFinished_ = false;  // its OnDestroy hooks ran; freed by the sweep
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned long long attachments_ = 0;  // components attached so far
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// An object's first component of type T, as GetComponent finds it, kept for
// the next look: components are only added after the others, so the one
// found stays the first until it is destroyed, and when none was found there
// is none until a component is added.
template <class T>
class FirstComponent {
public:
    T* Of(const GameObject& object) {
        const bool stale = found_ ? alive_.expired() || found_->IsDestroyed()
                                  : &object != lookedIn_ || object.attachments() != attachmentsSeen_;
        if (stale) {
            found_ = object.GetComponent<T>();
            alive_ = found_ ? found_->Lifetime() : std::weak_ptr<void>();
            lookedIn_ = &object;
            attachmentsSeen_ = object.attachments();
        }
        return found_;
    }

private:
    T* found_ = nullptr;
    std::weak_ptr<void> alive_;
    const GameObject* lookedIn_ = nullptr;  // and its attachments() then, when none was found
    unsigned long long attachmentsSeen_ = 0;
};

}  // namespace engine
