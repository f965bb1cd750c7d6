/*
 * Draws the game's loaded models with OpenGL, rigid ones singly and skinned bodies in instanced
 * batches. Upload is called again and again: it links the shader programs, waits for the loader,
 * sends the meshes to the GPU and warms the programs up. For a frame, Begin empties the lists,
 * Collect turns game objects into placed entries with posed joint matrices, and Render draws those
 * entries for a view, so one collection can serve several views. DrawView fills the same lists
 * with a single subject for a rectangle of the screen, replacing what was collected. The calls
 * need a current GL context.
 */
#include "platform/desktop/GlModels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/ViewCulling.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ModelViews.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/EnemyBody.h"
#include "platform/kit/Skeleton.h"

namespace desktop {

namespace {

// A model whose sphere spans fewer pixels than this across is drawn with its
// far triangles: a body about 70 pixels tall, whose limbs are a few pixels wide.
constexpr float kFarBelowPixels = 150;

// The pixels a metre spans at unit depth in a view `pixelsHigh` tall, from its
// view-projection's row of y: 1 / tan(half the field of view) for a
// perspective, 2 / the height seen for a top view.
float SpanPixels(const float m[16], float pixelsHigh) {
    // The matrix is stored by columns, so elements 1, 5 and 9 are the row of y; the length of that
    // row does not change as the view turns. With a 60 degree field of view and 1080 pixels it is
    // 1.732 * 540, about 935 pixels.
    return std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]) * pixelsHigh / 2;
}

// The depth the projection divides by at `at`: its distance ahead of a
// perspective's eye, 1 for a top view.
float Depth(const float m[16], engine::Vec3 at) {
    // The row of w applied to the point. The floor of 0.01 keeps a centre beside or behind the eye
    // from dividing by zero or by a negative depth; such a model counts as large and gets its near
    // triangles.
    return std::max(m[3] * at.x + m[7] * at.y + m[11] * at.z + m[15], 0.01f);
}

// The texels of a row of the bodies' texture: GLES 3.0 holds at least 2048.
constexpr int kBodiesWide = 1024;
// The texture unit of the bodies' records, clear of those the world's surfaces use.
constexpr int kBodiesUnit = 7;

// A body's record in the bodies' texture, a texel to four floats: its tint
// with its glow's strength, then for each joint of its skin the matrix from
// the bind pose to the world, a texel a column. The bodies of one mesh are
// drawn together, each instance reading its own record.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
#ifdef SKINNED
layout(location = 3) in vec4 joints;
layout(location = 4) in vec4 weights;
uniform highp sampler2D bodies;
uniform int first;   // the texel of this draw's first record
uniform int stride;  // texels a record
vec4 Texel(int i) { return texelFetch(bodies, ivec2(i % 1024, i / 1024), 0); }
mat4 Joint(int record, float joint) {
    int at = record + 1 + 4 * int(joint + 0.5);
    return mat4(Texel(at), Texel(at + 1), Texel(at + 2), Texel(at + 3));
}
#else
uniform mat4 model;
uniform vec4 tint;
uniform float glow;
#endif
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec3 worldPosition;
out vec2 surfaceUv;
flat out vec4 shade;  // the tint, and the glow's strength as its alpha
void main() {
#ifdef SKINNED
    int record = first + gl_InstanceID * stride;
    // Most vertices ride one bone whole: the other three are read only for a vertex shared between bones.
    mat4 bent = Joint(record, joints.x);
    if (weights.x < 1.0)
        bent = bent * weights.x + Joint(record, joints.y) * weights.y + Joint(record, joints.z) * weights.z +
               Joint(record, joints.w) * weights.w;
    vec4 world = bent * vec4(position, 1.0);
    // A body turns and is scaled alike along every axis: its normal turns with it.
    worldNormal = mat3(bent) * normal;
    shade = Texel(record);
#else
    vec4 world = model * vec4(position, 1.0);
    // Turned and scaled, never sheared: the normal turns with the model and divides by its scale.
    mat3 turn = mat3(model);
    worldNormal = turn * (normal / vec3(dot(turn[0], turn[0]), dot(turn[1], turn[1]), dot(turn[2], turn[2])));
    shade = vec4(tint.rgb, glow);
#endif
    worldPosition = world.xyz;
    surfaceUv = uv;
    gl_Position = viewProjection * world;
})";

