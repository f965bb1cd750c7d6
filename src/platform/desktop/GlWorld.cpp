#include "platform/desktop/GlWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "platform/desktop/GlModels.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlTexture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"

namespace desktop {

namespace {

constexpr float kNear = 0.05f;  // metres: the weapon in hand is closer than a body's length
// Also the start of the fog range that Render sets when fog is off.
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
#ifdef SHADOWS
uniform mat4 shadowMatrix;  // the world to the shadow map's texture and depth, 0..1
out vec4 shadowPosition;
#endif
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    // A model is turned and scaled, never sheared: its inverse transpose turns
    // the normal as it does and divides it by the scale where it multiplies.
    mat3 turn = mat3(model);
    worldNormal = turn * (normal / vec3(dot(turn[0], turn[0]), dot(turn[1], turn[1]), dot(turn[2], turn[2])));
    surface = colour;
#ifdef SHADOWS
    shadowPosition = shadowMatrix * world;
#endif
    gl_Position = viewProjection * world;
})";

constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec3 worldNormal;
in highp vec3 worldPosition;
in vec4 surface;
uniform highp vec3 eye;
uniform vec3 lightDirection;
uniform vec3 light;
uniform vec3 ambient;
uniform vec3 fog;
uniform vec2 fogRange;
out vec4 colour;
#ifdef ROUND
uniform highp vec3 circle;  // window pixels: the centre and radius of the circle drawn into
#endif
#ifdef TEXTURED
uniform sampler2D colourMap;
uniform sampler2D normalMap;
uniform vec2 tiling;  // tiles a metre, and the glow
#endif
#ifdef SHADOWS
uniform highp sampler2DShadow shadowMap;
in highp vec4 shadowPosition;
#endif
void main() {
#ifdef ROUND
    if (distance(gl_FragCoord.xy, circle.xy) > circle.z) discard;
#endif
    vec3 n = normalize(worldNormal);
    vec3 albedo = surface.rgb;
    vec3 glow = vec3(0.0);
#ifdef TEXTURED
    // Laid on from the side the face looks to most: a box's faces each take
    // the two world axes across them, so every box tiles at the same scale.
    vec3 side = abs(n);
    highp vec2 at;
    vec3 across, up;
    if (side.y >= side.x && side.y >= side.z) {
        at = worldPosition.xz;
        across = vec3(1.0, 0.0, 0.0);
        up = vec3(0.0, 0.0, 1.0);
    } else if (side.x >= side.z) {
        at = worldPosition.zy;
        across = vec3(0.0, 0.0, 1.0);
        up = vec3(0.0, 1.0, 0.0);
    } else {
        at = worldPosition.xy;
        across = vec3(1.0, 0.0, 0.0);
        up = vec3(0.0, 1.0, 0.0);
    }
    at *= tiling.x;
    vec4 texel = texture(colourMap, at);
    albedo *= texel.rgb;
#ifdef BUMPS
    // The normal map's green points up the picture, which is down its texture rows.
    vec3 bump = texture(normalMap, at).xyz * 2.0 - 1.0;
    n = normalize(across * bump.x - up * bump.y + n * bump.z);
    glow = texel.rgb * texel.a * tiling.y;
#endif
#endif
    float facing = max(dot(n, -lightDirection), 0.0);
#ifdef SHADOWS
    // Beyond the map's edge nothing is shaded.
    highp vec3 at3 = shadowPosition.xyz / shadowPosition.w;
    if (all(greaterThan(at3.xy, vec2(0.0))) && all(lessThan(at3.xy, vec2(1.0))))
        facing *= texture(shadowMap, at3);
#endif
    vec3 lit = albedo * (ambient + light * facing) + glow;
    float far = clamp((distance(worldPosition, eye) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    colour = vec4(mix(lit, fog, far), surface.a);
})";

// Only the depth, seen from the sun.
constexpr const char* kDepthFragmentShader = R"(
precision mediump float;
in vec3 worldNormal;
in vec3 worldPosition;
in vec4 surface;
out vec4 colour;
void main() {
    colour = vec4(1.0);
})";

// The sky behind the world: a triangle over the whole viewport at the far
// plane, each pixel the colour of the sky the way it looks. The far plane's
// point is found at the corners: the triangle's w is 1, so the point, kept
// homogeneous, runs linearly across it, and each pixel only divides.
constexpr const char* kSkyVertexShader = R"(
uniform highp mat4 inverse;  // the clip space to the world
out highp vec4 far;
void main() {
    vec2 clip = vec2(float(gl_VertexID & 1) * 4.0 - 1.0, float(gl_VertexID >> 1) * 4.0 - 1.0);
    far = inverse * vec4(clip, 1.0, 1.0);
    gl_Position = vec4(clip, 1.0, 1.0);
})";

