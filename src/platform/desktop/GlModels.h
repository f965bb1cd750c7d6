#pragma once

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/GlTexture.h"
#include "platform/desktop/models/ModelLoader.h"
#include "platform/engine/Math.h"

namespace engine {
class Environment;
class GameObject;
class ModelView;
}  // namespace engine

namespace kit {
struct Skeleton;
}

namespace desktop {

class ViewVolume;

// Draws the world's models: a renderer that names one (a weapon, a pickup, a
// grenade) as that model, rigid, and an enemy's body as its kind's model
// skinned on the GPU to the body's pose, each with its materials (colour
// times texture, a glow, a metal's shine), lit as the rest of the world. A
// model small in a view is drawn with its far triangles, when it has them, and
// the bodies of one mesh in a few instanced draws. The
// models go to the GPU a few a frame once read, outside any frame's drawing;
// until a model is there its object keeps its shape. Needs the window's context.
class GlModels {
public:
    static std::unique_ptr<GlModels> Create(bool gles, std::shared_ptr<const models::ModelLoader> loader,
                                            std::string& problem);
    ~GlModels();
    GlModels(const GlModels&) = delete;
    GlModels& operator=(const GlModels&) = delete;

    // Builds one of its shader programs, or moves models to the GPU for at most
    // `milliseconds`. False, with `problem` naming the file, when the set could
    // not be read, or saying why, when a program does not build.
    bool Upload(double milliseconds, std::string& problem);
    bool uploaded() const;  // every model is on the GPU

    // ----------------------------------------------------------- each frame, for the world's view
    void Begin();  // forgets what the last frame collected
    enum class Taken {
        None,     // the object's renderer is drawn as its shape
        Object,   // its renderer is drawn here; its children are the caller's
        Subtree,  // a body: its renderer and those of everything under it are drawn here
    };
    Taken Collect(const engine::GameObject& object);
    // What was collected that `volume` sees, into the current viewport; `circle`
    // (window pixels: centre and radius) cuts a map's view round, without fog.
    void Render(const ViewVolume& volume, const float viewProjection[16], engine::Vec3 eye,
                const engine::Environment& env, bool fog, const float* circle, float smallest = 0,
                float farthest = 1e9f);

    // A widget's look at its subject, into the window's pixels x, y, w, h (GL's, from the bottom).
    void DrawView(const engine::ModelView& view, int x, int y, int w, int h);

    int drawCalls() const { return drawCalls_; }  // since the last Begin
    size_t triangles() const { return triangles_; }

private:
    struct Part {
        GLsizei first = 0, count = 0;  // indices
        int material = -1;
    };
    struct Surface {
        float colour[4] = {0.7f, 0.7f, 0.7f, 1};
        float emissive[3] = {0, 0, 0};
        float metallic = 0, roughness = 1;
        GLuint texture = 0;
    };
    // A mesh's triangles at one level of detail: the near's, or the far's for when it is small on the screen.
    struct Level {
        std::vector<Part> parts;
        size_t triangles = 0;
    };
    struct Mesh {
        GLuint vertexArray = 0, vertices = 0, indices = 0;
        Level levels[2];  // near, far; a model without far triangles has only the near
        int levelCount = 1;
        std::vector<Surface> surfaces;
        std::vector<GlTexture> textures;
        engine::Vec3 centre;  // of the box around its vertices, model space
        float radius = 0;     // of the sphere about `centre`
        float reach = 0;      // farthest vertex from the model's origin: any pose of a body
        const models::Model* source = nullptr;
    };
    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1, model = -1, tint = -1, glow = -1, colour = -1, emissive = -1, metal = -1,
              eye = -1, lightDirection = -1, light = -1, ambient = -1, fog = -1, fogRange = -1, circle = -1,
              bodies = -1, first = -1, stride = -1, texture = -1, rim = -1;
        bool Link(bool gles, bool skinned, bool round, std::string& problem);
    };
    struct Drawn {  // a model of this frame
        const Mesh* mesh = nullptr;
        float model[16];
        float tint[4];
        float glow = 1;
        engine::Vec3 centre;  // world
        float radius = 0;
        int joints = -1;  // into jointMatrices_, for a body: the first of its mesh's joints
    };

    GlModels() = default;
    bool Build(bool gles, std::string& problem);
    void UploadOne(const std::string& name, const models::Model& model);
    const Mesh* Find(const std::string& name) const;
    bool Pose(const Mesh& mesh, const kit::Skeleton& skeleton, const std::vector<engine::Quat>& turns,
              engine::Vec3 root);
    struct Seen {  // a body a view shows, at the level it shows it
        const Mesh* mesh = nullptr;
        int level = 0;
        float depth = 0;
        const Drawn* drawn = nullptr;
    };
    // Each part of `level` with its material, `instances` times: for a body,
    // the bodies' records from the uniform `first` on.
    void DrawParts(const Program& program, const Mesh& mesh, const Level& level, GLsizei instances);
    void UploadRecords();  // records_ into the bodies' texture
    void Light(const Program& program, const float viewProjection[16], engine::Vec3 eye,
               engine::Vec3 lightDirection, engine::Color light, engine::Color ambient, engine::Color fog,
               float fogStart, float fogEnd, const float* circle);
    void CollectView(const engine::GameObject& object);
    void WarmUp(const Program& program);

    std::shared_ptr<const models::ModelLoader> loader_;
    std::shared_ptr<const models::ModelSet> set_;
    std::vector<std::pair<std::string, const models::Model*>> pending_;  // read, not yet uploaded
    std::map<std::string, Mesh, std::less<>> meshes_;                    // by the renderers' names
    bool gles_ = false;
    int linked_ = 0;    // programs built, in the order of programs_
    int warmed_ = 0;    // programs drawn with once
    GLuint white_ = 0;  // for a material without a texture
    // [skinned][round]
    Program programs_[2][2];
    std::vector<Drawn> drawn_;
    std::vector<float> jointMatrices_;  // 16 floats a joint, the bodies' of this frame, each in its body
    std::vector<Seen> seen_;            // scratch: the bodies of a view
    std::vector<float> records_;        // the bodies' records of a view, as the texture holds them
    GLuint bodies_[2] = {0, 0};         // the textures of the records, kBodiesWide texels a row
    GLsizei bodyRows_[2] = {0, 0};      // their rows
    int nextBodies_ = 0;                // the one the last view used
    std::vector<float> globals_;        // scratch: each joint's pose in the body
    int drawCalls_ = 0;
    size_t triangles_ = 0;
    float rim_[3] = {0, 0, 0};  // the rim light's colour of the view being drawn
};

}  // namespace desktop