// Shades a pixel from one directional light, an ambient light, the material's own glow and an
// optional rim, then blends the sum towards the fog. The highlight's exponent runs from 2^7 = 128
// at roughness 0 to 2^2 = 4 at roughness 1, while its strength falls from 1 to 0.15. The rim grows
// with the square of how far the surface turns from the eye, from 0 facing it to 1 at the outline.
// With ROUND, pixels outside the circle (centre and radius in window pixels) are dropped. The
// result is opaque whatever the colour's alpha.
constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec3 worldNormal;
in vec3 worldPosition;
in vec2 surfaceUv;
flat in vec4 shade;
uniform sampler2D surfaceTexture;
uniform vec4 colour;
uniform vec3 emissive;
uniform vec2 metal;  // metalness, roughness
uniform vec3 eye;
uniform vec3 lightDirection;
uniform vec3 light;
uniform vec3 ambient;
uniform vec3 fog;
uniform vec2 fogRange;
uniform vec3 rim;  // a light from behind, lining the edges: none in the world, the showroom's
#ifdef ROUND
uniform highp vec3 circle;
#endif
out vec4 result;
void main() {
#ifdef ROUND
    if (distance(gl_FragCoord.xy, circle.xy) > circle.z) discard;
#endif
    vec3 base = colour.rgb * shade.rgb * texture(surfaceTexture, surfaceUv).rgb;
    vec3 n = normalize(worldNormal);
    vec3 toEye = normalize(eye - worldPosition);
    float facing = max(dot(n, -lightDirection), 0.0);
    // A smooth surface gathers its highlight small and bright, a rough one spreads it dim.
    float shine = exp2(mix(7.0, 2.0, metal.y));
    float highlight = pow(max(dot(n, normalize(toEye - lightDirection)), 0.0), shine) * (1.0 - 0.85 * metal.y);
    vec3 mirror = mix(vec3(0.04), base, metal.x);
    vec3 matte = base * (1.0 - 0.75 * metal.x);
    // A metal also mirrors the light from everywhere, the sky's above more than the ground's.
    vec3 lit = matte * (ambient + light * facing) + mirror * light * highlight * step(0.0, facing) +
               mirror * ambient * metal.x * (0.6 + 0.4 * n.y) + emissive * shade.a;
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    lit += rim * (edge * edge);
    float far = clamp((distance(worldPosition, eye) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    result = vec4(mix(lit, fog, far), 1.0);
})";

// One vertex as it lies in the buffer, 16 floats in the order of the shader's attribute locations
// 0 to 4. UploadOne describes these fields to GL by size and offset, so a change here must be made
// there and in the vertex shader too. The joint numbers are floats, which is why the shader adds
// 0.5 before cutting them to integers.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float joints[4];
    float weights[4];
};

// Scales first, then turns, then moves, so `size` stretches the model along its own axes and not
// the world's. The quaternion is handed over with w first, the order glm's constructor takes.
glm::mat4 Placement(const engine::Transform& t, engine::Vec3 size) {
    const engine::Vec3 p = t.position();
    const engine::Quat q = t.rotation();
    const engine::Vec3 s = t.lossyScale();
    return glm::scale(
        glm::translate(glm::mat4(1), {p.x, p.y, p.z}) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)),
        {s.x * size.x, s.y * size.y, s.z * size.z});
}

// The columns of the upper 3x3 are the model's axes after scaling, so the longest one is the
// largest scale. A bounding radius multiplied by it still covers a model stretched unevenly:
// scales of 1, 3 and 2 give 3.
float LargestScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

// Builds one of the four variants from the same two sources by putting the defines ahead of them.
// A uniform that a variant lacks gets location -1, which GL ignores when it is set; Light and
// WarmUp also test `bodies` and `circle` against it to tell the variants apart.
bool GlModels::Program::Link(bool gles, bool skinned, bool round, std::string& problem) {
    std::string defines;
    if (skinned) defines += "#define SKINNED\n";
    if (round) defines += "#define ROUND\n";
    id = LinkProgram(gles, (defines + kVertexShader).c_str(), (defines + kFragmentShader).c_str(),
                     skinned ? "skinned models" : "models", problem);
    if (!id) return false;
    viewProjection = glGetUniformLocation(id, "viewProjection");
    model = glGetUniformLocation(id, "model");
    tint = glGetUniformLocation(id, "tint");
    glow = glGetUniformLocation(id, "glow");
    colour = glGetUniformLocation(id, "colour");
    emissive = glGetUniformLocation(id, "emissive");
    metal = glGetUniformLocation(id, "metal");
    eye = glGetUniformLocation(id, "eye");
    lightDirection = glGetUniformLocation(id, "lightDirection");
    light = glGetUniformLocation(id, "light");
    ambient = glGetUniformLocation(id, "ambient");
    fog = glGetUniformLocation(id, "fog");
    fogRange = glGetUniformLocation(id, "fogRange");
    rim = glGetUniformLocation(id, "rim");
    circle = glGetUniformLocation(id, "circle");
    bodies = glGetUniformLocation(id, "bodies");
    first = glGetUniformLocation(id, "first");
    stride = glGetUniformLocation(id, "stride");
    texture = glGetUniformLocation(id, "surfaceTexture");
    return true;
}

// Makes just the small shared textures here; programs and meshes follow through Upload, spread
// over later calls. A null loader leaves Upload with nothing to do.
std::unique_ptr<GlModels> GlModels::Create(bool gles, std::shared_ptr<const models::ModelLoader> loader,
                                           std::string& problem) {
    std::unique_ptr<GlModels> models(new GlModels());
    models->loader_ = std::move(loader);
    if (!models->Build(gles, problem)) return nullptr;
    return models;
}

