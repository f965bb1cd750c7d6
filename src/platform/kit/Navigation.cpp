/*
 * Turns a mission's solid boxes into a walkable mesh with Recast and Detour, and finds routes and
 * nearby points on it. The boxes go into a height field as columns, which becomes regions,
 * contours, polygons and at last a single Detour tile with a query object over it. Of keeps the
 * latest mesh in statics shared by its callers and rebuilds it when the boxes differ. Route and
 * Nearest round their positions before searching, so that float noise rarely changes the outcome.
 */
#include "platform/kit/Navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace kit {

namespace {

constexpr float kLayer = 0.1f;         // metres: the grid's cell upward
constexpr float kStep = 0.35f;         // metres a walker steps up
constexpr float kBodyHeight = 1.8f;    // metres of room a walker needs over the ground
constexpr float kGroundTop = kStep;    // a box whose top is at most this high is ground
constexpr float kQuantum = 1.0f / 64;  // metres: where a route starts and ends is rounded to this
constexpr int kMaxNodes = 2048;        // the search's room
constexpr int kMaxPolys = 256;         // polygons a route may cross
constexpr unsigned short kWalkable = 1;

// Snaps to the nearest 1/64: 1.01 is 64.64 steps, so it becomes 65/64 = 1.015625.
float Quantised(float v) {
    return std::round(v / kQuantum) * kQuantum;
}

// Whole cells whose middles lie inside [low, high], on a grid starting at `origin`.
void CellsOf(float low, float high, float origin, int count, int& first, int& last) {
    // Cell i has its middle at origin + (i + 0.5) * kCell. From origin 0, a box from 1 to 2 gives
    // cells 2 and 3, with middles 1.25 and 1.75. A box from 0.3 to 0.7 holds no middle and gives
    // first 1, last 0, so the caller's loop runs zero times.
    first = std::max(0, static_cast<int>(std::ceil((low - origin) / NavMesh::kCell - 0.5f)));
    last = std::min(count - 1, static_cast<int>(std::floor((high - origin) / NavMesh::kCell - 0.5f)));
}

// The working pieces of one build, freed together.
struct Workshop {
    rcContext context{false};
    rcHeightfield* field = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    Workshop() = default;
    Workshop(const Workshop&) = delete;
    Workshop& operator=(const Workshop&) = delete;
    ~Workshop() {
        rcFreeHeightField(field);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
    }
};

// Compares count, order and exact coordinates, so a box that moved slightly or changed its place
// in the list counts as a change.
bool SameBoxes(const std::vector<PhysicsWorld::Solid>& solids, const std::vector<Aabb>& boxes) {
    return std::equal(solids.begin(), solids.end(), boxes.begin(), boxes.end(),
                      [](const PhysicsWorld::Solid& s, const Aabb& b) {
                          return s.bounds.min == b.min && s.bounds.max == b.max;
                      });
}

}  // namespace

