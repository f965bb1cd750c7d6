#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <functional>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Letterbox.h"
#include "platform/desktop/SurfaceTextures.h"
#include "platform/desktop/ViewCulling.h"
#include "platform/desktop/WindowSettings.h"
#include "platform/engine/Renderer.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace desktop {

class GlModels;

// Draws the 3D world: every shown renderer of the world as its shape, in its
// colour, placed by its transform, lit by the scene's environment and seen
// through the player's camera. A renderer whose material has a surface
// texture is drawn with it (and its normal map), laid on in the world's
// metres from the face's side, so it tiles the same on every box; any other
// keeps its plain colour. The sun casts the solid shapes' shadows (a depth map
// seen from the sun around the player), and the sky behind them runs from the
// horizon to the zenith, with the sun's or the moon's disc, clouds or stars.
// What lies outside a view's volume is culled by its bounding sphere, and
// round shapes get fewer triangles the smaller they show. One instanced draw a
// mesh and material for what is solid, then what shows through, farthest
// first. A map's top view is cut to the circle inside its widget. Nothing is
// drawn while no camera looks (the screens around the missions). Needs the
// window's context.
class GlWorld {
public:
    static std::unique_ptr<GlWorld> Create(bool gles, std::string& problem);
    ~GlWorld();
    GlWorld(const GlWorld&) = delete;
    GlWorld& operator=(const GlWorld&) = delete;

    // Returns false when there is no camera to look through: nothing was drawn.
    // Textures given and not yet uploaded are uploaded first.
    bool Draw(const engine::World& world, const Letterbox& box, const Quality& quality);
    // The surface textures to draw with, uploaded a few at a time by UploadSome.
    void Use(std::shared_ptr<const std::vector<SurfaceTexture>> textures);
    // Uploads the next of the textures given, if any is left; true while some are left.
    bool UploadSome();
    // Hands the objects that have a model to `models`, which draws them in each view.
    void UseModels(GlModels* models) { models_ = models; }
    // Of the last Draw, its models' included.
    int drawCalls() const;
    size_t triangles() const;
    // Links the next of its programs, or draws once in the ways a mission
    // draws, letting nothing through, so that the first frame with a world does
    // not wait for the driver to ready its shaders: a step a frame keeps each
    // frame short. Returns false, saying why, when a program does not build.
    bool Prepare(std::string& problem);
    bool ready() const { return prepared_ == steps_.size(); }

private:
    struct Program {
        GLuint id = 0;
        GLint viewProjectionAt = -1, eyeAt = -1, lightDirectionAt = -1, lightAt = -1, ambientAt = -1,
              fogAt = -1, fogRangeAt = -1, circleAt = -1, tilingAt = -1, shadowMatrixAt = -1;
        bool Link(bool gles, const std::string& defines, const char* what, std::string& problem);
    };
    // The programs of a view: plain or textured, with or without the normal maps.
    struct Programs {
        Program plain, textured, bumped;
        const Program& For(int material, bool effects) const {
            return material == 0 ? plain : effects ? bumped : textured;
        }
    };
    struct Surface {  // a surface texture uploaded
        GLuint colour = 0, normal = 0;
        float metres = 1, glow = 0;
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
        int material = 0;  // 0: plain colour; else the surface's number from 1
        float top = 0;     // the highest point of its box, in metres up
    };
    struct Placed {
        float distance;  // from the eye, for the order of drawing
        int batch;
        Instance instance;
    };
    static constexpr int kShapes = 3;  // box, sphere, capsule
    static constexpr size_t kMeshes = kShapes * kDetailLevels;
    static size_t MeshOf(int shape, int level) { return static_cast<size_t>(shape * kDetailLevels + level); }

