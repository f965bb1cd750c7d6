/*
 * Rebuilds the kept list of parentless, undestroyed objects on the first read after it went stale,
 * in objects_ order.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace engine {

Scene::~Scene() = default;

const std::vector<GameObject*>& Scene::Roots() const {
    if (rootsStale_) {
        roots_.clear();
        for (auto& o : objects_) {
            if (!o->parent() && !o->IsDestroyed()) roots_.push_back(o.get());
        }
        rootsStale_ = false;
    }
    return roots_;
}

}  // namespace engine
