/*
 * Maintains the object tree and the state derived from it. A change of active flag or parent first
 * recomputes the flags of the whole subtree, then lets the world bring the components' liveness in
 * line. Attached components are owned here, while parent and child links are plain pointers that
 * own nothing.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string objectName)
    : name(std::move(objectName)),
      world_(world),
      scene_(&scene),
      serial_(world.SerialIn(scene)),
      transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyState();
    world_.RefreshLiveness(*this);
}

// Works from the top down, because each child reads its parent's finished activeInHierarchy_: a
// child with activeSelf_ true under an inactive parent comes out false, and so does everything
// below it.
void GameObject::RefreshHierarchyState() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (const std::unique_ptr<Component>& c : components_)
        c->RefreshRuns();
    for (GameObject* child : children_)
        child->RefreshHierarchyState();
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Walking up from the new parent also catches an object given itself as parent. A cycle would
    // leave root() and Path() without an end.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant");
            return;
        }
    }
    if (parent && parent->scene_ != scene_) {
        Log::Error("SetParent: " + Path() + " and " + parent->Path() + " belong to different scenes");
        return;
    }
    // Read before the links change, while the transform still answers relative to the old parent.
    Vec3 position = transform_.position();
    Quat rotation = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_.Changed();
    world_.RootsChanged();
    if (keepWorldPosition) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
    }
    RefreshHierarchyState();
    world_.RefreshLiveness(*this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

// Takes one name per turn: "a/b" looks for "a" here, then "b" inside it. An empty path returns
// this object. The first child that matches is followed for good, so if it has no "b", a later
// sibling also named "a" is not tried.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_) {
            if (child->name.size() == part.size() && child->name == part && !child->destroyRequested_) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned char frameHooks) {
    component->owner_ = this;
    component->transform_ = &transform_;
    component->world_ = &world_;
    component->serial_ = world_.nextSerial_++;
    component->frameHooks_ = frameHooks;
    // Stays valid after the move below, which hands over the pointer and leaves the component
    // where it is.
    Component& ref = *component;
    components_.push_back(std::move(component));
    ++attachments_;
    // During a build the component is only queued, so its hooks wait until its fields are set;
    // otherwise it is brought to life now, with owner, transform and world already filled in.
    if (world_.batchDepth_ > 0) {
        ref.pendingWake_ = true;
        world_.batch_.push_back(&ref);
    } else {
        world_.RefreshComponent(ref);
    }
}

}  // namespace engine