bool GlModels::Build(bool gles, std::string&) {
    gles_ = gles;
    // A single white texel stands in wherever a surface has no picture: the shader multiplies by
    // the texture, and multiplying by one leaves the colour as it is.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(2, bodies_);
    // The records are fetched texel by texel, so no filtering is wanted. The minifying filter has
    // to be set all the same: GL's default expects mipmaps, and without them the texture would be
    // incomplete. UploadRecords gives the textures their storage.
    for (GLuint texture : bodies_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return true;
}

// Must run while the GL context is still current, since the names deleted here belong to it.
GlModels::~GlModels() {
    for (auto& [name, mesh] : meshes_) {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    if (white_) glDeleteTextures(1, &white_);
    if (bodies_[0]) glDeleteTextures(2, bodies_);
    for (auto& row : programs_)
        for (Program& program : row)
            if (program.id) glDeleteProgram(program.id);
}

// Takes the next step of the start-up and returns, so that the window goes on drawing in between.
// The stages follow each other: four programs linked one a call, the wait for the loader, the
// meshes, then four warm-ups one a call. The budget in milliseconds governs the meshes alone.
// False comes with `problem` filled in and drops the loader; true means that nothing failed, not
// that the work is finished.
bool GlModels::Upload(double milliseconds, std::string& problem) {
    if (!loader_) return true;
    // A program a frame: a shader's compiling is the slowest step of all.
    if (linked_ < 4) {
        // Counts through the variants as two binary digits: 0 is rigid, 1 rigid and round, 2
        // skinned, 3 skinned and round. These are the indices by which Render picks a program.
        const int skinned = linked_ / 2, round = linked_ % 2;
        if (!programs_[skinned][round].Link(gles_, skinned == 1, round == 1, problem)) {
            loader_.reset();
            return false;
        }
        ++linked_;
        return true;
    }
    if (!set_) {
        // The models are still being read: try again at the next call rather than block the
        // window.
        if (!loader_->done()) return true;
        set_ = loader_->set();
        if (!set_) {
            problem = loader_->problem();
            loader_.reset();
            return false;
        }
        // The queue holds pointers into the loaded set, and each uploaded mesh keeps one too, so
        // `set_` has to stay held and unchanged for as long as the meshes are used. The names
        // queued here are the ones Find is later asked for.
        for (const auto& [kind, model] : set_->enemies)
            pending_.emplace_back(kind, &model);
        for (const auto& [name, model] : set_->weapons)
            pending_.emplace_back(models::ModelName(name), &model);
        for (const auto& [name, model] : set_->others)
            pending_.emplace_back(name, &model);
        pending_.emplace_back("nuclear-cell", &set_->cell);
        pending_.emplace_back("ammo-station", &set_->station);
        // Uploaded from the back: the pickups first, then the bases' models, the weapons, the bodies.
        std::reverse(pending_.begin(), pending_.end());
    }
    // Warming up waits until the queue is empty because it draws with a real mesh.
    if (pending_.empty()) {
        // A program a frame, then done.
        WarmUp(programs_[warmed_ / 2][warmed_ % 2]);
        // Letting go of the loader marks the end of the start-up, which uploaded() reads. The
        // models themselves are still held through `set_`.
        if (++warmed_ == 4) loader_.reset();
        return true;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double, std::milli>(milliseconds);
    // One at least, so that a busy window still gets them all in a few frames.
    do {
        if (pending_.empty()) break;
        // The time is looked at after a model is uploaded, so a large one can overrun the budget.
        // Taking from the back leaves the rest of the queue where it is.
        UploadOne(pending_.back().first, *pending_.back().second);
        pending_.pop_back();
    } while (std::chrono::steady_clock::now() - start < budget);
    return true;
}

// A software GL driver finishes a program for the state it draws in, the
// first time it draws in it: one model drawn with each program, as a mission
// draws it, into the window's corner pixel (which the next frame covers),
// does that now rather than in a mission's first frame.
void GlModels::WarmUp(const Program& program) {
    // Any mesh with near triangles will do for the shape. A picture is looked for separately, as
    // the chosen mesh may have none.
    const Mesh* any = nullptr;
    GLuint textured = 0;
    for (const auto& [name, mesh] : meshes_) {
        if (!any && !mesh.levels[0].parts.empty()) any = &mesh;
        if (!textured && !mesh.textures.empty()) textured = mesh.textures.front().id();
    }
    if (!any) return;
    // Viewport and scissor belong to the caller and are put back at the end. The scissor is needed
    // besides the viewport to hold the drawing strictly to the one pixel.
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glViewport(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    const glm::mat4 identity(1);
    const float far[3] = {0, 0, 1e6f};
    engine::Environment env;
    // A round program gets a circle with a radius of a million pixels, so its distance test passes
    // and the shading after it really runs.
    Light(program, glm::value_ptr(identity), {0, 0, -1}, env.lightDirection, env.light, env.ambient, env.fog,
          env.fogStart, env.fogEnd, program.circle >= 0 ? far : nullptr);
    if (program.bodies >= 0) {  // one body, white, on one joint where it was made
        // A record as the vertex shader reads it: one texel of tint and glow, all ones, then the
        // four columns of an identity matrix. That makes 1 + 4 = 5 texels, the stride set below.
        // UploadRecords fills the rest of the row with zeros, which is what a vertex on a later
        // joint reads.
        records_.assign(4, 1.0f);
        records_.insert(records_.end(), glm::value_ptr(identity), glm::value_ptr(identity) + 16);
        UploadRecords();
        glUniform1i(program.first, 0);
        glUniform1i(program.stride, 5);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    Drawn drawn;
    drawn.mesh = any;
    std::copy_n(glm::value_ptr(identity), 16, drawn.model);
    std::fill_n(drawn.tint, 4, 1.0f);
    // Draws twice, with the white texel and then with a model's picture, as the two differ in
    // size, filter and wrapping. Without any picture the white one is used both times.
    for (GLuint texture : {white_, textured ? textured : white_}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniformMatrix4fv(program.model, 1, GL_FALSE, drawn.model);
        glUniform4fv(program.tint, 1, drawn.tint);
        glUniform1f(program.glow, 1);
        glUniform4f(program.colour, 1, 1, 1, 1);
        glUniform3f(program.emissive, 0, 0, 0);
        glUniform2f(program.metal, 0.5f, 0.5f);
        glBindVertexArray(any->vertexArray);
        // A null offset is right for this part: the near level is put into the index buffer first,
        // so its first part starts at index 0.
        glDrawElementsInstanced(GL_TRIANGLES, any->levels[0].parts.front().count, GL_UNSIGNED_INT, nullptr,
                                1);
    }
    glBindVertexArray(0);
    // Depth test, culling and blending are left off here, whatever they were before.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

// The loader is released after the last warm-up, so the queue being empty is not enough by itself:
// it is also empty before the set has been read.
bool GlModels::uploaded() const {
    return !loader_ && pending_.empty();
}

// Gathers a model's primitives into one vertex and one index buffer, measures its bounds, makes
// its textures and surfaces, and files the mesh under `name`. The mesh keeps a pointer to `model`
// for its joints, so the model must outlive it.
void GlModels::UploadOne(const std::string& name, const models::Model& model) {
    Mesh mesh;
    mesh.source = &model;
    std::vector<GpuVertex> vertices;
    std::vector<GLuint> indices;
    // Starts inside out, so that the first vertex sets both corners.
    engine::Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    // Both levels share one vertex and one index buffer; the near's bound the model.
    for (int level = 0; level < 2; ++level) {
        const std::vector<models::Primitive>& primitives = level == 0 ? model.primitives : model.far;
        for (const models::Primitive& primitive : primitives) {
            // A primitive counts its indices from its own first vertex. In the shared buffer they
            // are moved on by the vertices already there: after a primitive of 100 vertices, index
            // 3 of the next becomes 103.
            const auto base = static_cast<GLuint>(vertices.size());
            for (const models::Vertex& v : primitive.vertices) {
                GpuVertex g{{v.position.x, v.position.y, v.position.z},
                            {v.normal.x, v.normal.y, v.normal.z},
                            {v.u, v.v},
                            {static_cast<float>(v.joints[0]), static_cast<float>(v.joints[1]),
                             static_cast<float>(v.joints[2]), static_cast<float>(v.joints[3])},
                            {v.weights[0], v.weights[1], v.weights[2], v.weights[3]}};
                vertices.push_back(g);
                if (level > 0) continue;
                low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
                       std::min(low.z, v.position.z)};
                high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                        std::max(high.z, v.position.z)};
                // The farthest vertex from the model's origin, kept besides the radius about its
                // middle. Collect uses it for bodies, whose sphere is centred on their object's
                // position rather than on the middle of the bind pose.
                mesh.reach =
                    std::max(mesh.reach, std::sqrt(v.position.x * v.position.x + v.position.y * v.position.y +
                                                   v.position.z * v.position.z));
            }
            // Remembers where the part starts before its indices are added, counted in indices;
            // DrawParts turns that into bytes.
            Part part{static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(primitive.indices.size()),
                      primitive.material};
            for (std::uint32_t i : primitive.indices)
                indices.push_back(base + i);
            mesh.levels[level].parts.push_back(part);
            mesh.levels[level].triangles += primitive.indices.size() / 3;
        }
    }
    // A model without far triangles keeps its level count, and Render then stays with the near
    // ones at every size.
    if (!mesh.levels[1].parts.empty()) mesh.levelCount = 2;
    // Nothing to draw: the mesh is dropped before any GL object is made for it, and Find goes on
    // answering null for the name.
    if (vertices.empty()) return;
    mesh.centre = (low + high) * 0.5f;
    for (const GpuVertex& v : vertices) {
        const float dx = v.position[0] - mesh.centre.x, dy = v.position[1] - mesh.centre.y,
                    dz = v.position[2] - mesh.centre.z;
        // Measured over the far level's vertices as well, although the middle comes from the near
        // ones alone, so the sphere covers whichever level is drawn.
        mesh.radius = std::max(mesh.radius, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    // The tiling textures repeat, and shrink smoothly with distance.
    for (const engine::Texture& picture : model.textures) {
        GlTexture& texture = mesh.textures.emplace_back(picture.width, picture.height, picture.pixels.data());
        glBindTexture(GL_TEXTURE_2D, texture.id());
        UploadMipmaps(4, picture.width, picture.height, picture.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    for (const models::Material& m : model.materials) {
        Surface s;
        s.colour[0] = m.colour.r;
        s.colour[1] = m.colour.g;
        s.colour[2] = m.colour.b;
        s.colour[3] = m.colour.a;
        s.emissive[0] = m.emissive.x;
        s.emissive[1] = m.emissive.y;
        s.emissive[2] = m.emissive.z;
        s.metallic = m.metallic;
        s.roughness = m.roughness;
        // A negative index means no picture. The surface keeps the GL name and not a pointer to
        // the texture object, so it stays good when the mesh is moved into the map below.
        s.texture = m.texture >= 0 ? mesh.textures[static_cast<size_t>(m.texture)].id() : white_;
        mesh.surfaces.push_back(s);
    }

    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // Floats per attribute, in the order of GpuVertex's fields and of the shader's locations; the
    // offsets below follow the same order.
    const GLint sizes[] = {3, 3, 2, 4, 4};
    const size_t offsets[] = {offsetof(GpuVertex, position), offsetof(GpuVertex, normal),
                              offsetof(GpuVertex, uv), offsetof(GpuVertex, joints),
                              offsetof(GpuVertex, weights)};
    for (GLuint a = 0; a < 5; ++a) {
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsets[a]));
        glEnableVertexAttribArray(a);
    }
    // The vertex array remembers the index buffer bound while it is itself bound. This therefore
    // has to come before the array is released, and the drawing code needs to bind nothing but the
    // array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    meshes_.insert_or_assign(name, std::move(mesh));
}

// Null for a name that has not been uploaded, which Collect takes as not its object to draw.
const GlModels::Mesh* GlModels::Find(const std::string& name) const {
    const auto found = meshes_.find(name);
    return found == meshes_.end() ? nullptr : &found->second;
}

// Starts a new collection and must come before the frame's Collect calls. Both lists are emptied
// together because an entry for a body holds an index into the joint matrices. DrawView empties
// the lists but not the counters, so its draws add to the frame's totals.
void GlModels::Begin() {
    drawn_.clear();
    jointMatrices_.clear();
    drawCalls_ = 0;
    triangles_ = 0;
}

// Each joint of the skin is its bone of the body: the rest's length from the
// model, the turn from the pose, and the root where the pose puts it.
bool GlModels::Pose(const Mesh& mesh, const kit::Skeleton& skeleton, const std::vector<engine::Quat>& turns,
                    engine::Vec3 root) {
    // Walks the joints once and appends one matrix each to `jointMatrices_`, or returns false and
    // appends nothing when the model has no skin.
    const std::vector<models::Joint>& joints = mesh.source->joints;
    if (joints.empty()) return false;
    globals_.resize(joints.size() * 16);
    const size_t first = jointMatrices_.size();
    jointMatrices_.resize(first + joints.size() * 16);
    // A joint reads its parent's finished matrix from `globals_`, so parents must stand before
    // their children in the model's list.
    for (size_t j = 0; j < joints.size(); ++j) {
        const models::Joint& joint = joints[j];
        const int bone = skeleton.Find(joint.name);
        engine::Vec3 t = joint.translation;
        engine::Quat q = joint.rotation;
        // The pose gives turns by the skeleton's bone numbers, which need not match the model's
        // joint numbers, hence the search by name. A joint with no such bone, or beyond the turns
        // given, keeps its rest rotation.
        if (bone >= 0 && static_cast<size_t>(bone) < turns.size()) q = turns[static_cast<size_t>(bone)];
        if (joint.parent < 0) t = root;
        glm::mat4 local = glm::scale(
            glm::translate(glm::mat4(1), {t.x, t.y, t.z}) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)),
            {joint.scale.x, joint.scale.y, joint.scale.z});
        if (joint.parent >= 0)
            local = glm::make_mat4(&globals_[static_cast<size_t>(joint.parent) * 16]) * local;
        std::copy_n(glm::value_ptr(local), 16, &globals_[j * 16]);
        // The inverse bind matrix takes a vertex from the bind pose into the joint's own space,
        // and the joint's matrix brings it back out where the pose has it. A joint that stands as
        // it was bound gives the identity, leaving its vertices in place.
        const glm::mat4 skin = local * glm::make_mat4(joint.inverseBind.data());
        std::copy_n(glm::value_ptr(skin), 16, &jointMatrices_[first + j * 16]);
    }
    return true;
}

// Adds an entry for the object if it has an uploaded model, and tells the caller how much of the
// tree that covers. Subtree means a skinned body, which stands for its children too; Object covers
// this object alone; None leaves it to be drawn some other way. A body that cannot be drawn as a
// skin falls through to its renderer's model.
GlModels::Taken GlModels::Collect(const engine::GameObject& object) {
    if (meshes_.empty()) return Taken::None;
    const auto* glow = object.GetComponent<engine::ModelGlow>();
    if (const auto* body = object.GetComponent<kit::EnemyBody>();
        body && body->enabled() && body->attached()) {
        const Mesh* mesh = Find(body->model);
        if (mesh && !mesh->source->joints.empty()) {
            const kit::Pose& pose = body->pose();
            Drawn drawn;
            drawn.mesh = mesh;
            // The body's first joint counted in matrices, 16 floats each, and read before Pose
            // appends. After two bodies of 20 joints the third starts at 40. Render takes an entry
            // with a number of 0 or more here for a body.
            drawn.joints = static_cast<int>(jointMatrices_.size() / 16);
            if (Pose(*mesh, body->skeleton(), pose.turns, pose.root)) {
                const glm::mat4 m = Placement(object.transform(), engine::Vec3::One());
                std::copy_n(glm::value_ptr(m), 16, drawn.model);
                drawn.tint[0] = body->tint.r;
                drawn.tint[1] = body->tint.g;
                drawn.tint[2] = body->tint.b;
                drawn.tint[3] = body->tint.a;
                drawn.glow = glow ? glow->strength : 1;
                // The sphere sits at the object's position, with the reach of the bind pose from
                // the model's origin, so it need not be worked out again from each pose.
                drawn.centre = object.transform().position();
                drawn.radius = mesh->reach * LargestScale(m);
                drawn_.push_back(drawn);
                return Taken::Subtree;
            }
        }
    }
    const auto* renderer = object.GetComponent<engine::Renderer>();
    if (!renderer || !renderer->enabled() || renderer->model.empty()) return Taken::None;
    const Mesh* mesh = Find(renderer->model);
    if (!mesh) return Taken::None;
    Drawn drawn;
    drawn.mesh = mesh;
    const glm::mat4 m = Placement(object.transform(), renderer->size);
    std::copy_n(glm::value_ptr(m), 16, drawn.model);
    drawn.tint[0] = renderer->color.r;
    drawn.tint[1] = renderer->color.g;
    drawn.tint[2] = renderer->color.b;
    drawn.tint[3] = renderer->color.a;
    drawn.glow = glow ? glow->strength : 1;
    // The model's middle may lie well away from its origin, so it is carried through the full
    // placement; the radius needs the scale alone.
    const glm::vec4 centre = m * glm::vec4(mesh->centre.x, mesh->centre.y, mesh->centre.z, 1);
    drawn.centre = {centre.x, centre.y, centre.z};
    drawn.radius = mesh->radius * LargestScale(m);
    drawn_.push_back(drawn);
    return Taken::Object;
}

// Makes the program current and sets what is the same for all the models of a view. It has to be
// called before the uniforms of a single model or part, because GL sets those on the current
// program.
void GlModels::Light(const Program& program, const float viewProjection[16], engine::Vec3 eye,
                     engine::Vec3 lightDirection, engine::Color light, engine::Color ambient,
                     engine::Color fog, float fogStart, float fogEnd, const float* circle) {
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection);
    glUniform3f(program.eye, eye.x, eye.y, eye.z);
    // The direction is the way the light travels, and the shader turns it round. It must not be
    // zero, which cannot be normalised.
    const glm::vec3 toward = glm::normalize(glm::vec3{lightDirection.x, lightDirection.y, lightDirection.z});
    glUniform3f(program.lightDirection, toward.x, toward.y, toward.z);
    glUniform3f(program.light, light.r, light.g, light.b);
    glUniform3f(program.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(program.fog, fog.r, fog.g, fog.b);
    // Keeps the range at least 0.01 wide, as the shader divides by its width: a start and end both
    // at 50 become 50 and 50.01.
    glUniform2f(program.fogRange, fogStart, std::max(fogEnd, fogStart + 0.01f));
    glUniform3f(program.rim, rim_[0], rim_[1], rim_[2]);
    glUniform1i(program.texture, 0);
    if (program.bodies >= 0) glUniform1i(program.bodies, kBodiesUnit);
    // `circle` may be given only with a round program, which Render sees to by choosing the
    // variant from the same pointer.
    if (circle) glUniform3f(program.circle, circle[0], circle[1], circle[2]);
}

// Draws one level of a mesh, a draw call a material part, for `instances` bodies or for one rigid
// model. The program must be current and lit, and texture unit 0 active, since the binding below
// goes to the active unit.
void GlModels::DrawParts(const Program& program, const Mesh& mesh, const Level& level, GLsizei instances) {
    glBindVertexArray(mesh.vertexArray);
    static const Surface kDefault;
    for (const Part& part : level.parts) {
        // A part with no material, or with a number beyond the mesh's surfaces, takes the default
        // surface.
        const Surface& s = part.material >= 0 && static_cast<size_t>(part.material) < mesh.surfaces.size()
                               ? mesh.surfaces[static_cast<size_t>(part.material)]
                               : kDefault;
        glUniform4fv(program.colour, 1, s.colour);
        glUniform3fv(program.emissive, 1, s.emissive);
        glUniform2f(program.metal, s.metallic, s.roughness);
        glBindTexture(GL_TEXTURE_2D, s.texture ? s.texture : white_);
        glDrawElementsInstanced(
            GL_TRIANGLES, part.count, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(part.first) * sizeof(GLuint)), instances);
        ++drawCalls_;
    }
    // Triangles are counted as drawn, once for each instance: a level of 500 triangles with 12
    // bodies adds 6000.
    triangles_ += level.triangles * static_cast<size_t>(instances);
}

// Sends the records to the GPU as rows of 1024 texels and leaves the texture bound on its own
// unit, where the skinned program looks for it. The shader's Texel splits an index by the same
// 1024, so the two widths have to change together.
void GlModels::UploadRecords() {
    const size_t texels = records_.size() / 4;
    // Rounds up to whole rows, and the resize below fills the last one with zeros, because GL
    // reads full rows from the vector. Thirteen records of 81 texels are 1053 texels and take two
    // rows, or 8192 floats.
    const auto rows = static_cast<GLsizei>((texels + kBodiesWide - 1) / kBodiesWide);
    records_.resize(static_cast<size_t>(rows) * kBodiesWide * 4);
    glActiveTexture(GL_TEXTURE0 + kBodiesUnit);
    // The views of a frame take turns with the two textures: a driver that
    // draws later need not finish the last view before this one's records replace its own.
    nextBodies_ = 1 - nextBodies_;
    glBindTexture(GL_TEXTURE_2D, bodies_[nextBodies_]);
    // The storage grows when a view needs more rows than this texture has had, and never shrinks.
    // Otherwise the top rows are overwritten; the older ones below are not read, as no record of
    // this view points there.
    if (rows > bodyRows_[nextBodies_]) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBodiesWide, rows, 0, GL_RGBA, GL_FLOAT, records_.data());
        bodyRows_[nextBodies_] = rows;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBodiesWide, rows, GL_RGBA, GL_FLOAT, records_.data());
    }
    // Back to unit 0: DrawParts binds the surfaces' pictures to the active unit, and would
    // otherwise replace the records.
    glActiveTexture(GL_TEXTURE0);
}