    GlWorld() = default;
    bool Build(std::string& problem);
    // The steps Prepare takes, one a call: each program's link, then the warm-up.
    void PlanSteps(bool gles);
    bool LinkSky(bool gles, int cloudy, std::string& problem);
    // The player's view with the sun's shadows or without, a map's, the sun's.
    enum class Pass { Shadowed, Unshadowed, Map, Shadows };
    // `way`: plain, textured or bumped, solid (0 to 2) or see-through (3 to 5).
    void Warm(Pass pass, int way);
    bool BuildShadowMap(std::string& problem);
    void BuildClouds();
    void BuildStars();
    void Collect(const engine::GameObject& object);
    int MaterialOf(const std::string& name) const;
    // Sorts what Collect gathered and `volume` sees into the batches of a view;
    // without `perspective` a shape's size on the screen does not fall with distance.
    // For the shadows only what is solid and stands above the ground's level (y 0) counts:
    // nothing lies below the ground to be shaded by it.
    void Cull(const ViewVolume& volume, engine::Vec3 eye, float pixelsPerMetre, bool perspective,
              bool castersOnly = false);
    // The solid shapes' depth as the sun sees them around `eye`; returns the map's matrix from the world.
    glm::mat4 DrawShadows(engine::Vec3 eye, engine::Vec3 ahead, const engine::Environment& env);
    // Draws the batches into the current viewport; a map has no fog.
    void Render(const Programs& programs, const float viewProjection[16], engine::Vec3 eye,
                const engine::Environment& env, bool fog, const Quality& quality, const float* shadowMatrix);
    struct Caster;
    void DrawCasters(const std::vector<Caster>& casters);  // into the bound map, by their batches
    void DrawSky(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Environment& env,
                 const Quality& quality);
    void DrawMap(const engine::MapView& map, const engine::Environment& env, const Letterbox& box,
                 const Quality& quality);
    void DrawBatch(int mesh, const Instance* instances, size_t count);
    static int MeshOfBatch(size_t batch) { return static_cast<int>(batch % kMeshes); }

    Programs view_;        // the player's view, lit by the sun with shadows
    Programs unshadowed_;  // the same without them
    Programs map_;         // a map's, cut to a circle
    Program depth_;        // the shapes' depth alone, for the shadows
    std::vector<std::function<bool(std::string&)>> steps_;
    size_t prepared_ = 0;  // of steps_
    GLuint sky_ = 0, cloudySky_ = 0;
    GLint skyInverseAt_[2] = {-1, -1}, skyEyeAt_[2] = {-1, -1}, skyHorizonAt_[2] = {-1, -1},
          skyZenithAt_[2] = {-1, -1}, skySunAt_[2] = {-1, -1}, skySunColourAt_[2] = {-1, -1},
          skyCloudsAt_[2] = {-1, -1};
    GLuint cloudTexture_ = 0;
    GLuint starProgram_ = 0, starArray_ = 0, starBuffer_ = 0;
    GLint starViewProjectionAt_ = -1, starCloudsAt_ = -1, starBrightnessAt_ = -1;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    GLuint shapesShadowMap_ = 0, shapesShadowFramebuffer_ = 0;  // the shapes' depth alone
    GLsizei shadowSize_ = 0;
    struct Caster {  // a solid shape of the sun's map
        float model[16];
        size_t batch;
        bool operator<(const Caster& other) const {
            const int order = std::memcmp(model, other.model, sizeof model);
            return order != 0 ? order < 0 : batch < other.batch;
        }
    };
    // Sorted: the shapes in the still map, drawn with stillMatrix_; this frame's; the last frame's; this
    // frame's not in the still map.
    std::vector<Caster> stillCasters_, frameCasters_, lastCasters_, movingCasters_;
    float stillMatrix_[16] = {};
    std::shared_ptr<const std::vector<SurfaceTexture>> textures_;
    size_t uploaded_ = 0;                                 // of textures_
    std::vector<Surface> surfaces_;                       // uploaded, in the order of textures_
    std::vector<std::pair<std::string, int>> materials_;  // by name: the surface's number from 1
    int textureBase_ = 0;                                 // the mipmap level drawn as the largest
    GLuint disc_ = 0, discArray_ = 0;
    GLint discCircleAt_ = -1, discFillAt_ = -1;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // instances the buffer holds
    std::array<Mesh, kMeshes> meshes_;
    // Kept from frame to frame, so that drawing allocates nothing once they have grown.
    std::vector<Shown> shown_;
    std::vector<std::vector<Instance>> solid_;  // by batch: the surface's number times kMeshes, plus the mesh
    std::vector<Placed> solidOrder_;            // by distance, before they go to their meshes' batches
    std::vector<Placed> seeThrough_;
    std::vector<Instance> run_;  // see-through shapes next in the order and alike, drawn at once
    std::vector<const engine::MapView*> maps_;
    GlModels* models_ = nullptr;
    int drawCalls_ = 0;
    size_t triangles_ = 0;
    float circle_[3] = {};  // the map's being drawn, window pixels: centre and radius
};

}  // namespace desktop
