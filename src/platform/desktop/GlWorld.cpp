#include "platform/desktop/GlWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/GlModels.h"
#include "platform/desktop/GlProgram.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"

namespace desktop {

namespace {

constexpr float kNear = 0.05f;  // metres: the weapon in hand is closer than a body's length
constexpr float kFar = 400;

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;   // locations 2 to 5
layout(location = 6) in vec4 colour;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 surface;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    // A model is turned and scaled, never sheared: its inverse transpose turns
    // the normal as it does and divides it by the scale where it multiplies.
    mat3 turn = mat3(model);
    worldNormal = turn * (normal / vec3(dot(turn[0], turn[0]), dot(turn[1], turn[1]), dot(turn[2], turn[2])));
    surface = colour;
    gl_Position = viewProjection * world;
})";

constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec3 worldNormal;
in vec3 worldPosition;
in vec4 surface;
uniform vec3 eye;
uniform vec3 lightDirection;
uniform vec3 light;
uniform vec3 ambient;
uniform vec3 fog;
uniform vec2 fogRange;
out vec4 colour;
#ifdef ROUND
uniform highp vec3 circle;  // window pixels: the centre and radius of the circle drawn into
#endif
void main() {
#ifdef ROUND
    if (distance(gl_FragCoord.xy, circle.xy) > circle.z) discard;
#endif
    float facing = max(dot(normalize(worldNormal), -lightDirection), 0.0);
    vec3 lit = surface.rgb * (ambient + light * facing);
    float far = clamp((distance(worldPosition, eye) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    colour = vec4(mix(lit, fog, far), surface.a);
})";

// One colour over the whole viewport, inside a circle: the map's ground where the world has none.
constexpr const char* kDiscVertexShader = R"(
void main() {
    gl_Position = vec4(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kDiscFragmentShader = R"(
precision mediump float;
uniform highp vec3 circle;
uniform vec4 fill;
out vec4 colour;
void main() {
    if (distance(gl_FragCoord.xy, circle.xy) > circle.z) discard;
    colour = fill;
})";

// The rings and slices of a sphere at each detail level.
constexpr int kStacks[kDetailLevels] = {12, 6, 4};
constexpr int kSlices[kDetailLevels] = {16, 10, 6};

struct Vertex {
    float position[3];
    float normal[3];
};

void AddQuadFace(std::vector<Vertex>& v, std::vector<GLuint>& i, glm::vec3 n, glm::vec3 u, glm::vec3 w) {
    const auto base = static_cast<GLuint>(v.size());
    const glm::vec3 c = n * 0.5f;
    for (glm::vec3 p :
         {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f, c - u * 0.5f + w * 0.5f})
        v.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
    for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u})
        i.push_back(base + k);
}

// A cube of edge 1 around its centre.
void BoxMesh(std::vector<Vertex>& v, std::vector<GLuint>& i) {
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    AddQuadFace(v, i, x, -z, y);
    AddQuadFace(v, i, -x, z, y);
    AddQuadFace(v, i, y, x, -z);
    AddQuadFace(v, i, -y, x, z);
    AddQuadFace(v, i, z, x, y);
    AddQuadFace(v, i, -z, -x, y);
}

// A sphere of diameter 1, or, with `stretch`, a capsule of diameter 1 and
// height 2: the sphere's halves pushed half a unit apart, a cylinder between.
// `stacks` is even: the equator is where a capsule's halves part.
void RoundMesh(std::vector<Vertex>& v, std::vector<GLuint>& i, float stretch, int stacks, int slices) {
    for (int s = 0; s <= stacks + 1; ++s) {
        // The equator is doubled, so a capsule's halves can part there.
        const int ring = s <= stacks / 2 ? s : s - 1;
        const float polar = engine::kPi * static_cast<float>(ring) / stacks;
        const float shift = s <= stacks / 2 ? stretch : -stretch;
        for (int l = 0; l <= slices; ++l) {
            const float around = 2 * engine::kPi * static_cast<float>(l) / slices;
            const glm::vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
                              std::sin(polar) * std::sin(around)};
            v.push_back({{n.x * 0.5f, n.y * 0.5f + shift, n.z * 0.5f}, {n.x, n.y, n.z}});
        }
    }
    for (int s = 0; s <= stacks; ++s) {
        for (int l = 0; l < slices; ++l) {
            const auto a = static_cast<GLuint>(s * (slices + 1) + l), b = a + slices + 1;
            for (GLuint k : {a, a + 1, b, a + 1, b + 1, b})
                i.push_back(k);
        }
    }
}

}  // namespace

std::unique_ptr<GlWorld> GlWorld::Create(bool gles, std::string& problem) {
    std::unique_ptr<GlWorld> world(new GlWorld());
    if (!world->Build(gles, problem)) return nullptr;
    return world;
}