// Draws the collected entries into the current viewport and leaves the lists as they are, so it
// can be called again for another view. It leaves depth test and culling on and blending off.
// `circle` limits the drawing to a round area, `smallest` drops models by radius, and `farthest`
// by distance from the eye.
void GlModels::Render(const ViewVolume& volume, const float viewProjection[16], engine::Vec3 eye,
                      const engine::Environment& env, bool fog, const float* circle, float smallest,
                      float farthest) {
    if (drawn_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(
        GL_CW);  // counter-clockwise in the file's right-handed terms, mirrored by the left-handed view
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float pixelsPerMetre = SpanPixels(viewProjection, static_cast<float>(viewport[3]));
    const auto levelAt = [&](const Drawn& drawn, float depth) {
        // The sphere's width on the screen. At 935 pixels a metre, a radius of 1 m spans 1870
        // pixels at depth 1, and falls below the 150 of the far triangles at a depth of about
        // 12.5.
        const float pixels = 2 * drawn.radius * pixelsPerMetre / depth;
        return drawn.mesh->levelCount > 1 && pixels < kFarBelowPixels ? 1 : 0;
    };
    // What this view draws: large enough, near enough and in sight.
    const auto Wanted = [&](const Drawn& drawn) {
        // The radius is added to the farthest distance, so a model stays until its whole sphere is
        // beyond the limit. The tests run from the cheapest to the dearest.
        return drawn.radius >= smallest && engine::Distance(drawn.centre, eye) <= farthest + drawn.radius &&
               volume.Sees(drawn.centre, drawn.radius);
    };
    const auto light = [&](const Program& program) {
        // With fog off, its range is pushed out to between 10,000 and 20,000 units, so that nearer
        // models show none; the shader needs no variant for it.
        Light(program, viewProjection, eye, env.lightDirection, env.light, env.ambient, env.fog,
              fog ? env.fogStart : 1e4f, fog ? env.fogEnd : 2e4f, circle);
    };

    // The rigid models one by one: there are few.
    const Program& rigid = programs_[0][circle ? 1 : 0];
    // The view's uniforms are set at the first rigid model really drawn, and a view without one
    // skips them.
    bool lit = false;
    for (const Drawn& drawn : drawn_) {
        if (drawn.joints >= 0 || !Wanted(drawn)) continue;
        if (!lit) light(rigid);
        lit = true;
        glUniformMatrix4fv(rigid.model, 1, GL_FALSE, drawn.model);
        glUniform4fv(rigid.tint, 1, drawn.tint);
        glUniform1f(rigid.glow, drawn.glow);
        DrawParts(rigid, *drawn.mesh, drawn.mesh->levels[levelAt(drawn, Depth(viewProjection, drawn.centre))],
                  1);
    }

    // The bodies by mesh and level, each run of them in a draw a material,
    // nearest first within it: a crowd hides most of itself, and the depth
    // test then spares the shading of what is hidden.
    seen_.clear();
    for (const Drawn& drawn : drawn_) {
        if (drawn.joints < 0 || !Wanted(drawn)) continue;
        const float depth = Depth(viewProjection, drawn.centre);
        // Keeps a pointer into `drawn_`, so nothing may be added to that list until the drawing
        // below is done.
        seen_.push_back({drawn.mesh, levelAt(drawn, depth), depth, &drawn});
    }
    if (!seen_.empty()) {
        // Meshes are compared by address, which gives no meaningful order but does bring equal
        // ones together, and that is all the runs below need.
        std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) {
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return a.level != b.level ? a.level < b.level : a.depth < b.depth;
        });
        records_.clear();
        for (const Seen& seen : seen_) {
            const Drawn& drawn = *seen.drawn;
            // Three floats of tint and then the glow fill the record's first texel, which the
            // shader passes on as `shade`. The tint's alpha is left out.
            records_.insert(records_.end(), drawn.tint, drawn.tint + 3);
            records_.push_back(drawn.glow);
            const glm::mat4 model = glm::make_mat4(drawn.model);
            for (size_t j = 0; j < drawn.mesh->source->joints.size(); ++j) {
                // The body's placement is multiplied in here, so the shader goes from the bind
                // pose to the world with one matrix a joint and needs no model matrix.
                const glm::mat4 joint =
                    model * glm::make_mat4(&jointMatrices_[(static_cast<size_t>(drawn.joints) + j) * 16]);
                records_.insert(records_.end(), glm::value_ptr(joint), glm::value_ptr(joint) + 16);
            }
        }
        // The records of all the runs go up at once, in the sorted order, before the first draw
        // reads them.
        UploadRecords();
        const Program& skinned = programs_[1][circle ? 1 : 0];
        light(skinned);
        int first = 0;
        // Each run of equal mesh and level becomes one instanced draw. Entries sorted as A near, A
        // near, A far, B near make three runs, of 2, 1 and 1 bodies.
        for (size_t run = 0; run < seen_.size();) {
            size_t end = run;
            while (end < seen_.size() && seen_[end].mesh == seen_[run].mesh &&
                   seen_[end].level == seen_[run].level)
                ++end;
            const Mesh& mesh = *seen_[run].mesh;
            // One texel of tint and glow and four for each joint, as the records were written
            // above: 20 joints give 81. Bodies in a run share a mesh, so one stride serves the
            // run.
            const int stride = 1 + 4 * static_cast<int>(mesh.source->joints.size());
            glUniform1i(skinned.first, first);
            glUniform1i(skinned.stride, stride);
            const auto count = static_cast<GLsizei>(end - run);
            DrawParts(skinned, mesh, mesh.levels[seen_[run].level], count);
            // Instance numbers start from 0 in every draw, so the shader has to be told where the
            // run begins. After 3 bodies of 81 texels the next run starts at texel 243.
            first += stride * count;
            run = end;
        }
    }
    glBindVertexArray(0);
}