constexpr const char* kSkyFragmentShader = R"(
precision mediump float;
in highp vec4 far;
uniform highp vec3 eye;
uniform vec3 horizon;
uniform vec3 zenith;
uniform vec3 toSun;
uniform vec3 sun;
#ifdef CLOUDY
uniform sampler2D cloudMap;
uniform float clouds;
#endif
out vec4 colour;
void main() {
    vec3 look = normalize(far.xyz / far.w - eye);
    float height = max(look.y, 0.0);
    vec3 sky = mix(horizon, zenith, sqrt(height));
    // Below the horizon the haze darkens a little toward the ground.
    sky *= 1.0 - 0.25 * clamp(-look.y * 4.0, 0.0, 1.0);
    float toward = max(dot(look, toSun), 0.0);
    float halo = toward * toward;
    halo *= halo;
    halo *= halo;
    halo *= halo;
#ifdef CLOUDY
    // Laid on a plane high overhead, thinning toward the horizon.
    highp vec2 over = look.xz / (height + 0.08);
    float cloud = texture(cloudMap, over * 0.18).r * 0.65 + texture(cloudMap, over * 0.45 + 0.3).r * 0.35;
    float cover = smoothstep(1.0 - clouds, 1.15 - clouds * 0.6, cloud) * smoothstep(0.0, 0.12, height);
    sky = mix(sky, mix(horizon, vec3(1.0), 0.6) * (0.75 + 0.25 * toward), cover);
#endif
    sky += sun * (smoothstep(0.9986, 0.9992, toward) * 1.2 + halo * halo * 0.45);
    colour = vec4(sky, 1.0);
})";

// A night's stars, each a point at the far plane in its direction, faint
// near the horizon and hidden by the clouds where they cover the sky. Points
// rather than a sky's pixels each working out whether a star lies there: that
// took a third of the sky's time.
constexpr const char* kStarVertexShader = R"(
layout(location = 0) in vec3 direction;
layout(location = 1) in float brightness;
uniform mat4 viewProjection;
uniform sampler2D cloudMap;
uniform float clouds;
uniform float stars;
out vec3 shine;
void main() {
    float height = direction.y;
    vec2 over = direction.xz / (height + 0.08);
    float cloud = textureLod(cloudMap, over * 0.18, 0.0).r * 0.65 + textureLod(cloudMap, over * 0.45 + 0.3, 0.0).r * 0.35;
    float cover = clouds > 0.0 ? smoothstep(1.0 - clouds, 1.15 - clouds * 0.6, cloud) * smoothstep(0.0, 0.12, height) : 0.0;
    shine = vec3(stars * brightness * smoothstep(0.05, 0.3, height) * (1.0 - cover));
    gl_Position = viewProjection * vec4(direction, 0.0);
    gl_Position.z = gl_Position.w;
    gl_PointSize = 1.0;
})";

constexpr const char* kStarFragmentShader = R"(
precision mediump float;
in vec3 shine;
out vec4 colour;
void main() {
    colour = vec4(shine, 1.0);
})";

constexpr int kStars = 6000;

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

// Uploaded as raw bytes, so the order and size of the fields must match the attribute pointers in
// Build: the position at byte 0, the normal at byte 12, 24 bytes in all.
struct Vertex {
    float position[3];
    float normal[3];
};

// Adds one face of the unit cube, half a unit out along n, as four corners and two triangles. The
// cross product of u and w must equal n, or the face winds the wrong way and is culled. Corners
// are not shared between faces, so each keeps its own flat normal.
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

constexpr GLsizei kShadowSize = 512;     // texels of the shadow map's side
constexpr float kShadowReach = 36;       // metres from the player that the shadows cover, ahead and around
constexpr float kShadowStep = 3;         // metres of the grid the map's centre keeps to
constexpr float kSmallestShadow = 0.4f;  // metres: a model whose sphere is smaller casts no shadow
constexpr float kFarthestShadow = 16;    // metres: a model farther from the eye casts none, too small there
constexpr GLsizei kCloudSize = 128;

