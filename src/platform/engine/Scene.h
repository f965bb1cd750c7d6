#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The objects of one loaded scene, in creation order. The world keeps two:
// the scene loaded last and the set of objects that survive scene changes.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const { return Roots(); }
    // The same, kept from call to call until an object is created, destroyed or
    // moved in the hierarchy: the driver and the bot look paths up every frame.
    const std::vector<GameObject*>& Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class World;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::vector<GameObject*> roots_;  // of objects_, when not stale
    mutable bool rootsStale_ = true;
};

}  // namespace engine