// Software GL compiles a shader's code for each way it is drawn the first
// time it is drawn so: every way the world is drawn, once, with nothing let
// through the scissor.
void GlWorld::Warm() {
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    const glm::mat4 identity(1);
    Instance instance{};
    std::copy_n(glm::value_ptr(identity), 16, instance.model);
    std::fill_n(instance.colour, 4, 1.0f);
    for (auto& batch : solid_)
        batch.assign(1, instance);
    instance.colour[3] = 0.5f;
    seeThrough_.assign(1, Placed{1, 0, instance});
    const engine::Environment env;
    Render(view_, glm::value_ptr(identity), {0, 0, 0}, env, true);
    glUseProgram(disc_);
    glDisable(GL_BLEND);
    glBindVertexArray(discArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Render(map_, glm::value_ptr(identity), {0, 0, 0}, env, false);
    for (auto& batch : solid_)
        batch.clear();
    seeThrough_.clear();
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

bool GlWorld::Program::Link(bool gles, const std::string& fragment, const char* what, std::string& problem) {
    id = LinkProgram(gles, kVertexShader, fragment.c_str(), what, problem);
    if (!id) return false;
    viewProjectionAt = glGetUniformLocation(id, "viewProjection");
    eyeAt = glGetUniformLocation(id, "eye");
    lightDirectionAt = glGetUniformLocation(id, "lightDirection");
    lightAt = glGetUniformLocation(id, "light");
    ambientAt = glGetUniformLocation(id, "ambient");
    fogAt = glGetUniformLocation(id, "fog");
    fogRangeAt = glGetUniformLocation(id, "fogRange");
    circleAt = glGetUniformLocation(id, "circle");
    return true;
}

bool GlWorld::Build(bool gles, std::string& problem) {
    // The map's view is cut to its round frame; the main view keeps a shader without the cut's discard.
    if (!view_.Link(gles, kFragmentShader, "3D", problem)) return false;
    if (!map_.Link(gles, std::string("#define ROUND\n") + kFragmentShader, "map", problem)) return false;
    disc_ = LinkProgram(gles, kDiscVertexShader, kDiscFragmentShader, "map ground", problem);
    if (!disc_) return false;
    discCircleAt_ = glGetUniformLocation(disc_, "circle");
    discFillAt_ = glGetUniformLocation(disc_, "fill");
    glGenVertexArrays(1, &discArray_);

    glGenBuffers(1, &instanceBuffer_);
    for (int shape = 0; shape < kShapes; ++shape) {
        for (int level = 0; level < kDetailLevels; ++level) {
            std::vector<Vertex> vertices;
            std::vector<GLuint> indices;
            const auto which = static_cast<engine::Renderer::Shape>(shape);
            if (which == engine::Renderer::Shape::Box) BoxMesh(vertices, indices);
            if (which == engine::Renderer::Shape::Sphere)
                RoundMesh(vertices, indices, 0, kStacks[level], kSlices[level]);
            if (which == engine::Renderer::Shape::Capsule)
                RoundMesh(vertices, indices, 0.5f, kStacks[level], kSlices[level]);
            Mesh& mesh = meshes_[MeshOf(shape, level)];
            glGenVertexArrays(1, &mesh.vertexArray);
            glGenBuffers(1, &mesh.vertices);
            glGenBuffers(1, &mesh.indices);
            glBindVertexArray(mesh.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                         vertices.data(), GL_STATIC_DRAW);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                         indices.data(), GL_STATIC_DRAW);
            mesh.count = static_cast<GLsizei>(indices.size());
            // The instances' attributes come from one buffer shared by the meshes, bound at each draw.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            for (GLuint column = 0; column < 4; ++column) {
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<const void*>(column * 4 * sizeof(float)));
                glEnableVertexAttribArray(2 + column);
                glVertexAttribDivisor(2 + column, 1);
            }
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(offsetof(Instance, colour)));
            glEnableVertexAttribArray(6);
            glVertexAttribDivisor(6, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

GlWorld::~GlWorld() {
    for (Mesh& mesh : meshes_) {
        if (mesh.indices) glDeleteBuffers(1, &mesh.indices);
        if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices);
        if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (discArray_) glDeleteVertexArrays(1, &discArray_);
    for (GLuint program : {view_.id, map_.id, disc_}) {
        if (program) glDeleteProgram(program);
    }
}

void GlWorld::Collect(const engine::GameObject& object) {
    if (!object.activeInHierarchy() || object.IsDestroyed() || object.GetComponent<engine::Canvas>()) return;
    if (const auto* map = object.GetComponent<engine::MapView>(); map && map->enabled()) maps_.push_back(map);
    const GlModels::Taken taken = models_ ? models_->Collect(object) : GlModels::Taken::None;
    if (taken == GlModels::Taken::Subtree) return;
    if (const auto* renderer = object.GetComponent<engine::Renderer>();
        renderer && renderer->enabled() && taken == GlModels::Taken::None) {
        const engine::Transform& t = object.transform();
        const engine::Vec3 p = t.position();
        const engine::Quat q = t.rotation();
        const engine::Vec3 s = t.lossyScale();
        glm::vec3 size{renderer->size.x * s.x, renderer->size.y * s.y, renderer->size.z * s.z};
        Shown shown;
        shown.centre = p;
        // Half the diagonal of the box around the shape, whichever way it is turned.
        shown.radius = 0.5f * glm::length(size);
        // The capsule's mesh is two units tall: its height is size.y.
        if (renderer->shape == engine::Renderer::Shape::Capsule) size.y *= 0.5f;
        const glm::mat4 model = glm::scale(
            glm::translate(glm::mat4(1), {p.x, p.y, p.z}) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)),
            size);
        std::copy_n(glm::value_ptr(model), 16, shown.instance.model);
        const engine::Color c = renderer->color;
        shown.instance.colour[0] = c.r;
        shown.instance.colour[1] = c.g;
        shown.instance.colour[2] = c.b;
        shown.instance.colour[3] = c.a;
        shown.shape = static_cast<int>(renderer->shape);
        shown_.push_back(shown);
    }
    for (const engine::GameObject* child : object.children())
        Collect(*child);
}

