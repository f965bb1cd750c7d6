#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Letterbox.h"
#include "platform/engine/Renderer.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace desktop {

// Draws the 3D world: every shown renderer of the world as its shape, in its
// colour, placed by its transform, lit by the scene's environment and seen
// through the player's camera. One instanced draw a shape for what is solid,
// then what shows through, farthest first. Nothing is drawn while no camera
// looks (the screens around the missions). Needs the window's context.
class GlWorld {
public:
    static std::unique_ptr<GlWorld> Create(bool gles, std::string& problem);
    ~GlWorld();
    GlWorld(const GlWorld&) = delete;
    GlWorld& operator=(const GlWorld&) = delete;

    // Returns false when there is no camera to look through: nothing was drawn.
    bool Draw(const engine::World& world, const Letterbox& box);

private:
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
    struct SeeThrough {
        float distance;  // from the eye, for the order of drawing
        int shape;
        Instance instance;
    };
    static constexpr int kShapes = 3;  // box, sphere, capsule

    GlWorld() = default;
    bool Build(bool gles, std::string& problem);
    void Collect(const engine::GameObject& object, const float eye[3]);
    // Draws what Collect gathered into the current viewport; a map has no fog.
    void Render(const float viewProjection[16], engine::Vec3 eye, const engine::Environment& env, bool fog);
    void DrawMap(const engine::MapView& map, const engine::Environment& env, const Letterbox& box);
    void DrawBatch(int shape, const Instance* instances, size_t count);

    GLuint program_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // instances the buffer holds
    std::array<Mesh, kShapes> meshes_;
    GLint viewProjectionAt_ = -1, eyeAt_ = -1, lightDirectionAt_ = -1, lightAt_ = -1, ambientAt_ = -1,
          fogAt_ = -1, fogRangeAt_ = -1;
    // Kept from frame to frame, so that drawing allocates nothing once they have grown.
    std::array<std::vector<Instance>, kShapes> solid_;
    std::vector<SeeThrough> seeThrough_;
    std::vector<const engine::MapView*> maps_;
};

}  // namespace desktop