// Noise 0..1 that wraps at the edges of a square of `size`, smooth across `period` cells of it.
float WrappedNoise(int x, int y, int period, int size, unsigned seed) {
    const auto lattice = [&](int i, int j) {
        unsigned h = static_cast<unsigned>((i % period + period) % period) * 0x8DA6B343u ^
                     static_cast<unsigned>((j % period + period) % period) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
        h ^= h >> 13;
        h *= 0x5BD1E995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFFu) / 65535.0f;
    };
    const float fx = static_cast<float>(x) * static_cast<float>(period) / static_cast<float>(size),
                fy = static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(size);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
    const float bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Uploads pixels of one or four channels with their mipmaps, repeating, for a surface or the clouds.
GLuint UploadTiling(GLenum internalFormat, GLenum format, int width, int height,
                    const unsigned char* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    UploadMipmaps(format == GL_RED ? 1 : 4, width, height, pixels);
    // The nearest mipmap level, filtered within it: half the lookups of blending two levels, in software GL
    // too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

GLuint UploadTiling(const engine::Texture& picture) {
    return UploadTiling(GL_RGBA8, GL_RGBA, picture.width, picture.height, picture.pixels.data());
}

}  // namespace

std::unique_ptr<GlWorld> GlWorld::Create(bool gles, std::string& problem) {
    std::unique_ptr<GlWorld> world(new GlWorld());
    if (!world->Build(problem)) return nullptr;
    world->PlanSteps(gles);
    return world;
}

bool GlWorld::Prepare(std::string& problem) {
    if (ready()) return true;
    return steps_[prepared_++](problem);
}

void GlWorld::PlanSteps(bool gles) {
    // The map's view is cut to its round frame; the main view keeps a shader without the cut's discard.
    const std::pair<Programs*, const char*> views[] = {
        {&view_, "#define SHADOWS\n"}, {&unshadowed_, ""}, {&map_, "#define ROUND\n"}};
    for (const auto& [programs, defines] : views) {
        const char* what = programs == &map_ ? "map" : "3D";
        const std::string plain = defines, textured = plain + "#define TEXTURED\n",
                          bumped = textured + "#define BUMPS\n";
        for (const auto& [program, all] :
             {std::pair{&programs->plain, plain}, std::pair{&programs->textured, textured},
              std::pair{&programs->bumped, bumped}}) {
            steps_.emplace_back([gles, program = program, all = all, what](std::string& problem) {
                return program->Link(gles, all, what, problem);
            });
        }
    }
    steps_.emplace_back([this, gles](std::string& problem) {
        depth_.id = LinkProgram(gles, kVertexShader, kDepthFragmentShader, "shadow", problem);
        depth_.viewProjectionAt = depth_.id ? glGetUniformLocation(depth_.id, "viewProjection") : -1;
        return depth_.id != 0;
    });
    for (int cloudy = 0; cloudy < 2; ++cloudy)
        steps_.emplace_back(
            [this, gles, cloudy](std::string& problem) { return LinkSky(gles, cloudy, problem); });
    steps_.emplace_back([this, gles](std::string& problem) {
        starProgram_ = LinkProgram(gles, kStarVertexShader, kStarFragmentShader, "stars", problem);
        if (!starProgram_) return false;
        starViewProjectionAt_ = glGetUniformLocation(starProgram_, "viewProjection");
        starCloudsAt_ = glGetUniformLocation(starProgram_, "clouds");
        starBrightnessAt_ = glGetUniformLocation(starProgram_, "stars");
        return true;
    });
    steps_.emplace_back([this, gles](std::string& problem) {
        disc_ = LinkProgram(gles, kDiscVertexShader, kDiscFragmentShader, "map ground", problem);
        discCircleAt_ = glGetUniformLocation(disc_, "circle");
        discFillAt_ = glGetUniformLocation(disc_, "fill");
        return disc_ != 0;
    });
    for (const Pass pass : {Pass::Shadowed, Pass::Unshadowed, Pass::Map, Pass::Shadows}) {
        for (int way = 0; way < (pass == Pass::Shadows ? 1 : 6); ++way) {
            steps_.emplace_back([this, pass, way](std::string&) {
                Warm(pass, way);
                return true;
            });
        }
    }
}

bool GlWorld::LinkSky(bool gles, int cloudy, std::string& problem) {
    const std::string fragment = (cloudy ? "#define CLOUDY\n" : "") + std::string(kSkyFragmentShader);
    GLuint& sky = cloudy ? cloudySky_ : sky_;
    sky = LinkProgram(gles, kSkyVertexShader, fragment.c_str(), "sky", problem);
    if (!sky) return false;
    skyInverseAt_[cloudy] = glGetUniformLocation(sky, "inverse");
    skyEyeAt_[cloudy] = glGetUniformLocation(sky, "eye");
    skyHorizonAt_[cloudy] = glGetUniformLocation(sky, "horizon");
    skyZenithAt_[cloudy] = glGetUniformLocation(sky, "zenith");
    skySunAt_[cloudy] = glGetUniformLocation(sky, "toSun");
    skySunColourAt_[cloudy] = glGetUniformLocation(sky, "sun");
    skyCloudsAt_[cloudy] = glGetUniformLocation(sky, "clouds");
    return true;
}