// The query refers to the mesh, so it goes first. Either may still be null when Build gave up
// halfway.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Each box fills the cells under it as one column from its bottom to its top, straight into the
// height field: no triangles, so no rounding of slanted edges.
std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Aabb>& boxes) {
    if (boxes.empty()) return nullptr;
    engine::Vec3 low = boxes.front().min, high = boxes.front().max;
    for (const Aabb& b : boxes) {
        low = {std::min(low.x, b.min.x), std::min(low.y, b.min.y), std::min(low.z, b.min.z)};
        high = {std::max(high.x, b.max.x), std::max(high.y, b.max.y), std::max(high.z, b.max.z)};
    }
    // The origin is snapped down to whole cells and layers, so the grid lines stay put in the
    // world: a lowest x of -10.3 starts the grid at -10.5.
    const float bmin[3] = {std::floor(low.x / kCell) * kCell, std::floor(low.y / kLayer) * kLayer,
                           std::floor(low.z / kCell) * kCell};
    const float bmax[3] = {std::ceil(high.x / kCell) * kCell, high.y + kBodyHeight,
                           std::ceil(high.z / kCell) * kCell};
    // Both ends are multiples of the cell, so the quotient is whole but for float error; rounding
    // keeps 19.9999 from losing a column.
    const int width = static_cast<int>(std::lround((bmax[0] - bmin[0]) / kCell));
    const int depth = static_cast<int>(std::lround((bmax[2] - bmin[2]) / kCell));
    const int walkableHeight = static_cast<int>(std::ceil(kBodyHeight / kLayer));
    const int walkableClimb = static_cast<int>(std::floor(kStep / kLayer));
    // Spans store their heights in a limited number of bits, so a field with too many layers is
    // refused.
    if (width <= 0 || depth <= 0 || (bmax[1] - bmin[1]) / kLayer >= RC_SPAN_MAX_HEIGHT) return nullptr;

    Workshop w;
    rcContext* ctx = &w.context;
    if (!rcCreateHeightfield(ctx, *w.field, width, depth, bmin, bmax, kCell, kLayer)) return nullptr;
    for (const Aabb& b : boxes) {
        // A box in the way stands a body's width wider on every side, so the walkable ground
        // keeps that far from it without an erosion pass over the whole field.
        const bool ground = b.max.y <= kGroundTop;
        const float room = ground ? 0 : kBodyRadius;
        int x0, x1, z0, z1;
        CellsOf(b.min.x - room, b.max.x + room, bmin[0], width, x0, x1);
        CellsOf(b.min.z - room, b.max.z + room, bmin[2], depth, z0, z1);
        const auto bottom = static_cast<unsigned short>(std::floor((b.min.y - bmin[1]) / kLayer));
        // A box of no height still gets one layer; a span needs its top above its bottom.
        const auto top =
            static_cast<unsigned short>(std::max<float>(bottom + 1, std::ceil((b.max.y - bmin[1]) / kLayer)));
        const unsigned char area = ground ? RC_WALKABLE_AREA : RC_NULL_AREA;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                if (!rcAddSpan(ctx, *w.field, x, z, bottom, top, area, walkableClimb)) return nullptr;
            }
        }
    }
    // The ground is flat: no ledges to drop from, and the polygons need no detail over them.
    rcFilterWalkableLowHeightSpans(ctx, walkableHeight, *w.field);
    // Each stage reads the one before, and the first failure ends the build. Monotone regions need
    // no distance field. Sizes are in cells of 0.25 m²: isolated regions under 8 cells (2 m²) are
    // dropped, and those under 20 (5 m²) are merged where possible. Contours may stray 1.3 cells
    // (0.65 m) from the cell edges, and their outer edges are split at 24 cells (12 m).
    if (!rcBuildCompactHeightfield(ctx, walkableHeight, walkableClimb, *w.field, *w.compact) ||
        !rcBuildRegionsMonotone(ctx, *w.compact, 0, 8, 20) ||
        !rcBuildContours(ctx, *w.compact, 1.3f, static_cast<int>(12 / kCell), *w.contours) ||
        !rcBuildPolyMesh(ctx, *w.contours, DT_VERTS_PER_POLYGON, *w.polygons))
        return nullptr;
    if (w.polygons->npolys == 0) return nullptr;
    // The default query filter passes only polygons with some flag set; left at zero, none would
    // ever be found.
    for (int i = 0; i < w.polygons->npolys; ++i)
        w.polygons->flags[i] = kWalkable;

    // Vertices are in grid units, which cs and ch turn back into metres, so both must match the
    // height field's.
    dtNavMeshCreateParams params{};
    params.verts = w.polygons->verts;
    params.vertCount = w.polygons->nverts;
    params.polys = w.polygons->polys;
    params.polyAreas = w.polygons->areas;
    params.polyFlags = w.polygons->flags;
    params.polyCount = w.polygons->npolys;
    params.nvp = w.polygons->nvp;
    params.walkableHeight = kBodyHeight;
    params.walkableRadius = kBodyRadius;
    params.walkableClimb = kStep;
    rcVcopy(params.bmin, w.polygons->bmin);
    rcVcopy(params.bmax, w.polygons->bmax);
    params.cs = kCell;
    params.ch = kLayer;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;

    // Owned from here on, so an early return also frees whatever mesh and query were already made.
    std::unique_ptr<NavMesh> nav(new NavMesh);
    nav->mesh_ = dtAllocNavMesh();
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        // A mesh set up with DT_TILE_FREE_DATA frees the tile data along with itself; with no mesh
        // to take it over, it is freed here.
        if (!nav->mesh_) dtFree(data);
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kMaxNodes))) return nullptr;
    return nav;
}

