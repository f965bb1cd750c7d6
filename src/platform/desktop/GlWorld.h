#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Letterbox.h"
#include "platform/desktop/ViewCulling.h"
#include "platform/engine/Renderer.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace desktop {

// Draws the 3D world: every shown renderer of the world as its shape, in its
// colour, placed by its transform, lit by the scene's environment and seen
// through the player's camera. What lies outside a view's volume is culled by
// its bounding sphere, and round shapes get fewer triangles the smaller they
// show. One instanced draw a mesh for what is solid, then what shows
// through, farthest first. A map's top view is cut to the circle inside its
// widget. Nothing is drawn while no camera looks (the screens around the
// missions). Needs the window's context.
class GlModels;

class GlWorld {
public:
    static std::unique_ptr<GlWorld> Create(bool gles, std::string& problem);
    ~GlWorld();
    GlWorld(const GlWorld&) = delete;
    GlWorld& operator=(const GlWorld&) = delete;

    // Returns false when there is no camera to look through: nothing was drawn.
    bool Draw(const engine::World& world, const Letterbox& box);
    // Hands the objects that have a model to `models`, which draws them in each view.
    void UseModels(GlModels* models) { models_ = models; }
    // Of the last Draw, its models' included.
    int drawCalls() const;
    size_t triangles() const;
    // Draws every way Draw does, letting nothing through, so that the first
    // frame with a world does not wait for the driver to ready its shaders.
    void Warm();

private:
    struct Program {
        GLuint id = 0;
        GLint viewProjectionAt = -1, eyeAt = -1, lightDirectionAt = -1, lightAt = -1, ambientAt = -1,
              fogAt = -1, fogRangeAt = -1, circleAt = -1;
        bool Link(bool gles, const std::string& fragment, const char* what, std::string& problem);
    };
    struct Mesh {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei count = 0;
    };
    struct Instance {
        float model[16];  // the shape's unit mesh to the world
        float colour[4];
    };
    struct Shown {  // a renderer of this frame, with the sphere around it
        Instance instance;
        engine::Vec3 centre;
        float radius = 0;
        int shape = 0;
    };
    struct Placed {
        float distance;  // from the eye, for the order of drawing
        int mesh;
        Instance instance;
    };
    static constexpr int kShapes = 3;  // box, sphere, capsule
    static constexpr size_t kMeshes = kShapes * kDetailLevels;
    static size_t MeshOf(int shape, int level) { return static_cast<size_t>(shape * kDetailLevels + level); }

    GlWorld() = default;
    bool Build(bool gles, std::string& problem);
    void Collect(const engine::GameObject& object);
    // Sorts what Collect gathered and `volume` sees into the batches of a view;
    // without `perspective` a shape's size on the screen does not fall with distance.
    void Cull(const ViewVolume& volume, engine::Vec3 eye, float pixelsPerMetre, bool perspective);
    // Draws the batches into the current viewport; a map has no fog.
    void Render(const Program& program, const float viewProjection[16], engine::Vec3 eye,
                const engine::Environment& env, bool fog);
    void DrawMap(const engine::MapView& map, const engine::Environment& env, const Letterbox& box);
    void DrawBatch(int mesh, const Instance* instances, size_t count);

    Program view_;  // the player's view
    Program map_;   // a map's, cut to a circle
    GLuint disc_ = 0, discArray_ = 0;
    GLint discCircleAt_ = -1, discFillAt_ = -1;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // instances the buffer holds
    std::array<Mesh, kMeshes> meshes_;
    // Kept from frame to frame, so that drawing allocates nothing once they have grown.
    std::vector<Shown> shown_;
    std::array<std::vector<Instance>, kMeshes> solid_;
    std::vector<Placed> solidOrder_;  // by distance, before they go to their meshes' batches
    std::vector<Placed> seeThrough_;
    std::vector<const engine::MapView*> maps_;
    GlModels* models_ = nullptr;
    int drawCalls_ = 0;
    size_t triangles_ = 0;
    float circle_[3] = {};  // the map's being drawn, window pixels: centre and radius
};

}  // namespace desktop