// Software GL compiles a shader's code for each way it is drawn the first
// time it is drawn so, with its textures and target as they are then, each
// taking a good part of a frame: one way a call, drawn once with nothing let
// through the scissor (the sun's map is cleared at its next use). The
// textured ways are drawn with the first surface uploaded, when there is one.
void GlWorld::Warm(Pass pass, int way) {
    const int program = way % 3;  // plain, textured, bumped
    const bool seeThrough = way >= 3;
    if (program > 0 && surfaces_.empty()) return;
    // The models ready their own programs.
    GlModels* const models = std::exchange(models_, nullptr);
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    const glm::mat4 identity(1);
    Instance instance{};
    std::copy_n(glm::value_ptr(identity), 16, instance.model);
    std::fill_n(instance.colour, 4, 1.0f);
    const size_t batch = program > 0 ? kMeshes : 0;
    if (seeThrough) {
        instance.colour[3] = 0.5f;
        seeThrough_.push_back(Placed{1, static_cast<int>(batch), instance});
    } else {
        solid_[batch].assign(1, instance);
    }
    engine::Environment env;
    env.clouds = 1;
    env.stars = 1;
    Quality quality;
    quality.effects = program != 1;
    if (pass == Pass::Shadowed)
        Render(view_, glm::value_ptr(identity), {0, 0, 0}, env, true, quality, glm::value_ptr(identity));
    if (pass == Pass::Unshadowed)
        Render(unshadowed_, glm::value_ptr(identity), {0, 0, 0}, env, true, quality, nullptr);
    if (pass == Pass::Map) {
        if (way == 0) {
            glUseProgram(disc_);
            glDisable(GL_BLEND);
            glBindVertexArray(discArray_);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        Render(map_, glm::value_ptr(identity), {0, 0, 0}, env, false, quality, nullptr);
    }
    solid_[batch].clear();
    seeThrough_.clear();
    if (pass == Pass::Shadows) {
        Shown caster;
        caster.instance = instance;
        caster.radius = 1;
        caster.top = 1;
        shown_.assign(1, caster);
        // Drawn, then copied from the shapes' own map.
        for (int time = 0; time < 2; ++time)
            DrawShadows({0, 0, 0}, {0, 0, 1}, env);
        shown_.clear();
        for (auto& each : solid_)
            each.clear();
    }
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
    models_ = models;
}

bool GlWorld::Program::Link(bool gles, const std::string& defines, const char* what, std::string& problem) {
    const std::string vertex = defines + kVertexShader, fragment = defines + kFragmentShader;
    id = LinkProgram(gles, vertex.c_str(), fragment.c_str(), what, problem);
    if (!id) return false;
    viewProjectionAt = glGetUniformLocation(id, "viewProjection");
    eyeAt = glGetUniformLocation(id, "eye");
    lightDirectionAt = glGetUniformLocation(id, "lightDirection");
    lightAt = glGetUniformLocation(id, "light");
    ambientAt = glGetUniformLocation(id, "ambient");
    fogAt = glGetUniformLocation(id, "fog");
    fogRangeAt = glGetUniformLocation(id, "fogRange");
    circleAt = glGetUniformLocation(id, "circle");
    tilingAt = glGetUniformLocation(id, "tiling");
    shadowMatrixAt = glGetUniformLocation(id, "shadowMatrix");
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "colourMap"), 0);
    glUniform1i(glGetUniformLocation(id, "normalMap"), 1);
    glUniform1i(glGetUniformLocation(id, "shadowMap"), 2);
    glUseProgram(0);
    return true;
}