// Gathers a subject and its children. An inactive or destroyed object ends its branch, and so does
// a skinned body, whose entry already stands for what is below it; a rigid model does not, so
// parts attached to it are collected too.
void GlModels::CollectView(const engine::GameObject& object) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    if (Collect(object) == Taken::Subtree) return;
    for (const engine::GameObject* child : object.children())
        CollectView(*child);
}

// Draws one subject as a small picture in the given rectangle of the window, in pixels, with a
// camera and light of its own. It overwrites the collected lists, so views that still need the
// frame's entries must be rendered before it. With no active subject, no model or an empty
// rectangle it draws nothing.
void GlModels::DrawView(const engine::ModelView& view, int x, int y, int w, int h) {
    if (!view.subject || !view.subject->activeInHierarchy() || w <= 0 || h <= 0) return;
    drawn_.clear();
    jointMatrices_.clear();
    CollectView(*view.subject);
    if (drawn_.empty()) return;
    // Each model turns about its own middle, which stands where its object is.
    const engine::Vec3 pivot = view.subject->transform().position();
    // Not less than 5 cm, so that the camera keeps some distance even from a tiny model.
    float reach = 0.05f;
    for (Drawn& drawn : drawn_) {
        glm::mat4 m = glm::make_mat4(drawn.model);
        const glm::vec3 c{drawn.mesh->centre.x, drawn.mesh->centre.y, drawn.mesh->centre.z};
        m = glm::translate(m, -c);
        std::copy_n(glm::value_ptr(m), 16, drawn.model);
        // Where the model's middle has come to stand after the shift: the object's own position.
        // The largest distance from the pivot plus radius gives one sphere round all the parts.
        const glm::vec3 at = glm::vec3(m[3]) + glm::mat3(m) * c;
        const engine::Vec3 centre{at.x, at.y, at.z};
        const engine::Vec3 d = centre - pivot;
        reach = std::max(reach, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) + drawn.radius);
    }
    // Seen from ahead of the subject and a little above, far enough that its sphere fills the narrower side.
    constexpr float kFieldOfView = 30;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float half = glm::radians(kFieldOfView / 2);
    // Half the angle of the narrower side. A square or wide widget uses the full 15 degrees; one
    // half as wide as it is high gives atan(0.268 * 0.5), about 7.6 degrees, and the camera moves
    // back to fit.
    const float fit = std::min(half, std::atan(std::tan(half) * aspect));
    // A long weapon's sphere is mostly air: framed a little tighter, it fills the widget end to end.
    const float distance = 0.8f * reach / std::sin(fit);
    // Fixed in the world's axes, so a subject that turns is seen from all round instead of taking
    // the camera along.
    const glm::vec3 towardEye = glm::normalize(glm::vec3{0, 0.35f, -1});
    const glm::vec3 target{pivot.x, pivot.y, pivot.z};
    const glm::vec3 eye = target + towardEye * distance;
    const glm::mat4 viewProjection =
        glm::perspectiveLH_NO(2 * half, aspect, std::max(0.01f, distance - reach * 1.5f),
                              distance + reach * 1.5f) *
        glm::lookAtLH(eye, target, glm::vec3{0, 1, 0});

    // The caller's viewport and scissor are noted here and put back after the drawing.
    GLint canvas[4];
    glGetIntegerv(GL_VIEWPORT, canvas);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // Clearing pays no heed to the viewport, only to the scissor. Without it the next line would
    // wipe the depth of the whole window; with it the subject is freed from older depth inside its
    // own rectangle alone.
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    engine::Environment showroom;
    showroom.lightDirection = {-0.45f, -0.8f, 0.5f};
    showroom.light = {1.25f, 1.2f, 1.1f, 1};
    showroom.ambient = {0.6f, 0.62f, 0.68f, 1};
    // A black gun on the screen's dark backdrop shows by its edges: a cool light lines them.
    const float rim[3] = {0.4f, 0.45f, 0.55f};
    // Light reads the rim from this member, so it must be set before Render and returned to zero
    // afterwards, or the world's models would be lined as well.
    std::copy_n(rim, 3, rim_);
    Render(ViewVolume::Of(glm::value_ptr(viewProjection)), glm::value_ptr(viewProjection),
           {eye.x, eye.y, eye.z}, showroom, false, nullptr);
    std::fill_n(rim_, 3, 0.0f);
    // Render leaves these two switched on; they are turned off for whatever is drawn next.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(canvas[0], canvas[1], canvas[2], canvas[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

}  // namespace desktop