void GlWorld::Cull(const ViewVolume& volume, engine::Vec3 eye, float pixelsPerMetre, bool perspective) {
    for (auto& batch : solid_)
        batch.clear();
    seeThrough_.clear();
    solidOrder_.clear();
    for (const Shown& shown : shown_) {
        if (!volume.Sees(shown.centre, shown.radius)) continue;
        const engine::Vec3 d = shown.centre - eye;
        const float distance = perspective ? std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) : 1;
        const int mesh = MeshOf(shown.shape, DetailLevel(shown.radius, distance, pixelsPerMetre));
        if (shown.instance.colour[3] < 1) {
            seeThrough_.push_back({distance, mesh, shown.instance});
        } else {
            solidOrder_.push_back({distance, mesh, shown.instance});
        }
    }
    // What is solid goes nearest first, so that the depth test spares the
    // shading of what it hides: a crowd hides most of itself.
    std::sort(solidOrder_.begin(), solidOrder_.end(),
              [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    for (const Placed& placed : solidOrder_)
        solid_[static_cast<size_t>(placed.mesh)].push_back(placed.instance);
    // What shows through goes last, farthest first, without hiding what lies behind it.
    std::sort(seeThrough_.begin(), seeThrough_.end(),
              [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
}

void GlWorld::DrawBatch(int mesh, const Instance* instances, size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (count > instanceCapacity_) {
        instanceCapacity_ = std::max(count, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances);
    const Mesh& shape = meshes_[static_cast<size_t>(mesh)];
    glBindVertexArray(shape.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, shape.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++drawCalls_;
    triangles_ += count * static_cast<size_t>(shape.count) / 3;
}

int GlWorld::drawCalls() const {
    return drawCalls_ + (models_ ? models_->drawCalls() : 0);
}

size_t GlWorld::triangles() const {
    return triangles_ + (models_ ? models_->triangles() : 0);
}

bool GlWorld::Draw(const engine::World& world, const Letterbox& box) {
    const kit::CameraRig* rig = kit::CameraRig::main;
    if (!rig || !rig->isActiveAndEnabled()) return false;
    const engine::Environment defaults;
    const engine::Environment* environment = world.FindObjectOfType<engine::Environment>();
    const engine::Environment& env = environment ? *environment : defaults;

    const engine::Transform& camera = rig->gameObject().transform();
    const engine::Vec3 eye = rig->eyePosition();
    const engine::Vec3 ahead = eye + camera.forward();
    const engine::Vec3 up = camera.up();
    // The world is left-handed, +z ahead and +y up, as its transforms say.
    const glm::mat4 view = glm::lookAtLH(glm::vec3{eye.x, eye.y, eye.z}, glm::vec3{ahead.x, ahead.y, ahead.z},
                                         glm::vec3{up.x, up.y, up.z});
    const float aspect = static_cast<float>(box.width) / static_cast<float>(box.height);
    const float fieldOfView = glm::radians(rig->currentFieldOfView());
    const glm::mat4 projection = glm::perspectiveLH_NO(fieldOfView, aspect, kNear, kFar);
    const glm::mat4 viewProjection = projection * view;

    shown_.clear();
    maps_.clear();
    if (models_) models_->Begin();
    drawCalls_ = 0;
    triangles_ = 0;
    for (const engine::GameObject* root : world.RootObjects())
        Collect(*root);
    const float pixelsPerMetre = static_cast<float>(box.height) / 2 / std::tan(fieldOfView / 2);
    Cull(ViewVolume::Of(glm::value_ptr(viewProjection)), eye, pixelsPerMetre, true);

    glClearColor(env.sky.r, env.sky.g, env.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Render(view_, glm::value_ptr(viewProjection), eye, env, true);
    for (const engine::MapView* map : maps_)
        DrawMap(*map, env, box);
    return true;
}

void GlWorld::Render(const Program& program, const float viewProjection[16], engine::Vec3 eye,
                     const engine::Environment& env, bool fog) {
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjectionAt, 1, GL_FALSE, viewProjection);
    glUniform3f(program.eyeAt, eye.x, eye.y, eye.z);
    const glm::vec3 toward =
        glm::normalize(glm::vec3{env.lightDirection.x, env.lightDirection.y, env.lightDirection.z});
    glUniform3f(program.lightDirectionAt, toward.x, toward.y, toward.z);
    glUniform3f(program.lightAt, env.light.r, env.light.g, env.light.b);
    glUniform3f(program.ambientAt, env.ambient.r, env.ambient.g, env.ambient.b);
    glUniform3f(program.fogAt, env.fog.r, env.fog.g, env.fog.b);
    if (fog) {
        glUniform2f(program.fogRangeAt, env.fogStart, std::max(env.fogEnd, env.fogStart + 0.01f));
    } else {
        glUniform2f(program.fogRangeAt, kFar, 2 * kFar);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The meshes wind counter-clockwise in right-handed terms; the left-handed view mirrors them.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    for (size_t mesh = 0; mesh < solid_.size(); ++mesh)
        DrawBatch(static_cast<int>(mesh), solid_[mesh].data(), solid_[mesh].size());
    if (models_) {
        models_->Render(ViewVolume::Of(viewProjection), viewProjection, eye, env, fog,
                        &program == &map_ ? circle_ : nullptr);
        glUseProgram(program.id);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Placed& see : seeThrough_)
        DrawBatch(see.mesh, &see.instance, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Into the circle inside the widget's rectangle of the letterboxed canvas, which is GL's current viewport.
void GlWorld::DrawMap(const engine::MapView& map, const engine::Environment& env, const Letterbox& box) {
    if (!map.screen || !map.screen->isActiveAndEnabled()) return;
    GLint canvas[4];
    glGetIntegerv(GL_VIEWPORT, canvas);
    const engine::Rect r = map.screen->CanvasRect();
    const float ppu = box.pixelsPerUnit();
    const float width = std::fabs(r.width), height = std::fabs(r.height);
    const GLint x =
        canvas[0] + static_cast<GLint>(std::lround((r.x - width / 2 + engine::kCanvasWidth / 2) * ppu));
    const GLint y =
        canvas[1] + static_cast<GLint>(std::lround((r.y - height / 2 + engine::kCanvasHeight / 2) * ppu));
    const auto w = static_cast<GLsizei>(std::lround(width * ppu)),
               h = static_cast<GLsizei>(std::lround(height * ppu));
    if (w <= 0 || h <= 0) return;

    const engine::Transform& t = map.gameObject().transform();
    const engine::Vec3 eye = t.position();
    const engine::Vec3 ahead = eye + t.forward();
    const engine::Vec3 up = t.up();
    const glm::mat4 view = glm::lookAtLH(glm::vec3{eye.x, eye.y, eye.z}, glm::vec3{ahead.x, ahead.y, ahead.z},
                                         glm::vec3{up.x, up.y, up.z});
    const float halfHeight = map.orthographicSize / 2, halfWidth = halfHeight * width / height;
    const glm::mat4 projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, kNear, kFar);
    const glm::mat4 viewProjection = projection * view;
    // Only what the map's square shows, each shape as coarse as its size there allows.
    Cull(ViewVolume::Of(glm::value_ptr(viewProjection)), eye, static_cast<float>(h) / map.orthographicSize,
         false);

    glViewport(x, y, w, h);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The circle the widget's square holds: its frame's ring lies over the edge.
    const float centreX = static_cast<float>(x) + static_cast<float>(w) / 2,
                centreY = static_cast<float>(y) + static_cast<float>(h) / 2,
                radius = static_cast<float>(std::min(w, h)) / 2;
    // Beyond the base's edge the map is night, not the sky that the main view left there.
    glUseProgram(disc_);
    glUniform3f(discCircleAt_, centreX, centreY, radius);
    glUniform4f(discFillAt_, 0.06f, 0.07f, 0.08f, 1);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(discArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    circle_[0] = centreX;
    circle_[1] = centreY;
    circle_[2] = radius;
    glUseProgram(map_.id);
    glUniform3f(map_.circleAt, centreX, centreY, radius);
    Render(map_, glm::value_ptr(viewProjection), eye, env, false);
    glViewport(canvas[0], canvas[1], canvas[2], canvas[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

}  // namespace desktop