bool GlWorld::Build(std::string& problem) {
    BuildClouds();
    BuildStars();
    if (!BuildShadowMap(problem)) return false;
    glGenVertexArrays(1, &discArray_);

    solid_.resize(kMeshes);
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

// Spread evenly over the sky above the horizon's haze, from a fixed seed: the same stars every night.
void GlWorld::BuildStars() {
    struct Star {
        float direction[3];
        float brightness;
    };
    std::vector<Star> stars;
    stars.reserve(kStars);
    unsigned state = 0x9E3779B9u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFFu) / static_cast<float>(0x1000000);
    };
    while (stars.size() < static_cast<size_t>(kStars)) {
        const float height = next(), around = next() * 2 * engine::kPi, brightness = next();
        if (height < 0.05f) continue;
        const float across = std::sqrt(1 - height * height);
        stars.push_back(
            {{across * std::cos(around), height, across * std::sin(around)}, 0.55f + 0.45f * brightness});
    }
    glGenVertexArrays(1, &starArray_);
    glGenBuffers(1, &starBuffer_);
    glBindVertexArray(starArray_);
    glBindBuffer(GL_ARRAY_BUFFER, starBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(Star)), stars.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Star), nullptr);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(Star),
                          reinterpret_cast<const void*>(offsetof(Star, brightness)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
}

void GlWorld::BuildClouds() {
    std::vector<unsigned char> pixels(static_cast<size_t>(kCloudSize * kCloudSize));
    for (int y = 0; y < kCloudSize; ++y) {
        for (int x = 0; x < kCloudSize; ++x) {
            float sum = 0, weight = 0, amount = 1;
            for (int octave = 0; octave < 4; ++octave) {
                sum +=
                    amount * WrappedNoise(x, y, 4 << octave, kCloudSize, 7u + static_cast<unsigned>(octave));
                weight += amount;
                amount *= 0.5f;
            }
            pixels[static_cast<size_t>(y * kCloudSize + x)] = static_cast<unsigned char>(sum / weight * 255);
        }
    }
    cloudTexture_ = UploadTiling(GL_R8, GL_RED, kCloudSize, kCloudSize, pixels.data());
}

// A depth texture that compares: a lookup says whether its texel lies nearer the sun than the point.
// Small and unfiltered, since clearing and filtering a larger one costs software GL a frame's worth.
// A second one keeps the shapes' depth alone, for the frames whose shapes and map are as before.
bool GlWorld::BuildShadowMap(std::string& problem) {
    shadowSize_ = kShadowSize;
    for (int map = 0; map < 2; ++map) {
        GLuint& texture = map == 0 ? shadowMap_ : shapesShadowMap_;
        GLuint& framebuffer = map == 0 ? shadowFramebuffer_ : shapesShadowFramebuffer_;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            problem = "the shadow map's framebuffer is incomplete (" + std::to_string(status) + ")";
            return false;
        }
    }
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
    for (const Surface& surface : surfaces_) {
        glDeleteTextures(1, &surface.colour);
        glDeleteTextures(1, &surface.normal);
    }
    if (cloudTexture_) glDeleteTextures(1, &cloudTexture_);
    if (starBuffer_) glDeleteBuffers(1, &starBuffer_);
    if (starArray_) glDeleteVertexArrays(1, &starArray_);
    for (GLuint framebuffer : {shadowFramebuffer_, shapesShadowFramebuffer_})
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    for (GLuint texture : {shadowMap_, shapesShadowMap_})
        if (texture) glDeleteTextures(1, &texture);
    for (const Programs* programs : {&view_, &unshadowed_, &map_}) {
        for (GLuint program : {programs->plain.id, programs->textured.id, programs->bumped.id}) {
            if (program) glDeleteProgram(program);
        }
    }
    for (GLuint program : {depth_.id, sky_, cloudySky_, starProgram_, disc_}) {
        if (program) glDeleteProgram(program);
    }
}

void GlWorld::Use(std::shared_ptr<const std::vector<SurfaceTexture>> textures) {
    if (textures == textures_) return;
    textures_ = std::move(textures);
    uploaded_ = 0;
}

bool GlWorld::UploadSome() {
    if (!textures_ || uploaded_ >= textures_->size()) return false;
    const SurfaceTexture& texture = (*textures_)[uploaded_++];
    surfaces_.push_back(
        {UploadTiling(texture.colour), UploadTiling(texture.normal), texture.metres, texture.glow});
    materials_.emplace_back(texture.name, static_cast<int>(surfaces_.size()));
    std::sort(materials_.begin(), materials_.end());
    solid_.resize((surfaces_.size() + 1) * kMeshes);
    return uploaded_ < textures_->size();
}

int GlWorld::MaterialOf(const std::string& name) const {
    if (name.empty()) return 0;
    const auto found =
        std::lower_bound(materials_.begin(), materials_.end(), name,
                         [](const auto& entry, const std::string& n) { return entry.first < n; });
    return found != materials_.end() && found->first == name ? found->second : 0;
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
        shown.material = MaterialOf(renderer->material);
        shown.top =
            renderer->shape == engine::Renderer::Shape::Box
                ? p.y + 0.5f * (std::fabs(model[0][1]) + std::fabs(model[1][1]) + std::fabs(model[2][1]))
                : p.y + shown.radius;
        shown_.push_back(shown);
    }
    for (const engine::GameObject* child : object.children())
        Collect(*child);
}

