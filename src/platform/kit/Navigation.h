#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/kit/Physics.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace kit {

// The ground a walking enemy can cover, as a navigation mesh over the
// mission's solid boxes, and the routes over it. The ground is what lies at
// most a step above height 0 with a body's height of room over it, kept a
// body's width from every box; tops of higher boxes are never walked on.
//
// Built once from the boxes, on whole grid cells, so the same boxes give the
// same mesh and the same routes on every compiler.
class NavMesh {
public:
    static constexpr float kCell = 0.5f;        // metres: the grid's cell across
    static constexpr float kBodyRadius = 0.5f;  // metres a route keeps from a box

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The mesh of the given boxes; null when they hold no ground to walk.
    static std::unique_ptr<NavMesh> Build(const std::vector<Aabb>& boxes);
    // The mesh of the physics' solid boxes as they are now: built on the first
    // call and again only when the boxes have changed since.
    static const NavMesh* Of(const PhysicsWorld& physics);

    // The corners of a walk from `from` toward `to`, the last one `to` or, when
    // it cannot be reached, the reachable point nearest it; empty when `from`
    // is off the ground. At most `kMaxCorners`.
    static constexpr int kMaxCorners = 32;
    std::vector<engine::Vec3> Route(engine::Vec3 from, engine::Vec3 to) const;
    // The walkable point nearest `at` within `reach` metres across; false when there is none.
    bool Nearest(engine::Vec3 at, float reach, engine::Vec3& onGround) const;

private:
    NavMesh() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
};

}  // namespace kit