// The returned pointer lasts only until a call with different boxes replaces the mesh, so callers
// should ask again rather than keep it.
const NavMesh* NavMesh::Of(const PhysicsWorld& physics) {
    static std::vector<Aabb> builtFrom;
    static std::unique_ptr<NavMesh> built;
    static bool tried = false;
    const std::vector<PhysicsWorld::Solid>& solids = physics.Solids();
    // A failed build is remembered too: the same boxes return null again without another attempt
    // or warning.
    if (tried && SameBoxes(solids, builtFrom)) return built.get();
    std::vector<Aabb> boxes;
    boxes.reserve(solids.size());
    for (const PhysicsWorld::Solid& s : solids)
        boxes.push_back(s.bounds);
    built = Build(boxes);
    builtFrom = std::move(boxes);
    tried = true;
    if (!built) engine::Log::Warning("the enemies find no ground to walk in this mission's boxes");
    return built.get();
}

bool NavMesh::Nearest(engine::Vec3 at, float reach, engine::Vec3& onGround) const {
    const float centre[3] = {Quantised(at.x), Quantised(at.y), Quantised(at.z)};
    // Half sizes: the search box extends `reach` to each side and 0.45 m up and down, so ground
    // far above or below is not considered.
    const float extents[3] = {reach, kStep + kLayer, reach};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // A search that finds nothing still reports success, with a zero reference, so both are
    // checked. `onGround` is left untouched on failure.
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter, &ref, nearest)) || !ref)
        return false;
    onGround = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Snaps both ends to the mesh, finds the polygons between them, then pulls the path tight into
// corners. Though const, it uses the query's shared search nodes, so calls on one mesh must not
// overlap.
std::vector<engine::Vec3> NavMesh::Route(engine::Vec3 from, engine::Vec3 to) const {
    std::vector<engine::Vec3> corners;
    dtQueryFilter filter;
    const float start[3] = {Quantised(from.x), Quantised(from.y), Quantised(from.z)};
    const float goal[3] = {Quantised(to.x), Quantised(to.y), Quantised(to.z)};
    // The start must lie within 1 m of ground on each axis, while the goal may be up to 4 m off
    // it, for example inside an obstacle's margin.
    const float nearStart[3] = {2 * kBodyRadius, kStep + kLayer, 2 * kBodyRadius};
    const float nearGoal[3] = {4, kStep + kLayer, 4};
    dtPolyRef startRef = 0, goalRef = 0;
    float begin[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(start, nearStart, &filter, &startRef, begin)) || !startRef)
        return corners;
    if (dtStatusFailed(query_->findNearestPoly(goal, nearGoal, &filter, &goalRef, end)) || !goalRef) {
        // Without ground near the goal, the route ends where it begins and leads nowhere.
        goalRef = startRef;
        rcVcopy(end, begin);
    }
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, goalRef, begin, end, &filter, polys, &count, kMaxPolys)) ||
        count == 0)
        return corners;
    // A goal that was not reached leaves a path ending at another polygon; the walk then ends at
    // the point of that polygon closest to the goal.
    if (polys[count - 1] != goalRef) query_->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    float points[3 * kMaxCorners];
    int made = 0;
    if (dtStatusFailed(
            query_->findStraightPath(begin, end, polys, count, points, nullptr, nullptr, &made, kMaxCorners)))
        return corners;
    // Point 0 is the start, where the walker already is, so three points give two corners. A
    // longer path is cut at kMaxCorners points, which leaves at most 31 corners.
    for (int i = 1; i < made; ++i)
        corners.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    return corners;
}

}  // namespace kit