void GlWorld::Cull(const ViewVolume& volume, engine::Vec3 eye, float pixelsPerMetre, bool perspective,
                   bool castersOnly) {
    for (auto& batch : solid_)
        batch.clear();
    seeThrough_.clear();
    solidOrder_.clear();
    for (const Shown& shown : shown_) {
        if (castersOnly && (shown.top <= 0.01f || shown.instance.colour[3] < 1)) continue;
        if (!volume.Sees(shown.centre, shown.radius)) continue;
        const engine::Vec3 d = shown.centre - eye;
        const float distance = perspective ? std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) : 1;
        const int batch =
            static_cast<int>(static_cast<size_t>(shown.material) * kMeshes +
                             MeshOf(shown.shape, DetailLevel(shown.radius, distance, pixelsPerMetre)));
        if (shown.instance.colour[3] < 1) {
            seeThrough_.push_back({distance, batch, shown.instance});
        } else {
            solidOrder_.push_back({distance, batch, shown.instance});
        }
    }
    // What is solid goes nearest first, so that the depth test spares the
    // shading of what it hides: a crowd hides most of itself.
    std::sort(solidOrder_.begin(), solidOrder_.end(),
              [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    for (const Placed& placed : solidOrder_)
        solid_[static_cast<size_t>(placed.batch)].push_back(placed.instance);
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

bool GlWorld::Draw(const engine::World& world, const Letterbox& box, const Quality& quality) {
    const kit::CameraRig* rig = kit::CameraRig::main;
    if (!rig || !rig->isActiveAndEnabled()) return false;
    while (UploadSome()) {
    }
    const engine::Environment defaults;
    const engine::Environment* environment = world.FindObjectOfType<engine::Environment>();
    const engine::Environment& env = environment ? *environment : defaults;
    // The largest mipmap level drawn is the first no larger than the quality allows.
    textureBase_ = 0;
    for (int side = 256; side > quality.textureSize && textureBase_ < 4; side /= 2)
        ++textureBase_;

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
    glm::mat4 shadowMatrix(1);
    if (quality.shadows) shadowMatrix = DrawShadows(eye, camera.forward(), env);
    const float pixelsPerMetre = static_cast<float>(box.height) / 2 / std::tan(fieldOfView / 2);
    Cull(ViewVolume::Of(glm::value_ptr(viewProjection)), eye, pixelsPerMetre, true);

    glClear(GL_DEPTH_BUFFER_BIT);
    Render(quality.shadows ? view_ : unshadowed_, glm::value_ptr(viewProjection), eye, env, true, quality,
           quality.shadows ? glm::value_ptr(shadowMatrix) : nullptr);
    for (const engine::MapView* map : maps_)
        DrawMap(*map, env, box, quality);
    return true;
}

glm::mat4 GlWorld::DrawShadows(engine::Vec3 eye, engine::Vec3 ahead, const engine::Environment& env) {
    glm::vec3 toward =
        glm::normalize(glm::vec3{env.lightDirection.x, env.lightDirection.y, env.lightDirection.z});
    // The square the map covers lies mostly ahead of the player, where the
    // shadows are seen, its centre on a grid of whole steps: the map stays put
    // for many frames, and so do the shapes' shadows in it.
    glm::vec3 centre{eye.x + ahead.x * kShadowReach * 0.5f, 0, eye.z + ahead.z * kShadowReach * 0.5f};
    centre.x = std::round(centre.x / kShadowStep) * kShadowStep;
    centre.z = std::round(centre.z / kShadowStep) * kShadowStep;
    const glm::vec3 up = std::fabs(toward.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
    glm::mat4 view = glm::lookAtLH(centre - toward * 150.0f, centre, up);
    // Moved by whole texels only, so that the shadows' edges stand still as the player walks.
    const float texel = 2 * kShadowReach / static_cast<float>(shadowSize_);
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    view = glm::translate(glm::mat4(1), glm::vec3{std::round(origin.x / texel) * texel - origin.x,
                                                  std::round(origin.y / texel) * texel - origin.y, 0}) *
           view;
    const glm::mat4 projection =
        glm::orthoLH_NO(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 300.0f);
    const glm::mat4 viewProjection = projection * view;
    Cull(ViewVolume::Of(glm::value_ptr(viewProjection)), eye,
         static_cast<float>(shadowSize_) / (2 * kShadowReach), false, true);

    GLint canvas[4];
    glGetIntegerv(GL_VIEWPORT, canvas);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_.viewProjectionAt, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces, pushed back a little, so that a lit face does not shade itself.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // The shapes that stand still are drawn into a map of their own, copied
    // each frame; it is drawn again only when the map moves or one of them
    // moves or goes. The shapes that moved since the last frame are drawn over
    // the copy each frame.
    frameCasters_.clear();
    for (size_t batch = 0; batch < solid_.size(); ++batch) {
        for (const Instance& instance : solid_[batch]) {
            Caster caster;
            std::copy_n(instance.model, 16, caster.model);
            caster.batch = batch;
            frameCasters_.push_back(caster);
        }
    }
    std::sort(frameCasters_.begin(), frameCasters_.end());
    const bool sameMap = std::equal(stillMatrix_, stillMatrix_ + 16, glm::value_ptr(viewProjection));
    if (!sameMap || !std::includes(frameCasters_.begin(), frameCasters_.end(), stillCasters_.begin(),
                                   stillCasters_.end())) {
        // In a map that moved each shape is taken to stand still until it is seen to move.
        stillCasters_.clear();
        if (sameMap) {
            std::set_intersection(frameCasters_.begin(), frameCasters_.end(), lastCasters_.begin(),
                                  lastCasters_.end(), std::back_inserter(stillCasters_));
        } else {
            stillCasters_ = frameCasters_;
        }
        std::copy_n(glm::value_ptr(viewProjection), 16, stillMatrix_);
        glBindFramebuffer(GL_FRAMEBUFFER, shapesShadowFramebuffer_);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(stillCasters_);
    }
    movingCasters_.clear();
    std::set_difference(frameCasters_.begin(), frameCasters_.end(), stillCasters_.begin(),
                        stillCasters_.end(), std::back_inserter(movingCasters_));
    lastCasters_.swap(frameCasters_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shapesShadowFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer_);
    glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    DrawCasters(movingCasters_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    // The bodies and the larger models near the player cast theirs too, so that the enemies stand
    // on the ground; a weapon in hand, a shell or a grenade is too small to matter, and so is a
    // far body's. Their own programs draw them: the
    // map keeps only the depth.
    if (models_)
        models_->Render(ViewVolume::Of(glm::value_ptr(viewProjection)), glm::value_ptr(viewProjection), eye,
                        env, false, nullptr, kSmallestShadow, kFarthestShadow);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(canvas[0], canvas[1], canvas[2], canvas[3]);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    // Clip space to the texture's 0..1.
    const glm::mat4 half =
        glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    return half * viewProjection;
}

void GlWorld::DrawCasters(const std::vector<Caster>& casters) {
    for (auto& batch : solid_)
        batch.clear();
    Instance instance{};
    for (const Caster& caster : casters) {
        std::copy_n(caster.model, 16, instance.model);
        solid_[caster.batch].push_back(instance);
    }
    for (size_t batch = 0; batch < solid_.size(); ++batch)
        DrawBatch(MeshOfBatch(batch), solid_[batch].data(), solid_[batch].size());
}

void GlWorld::DrawSky(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Environment& env,
                      const Quality& quality) {
    // A sky without clouds takes the program without them: software GL works
    // out both sides of a branch.
    const int cloudy = quality.effects && env.clouds > 0 ? 1 : 0;
    glUseProgram(cloudy ? cloudySky_ : sky_);
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(skyInverseAt_[cloudy], 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(skyEyeAt_[cloudy], eye.x, eye.y, eye.z);
    glUniform3f(skyHorizonAt_[cloudy], env.sky.r, env.sky.g, env.sky.b);
    glUniform3f(skyZenithAt_[cloudy], env.zenith.r, env.zenith.g, env.zenith.b);
    const glm::vec3 toSun =
        -glm::normalize(glm::vec3{env.lightDirection.x, env.lightDirection.y, env.lightDirection.z});
    glUniform3f(skySunAt_[cloudy], toSun.x, toSun.y, toSun.z);
    glUniform3f(skySunColourAt_[cloudy], env.light.r, env.light.g, env.light.b);
    if (cloudy) {
        glUniform1f(skyCloudsAt_[cloudy], std::clamp(env.clouds, 0.0f, 1.0f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    }
    // Only where nothing of the world was drawn: the depth there is still the far plane's.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(discArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (quality.effects && env.stars > 0) {
        glUseProgram(starProgram_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cloudTexture_);
        glUniformMatrix4fv(starViewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1f(starCloudsAt_, std::clamp(env.clouds, 0.0f, 1.0f));
        glUniform1f(starBrightnessAt_, std::clamp(env.stars, 0.0f, 1.0f));
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(starArray_);
        glDrawArrays(GL_POINTS, 0, kStars);
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlWorld::Render(const Programs& programs, const float viewProjection[16], engine::Vec3 eye,
                     const engine::Environment& env, bool fog, const Quality& quality,
                     const float* shadowMatrix) {
    const glm::vec3 toward =
        glm::normalize(glm::vec3{env.lightDirection.x, env.lightDirection.y, env.lightDirection.z});
    const auto use = [&](const Program& program) {
        glUseProgram(program.id);
        glUniformMatrix4fv(program.viewProjectionAt, 1, GL_FALSE, viewProjection);
        glUniform3f(program.eyeAt, eye.x, eye.y, eye.z);
        glUniform3f(program.lightDirectionAt, toward.x, toward.y, toward.z);
        glUniform3f(program.lightAt, env.light.r, env.light.g, env.light.b);
        glUniform3f(program.ambientAt, env.ambient.r, env.ambient.g, env.ambient.b);
        glUniform3f(program.fogAt, env.fog.r, env.fog.g, env.fog.b);
        if (fog) {
            glUniform2f(program.fogRangeAt, env.fogStart, std::max(env.fogEnd, env.fogStart + 0.01f));
        } else {
            glUniform2f(program.fogRangeAt, kFar, 2 * kFar);
        }
        if (shadowMatrix) glUniformMatrix4fv(program.shadowMatrixAt, 1, GL_FALSE, shadowMatrix);
    };
    const auto surface = [&](const Program& program, int material) {
        if (material == 0) return;
        const Surface& s = surfaces_[static_cast<size_t>(material - 1)];
        glUniform2f(program.tilingAt, 1 / s.metres, s.glow);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, s.normal);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::max(textureBase_ - 1, 0));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.colour);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, textureBase_);
    };
    if (shadowMatrix) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glActiveTexture(GL_TEXTURE0);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The meshes wind counter-clockwise in right-handed terms; the left-handed view mirrors them.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // The models first: a crowd hides the ground behind it, and the depth test then spares its shading.
    if (models_)
        models_->Render(ViewVolume::Of(viewProjection), viewProjection, eye, env, fog,
                        &programs == &map_ ? circle_ : nullptr);
    const Program* current = nullptr;
    for (size_t batch = 0; batch < solid_.size(); ++batch) {
        if (solid_[batch].empty()) continue;
        const int material = static_cast<int>(batch / kMeshes);
        const Program& program = programs.For(material, quality.effects);
        if (&program != current) {
            use(program);
            current = &program;
        }
        surface(program, material);
        DrawBatch(MeshOfBatch(batch), solid_[batch].data(), solid_[batch].size());
    }
    // The map keeps its own ground; the player's view has the sky where nothing was drawn.
    if (fog) DrawSky(glm::make_mat4(viewProjection), eye, env, quality);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // A run of alike shapes in the order (a cloud's puffs, a blast's smoke) goes in one draw.
    for (size_t first = 0; first < seeThrough_.size();) {
        const int batch = seeThrough_[first].batch;
        run_.clear();
        size_t end = first;
        for (; end < seeThrough_.size() && seeThrough_[end].batch == batch; ++end)
            run_.push_back(seeThrough_[end].instance);
        const int material = batch / static_cast<int>(kMeshes);
        const Program& program = programs.For(material, quality.effects);
        if (&program != current) {
            use(program);
            current = &program;
        }
        surface(program, material);
        DrawBatch(MeshOfBatch(static_cast<size_t>(batch)), run_.data(), run_.size());
        first = end;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Into the circle inside the widget's rectangle of the letterboxed canvas, which is GL's current viewport.
void GlWorld::DrawMap(const engine::MapView& map, const engine::Environment& env, const Letterbox& box,
                      const Quality& quality) {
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
    for (const Program* program : {&map_.plain, &map_.textured, &map_.bumped}) {
        glUseProgram(program->id);
        glUniform3f(program->circleAt, centreX, centreY, radius);
    }
    Render(map_, glm::value_ptr(viewProjection), eye, env, false, quality, nullptr);
    glViewport(canvas[0], canvas[1], canvas[2], canvas[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

}  // namespace desktop
