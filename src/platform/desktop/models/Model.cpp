/*
 * Turns a glTF file into a Model of triangles, materials, textures, joints and animation clips, or
 * into one line of text saying why it cannot. LoadModel has tinygltf parse the file, with
 * DecodeImage called back for each picture, then hands the parsed document to a Converter. The
 * Converter works in a fixed order, since later steps check against or renumber by what earlier
 * ones stored: textures, materials, skin, the node tree with its meshes, then clips. Numbers come
 * out of the file's buffers through AccessorReader, which checks the bounds first. A fault found
 * while converting is thrown as Bad and ends the load, so a half-read model never reaches the
 * caller.
 */
#include "platform/desktop/models/Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

// tinygltf reads the file; its images are decoded here, by a static copy of
// stb's decoder, PNG and JPEG only. Nothing is written.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include "stb_image.h"
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

namespace models {

// A linear search, so a caller that needs the same joint every frame does well to keep the number.
// Where two joints share a name the first in the model's order wins, which is the one nearer the
// root if their depths differ. The result is an index into joints, or -1 when the name is unknown.
int Model::FindJoint(std::string_view name) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the model's own clips, so it holds only while the model lives and its
// clips are left alone. Null when no clip has the name; the first one wins when several do.
const Clip* Model::FindClip(std::string_view name) const {
    for (const Clip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

// Counts the near primitives alone; the triangles in far are left out. Three indices make a
// triangle, so 36 indices count as 12.
size_t Model::triangles() const {
    size_t n = 0;
    for (const Primitive& p : primitives)
        n += p.indices.size() / 3;
    return n;
}

namespace {

// Thrown from any depth of the conversion and caught in LoadModel, which puts the file's path in
// front of the problem. The text therefore names the mesh, node or accessor but not the file.
struct Bad {
    std::string problem;
};

using Matrix = std::array<double, 16>;  // column-major

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The product a * b, which applies b first and a second: a parent's matrix goes on the left, its
// child's on the right. Element (row r, column c) lies at c * 4 + r. The sums build up in place,
// so m has to start at zero.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}

// The node's placement relative to its parent. A full matrix is taken as it stands; otherwise
// translation, rotation and scale are combined so that scale acts first and translation last, with
// an absent part counting as no change.
Matrix NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    const double tx = node.translation.size() == 3 ? node.translation[0] : 0;
    const double ty = node.translation.size() == 3 ? node.translation[1] : 0;
    const double tz = node.translation.size() == 3 ? node.translation[2] : 0;
    double x = 0, y = 0, z = 0, w = 1;
    // The quaternion is stored x, y, z, w, and is taken to be of unit length: the matrix below is
    // a pure rotation only then.
    if (node.rotation.size() == 4)
        x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
    const double sx = node.scale.size() == 3 ? node.scale[0] : 1;
    const double sy = node.scale.size() == 3 ? node.scale[1] : 1;
    const double sz = node.scale.size() == 3 ? node.scale[2] : 1;
    // Written column by column: each of the first three is a rotated axis times its scale, the
    // fourth the translation. A quarter turn about z, (0, 0, 0.707, 0.707), with a scale of 2
    // gives the first column (0, 2, 0), so the x axis ends up along y at twice its length.
    return {(1 - 2 * (y * y + z * z)) * sx,
            2 * (x * y + z * w) * sx,
            2 * (x * z - y * w) * sx,
            0,
            2 * (x * y - z * w) * sy,
            (1 - 2 * (x * x + z * z)) * sy,
            2 * (y * z + x * w) * sy,
            0,
            2 * (x * z + y * w) * sz,
            2 * (y * z - x * w) * sz,
            (1 - 2 * (x * x + y * y)) * sz,
            0,
            tx,
            ty,
            tz,
            1};
}

// Treats p as having a fourth component of 1, so the translation in elements 12 to 14 is added.
// The bottom row is left out, which is right for matrices built from moves, turns and scales.
engine::Vec3 Point(const Matrix& m, engine::Vec3 p) {
    return {static_cast<float>(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]),
            static_cast<float>(m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]),
            static_cast<float>(m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14])};
}

// Like Point but without the translation, since moving a mesh does not turn its normals. The
// result is brought back to unit length because the matrix may scale.
engine::Vec3 Direction(const Matrix& m, engine::Vec3 d) {
    return engine::Vec3{static_cast<float>(m[0] * d.x + m[4] * d.y + m[8] * d.z),
                        static_cast<float>(m[1] * d.x + m[5] * d.y + m[9] * d.z),
                        static_cast<float>(m[2] * d.x + m[6] * d.y + m[10] * d.z)}
        .Normalized();
}

// The elements of one accessor as floats (normalised integers scaled to 0..1,
// plain integers as they are), checked against the buffer they lie in.
class AccessorReader {
public:
    // Keeps a reference, so the parsed document has to outlive the reader.
    explicit AccessorReader(const tinygltf::Model& gltf) : gltf_(gltf) {}

    // Returns count * components floats, packed without gaps whatever the layout in the file. The
    // caller says how many components it expects and gives a name in `what` that opens the message
    // of any failure. An index of -1, tinygltf's mark for an absent reference, is refused too, so
    // optional data must be tested for before the call.
    std::vector<float> Read(int index, int components, const std::string& what) const {
        if (index < 0 || index >= static_cast<int>(gltf_.accessors.size()))
            throw Bad{what + " names accessor " + std::to_string(index) + ", which the file does not have"};
        const tinygltf::Accessor& a = gltf_.accessors[index];
        // A sparse accessor keeps replacement values in places of its own, which the loop below
        // does not look at; reading it anyway would give the wrong numbers without a word.
        if (a.sparse.isSparse) throw Bad{what + ": sparse accessors are not supported"};
        if (tinygltf::GetNumComponentsInType(a.type) != components)
            throw Bad{what + ": accessor " + std::to_string(index) + " has " +
                      std::to_string(tinygltf::GetNumComponentsInType(a.type)) + " components a value, not " +
                      std::to_string(components)};
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf_.bufferViews.size()))
            throw Bad{what + ": accessor " + std::to_string(index) + " has no buffer view"};
        const tinygltf::BufferView& view = gltf_.bufferViews[a.bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf_.buffers.size()))
            throw Bad{what + ": buffer view " + std::to_string(a.bufferView) + " has no buffer"};
        const std::vector<unsigned char>& data = gltf_.buffers[view.buffer].data;
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (size <= 0)
            throw Bad{what + ": accessor " + std::to_string(index) + " has an unknown component type"};
        const size_t element = static_cast<size_t>(size) * components;
        // A stride of 0 means the elements lie back to back. Otherwise it is the distance between
        // the starts of two elements, as when positions, normals and texture coordinates are
        // interleaved.
        const size_t stride = view.byteStride ? view.byteStride : element;
        const size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a whole stride: three positions of 12
        // bytes at a stride of 32 end at start + 2 * 32 + 12 = start + 76, not at start + 96. The
        // view must in turn end within the buffer. An empty accessor skips the test, because count
        // - 1 would wrap round to a huge number.
        if (a.count > 0 && (stride < element ||
                            start + (a.count - 1) * stride + element > view.byteOffset + view.byteLength ||
                            view.byteOffset + view.byteLength > data.size()))
            throw Bad{what + ": accessor " + std::to_string(index) + " runs past the end of its buffer"};
        std::vector<float> out(a.count * components);
        for (size_t i = 0; i < a.count; ++i) {
            const unsigned char* at = data.data() + start + i * stride;
            for (int c = 0; c < components; ++c)
                out[i * components + c] = Component(a, at + c * size);
        }
        return out;
    }

private:
    // One component as a float. The wider types are copied out with memcpy because the bytes in
    // the buffer need not be aligned for them.
    static float Component(const tinygltf::Accessor& a, const unsigned char* at) {
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, at, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return a.normalized ? *at / 255.0f : *at;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<signed char>(*at);
                // The signed range has one more value below zero than above: -128 / 127 is about
                // -1.008, so it is held at -1. The 16-bit case below does the same for -32768.
                return a.normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, at, 2);
                return a.normalized ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, at, 2);
                return a.normalized ? std::max(v / 32767.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, at, 4);
                return static_cast<float>(v);
            }
            default:
                return 0;
        }
    }

    const tinygltf::Model& gltf_;
};

// Builds one Model from one parsed document. Convert moves the result out at the end, so a
// Converter serves for a single call.
class Converter {
public:
    explicit Converter(const tinygltf::Model& gltf) : gltf_(gltf), read_(gltf) {}

    Model Convert() {
        // Materials are checked against the textures and meshes against the materials. The skin
        // must precede the meshes, whose vertices are renumbered by jointOf_, and the clips, which
        // find their joints through nodeJoint_.
        ReadTextures();
        ReadMaterials();
        ReadSkin();
        // A file that names no default scene, marked by a negative number, gets its first one.
        const int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
        if (gltf_.scenes.empty()) {
            for (size_t n = 0; n < gltf_.nodes.size(); ++n)
                Visit(static_cast<int>(n), kIdentity, 0);
        } else {
            if (scene >= static_cast<int>(gltf_.scenes.size())) throw Bad{"the default scene does not exist"};
            for (int n : gltf_.scenes[scene].nodes)
                Visit(n, kIdentity, 0);
        }
        // A far version alone is refused with a message of its own, since the cause is likely to
        // be a node's name rather than an empty file.
        if (model_.primitives.empty())
            throw Bad{model_.far.empty()
                          ? "it holds no triangles to draw"
                          : "it holds only far triangles (nodes named *_far), none to draw near"};
        ReadClips();
        return std::move(model_);
    }

private:
    void ReadTextures() {
        for (size_t i = 0; i < gltf_.images.size(); ++i) {
            const tinygltf::Image& image = gltf_.images[i];
            const std::string name =
                image.uri.empty() ? "image " + std::to_string(i) : "texture '" + image.uri + "'";
            // This is where a picture DecodeImage left empty is reported. Every image is checked,
            // so a broken one fails the load even if no texture uses it.
            if (image.image.empty() || image.width <= 0 || image.height <= 0)
                throw Bad{name + " is missing or cannot be decoded"};
            if (image.bits != 8 || image.component != 4)
                throw Bad{name + " is not 8-bit RGBA after decoding"};
        }
        for (const tinygltf::Texture& texture : gltf_.textures) {
            if (texture.source < 0 || texture.source >= static_cast<int>(gltf_.images.size()))
                throw Bad{"a texture names image " + std::to_string(texture.source) +
                          ", which the file does not have"};
            const tinygltf::Image& image = gltf_.images[texture.source];
            // One entry is made for each glTF texture, not for each image, so a material's texture
            // index can be used unchanged. Two textures that share an image each pass its pixels
            // on.
            model_.textures.emplace_back(image.width, image.height, image.image);
        }
    }

    void ReadMaterials() {
        for (const tinygltf::Material& m : gltf_.materials) {
            Material out;
            out.name = m.name;
            const std::vector<double>& c = m.pbrMetallicRoughness.baseColorFactor;
            if (c.size() == 4)
                out.colour = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                              static_cast<float>(c[3])};
            out.metallic = static_cast<float>(m.pbrMetallicRoughness.metallicFactor);
            out.roughness = static_cast<float>(m.pbrMetallicRoughness.roughnessFactor);
            if (m.emissiveFactor.size() == 3)
                out.emissive = {static_cast<float>(m.emissiveFactor[0]),
                                static_cast<float>(m.emissiveFactor[1]),
                                static_cast<float>(m.emissiveFactor[2])};
            // This is -1 when the material has no texture, which passes the check below and stays
            // in the result as it is.
            out.texture = m.pbrMetallicRoughness.baseColorTexture.index;
            if (out.texture >= static_cast<int>(model_.textures.size()))
                throw Bad{"material '" + m.name + "' names texture " + std::to_string(out.texture) +
                          ", which the file does not have"};
            model_.materials.push_back(std::move(out));
        }
    }

    // The first skin's joints, parents first: jointOf_ maps the skin's own order to ours.
    void ReadSkin() {
        if (gltf_.skins.empty()) return;
        if (gltf_.skins.size() > 1) throw Bad{"it has more than one skin"};
        const tinygltf::Skin& skin = gltf_.skins[0];
        // Vertices store a joint number in one byte, so 256 joints, numbered 0 to 255, are the
        // most that fit.
        if (skin.joints.empty() || skin.joints.size() > 256)
            throw Bad{"its skin has no joints, or more than 256"};
        std::map<int, int> slot;  // node -> place in the skin
        for (size_t i = 0; i < skin.joints.size(); ++i) {
            const int node = skin.joints[i];
            if (node < 0 || node >= static_cast<int>(gltf_.nodes.size()))
                throw Bad{"the skin names node " + std::to_string(node) + ", which the file does not have"};
            // A node listed twice would have two places in the skin, and both the parent search
            // and nodeJoint_ need exactly one.
            if (!slot.emplace(node, static_cast<int>(i)).second)
                throw Bad{"the skin names node " + std::to_string(node) + " twice"};
        }
        // glTF nodes list their children but not their parent, so the links are turned round here.
        // A child number outside the file is passed over here; Visit refuses it if its walk gets
        // that far.
        std::vector<int> parentNode(gltf_.nodes.size(), -1);
        for (size_t n = 0; n < gltf_.nodes.size(); ++n)
            for (int child : gltf_.nodes[n].children)
                if (child >= 0 && child < static_cast<int>(gltf_.nodes.size()))
                    parentNode[child] = static_cast<int>(n);
        // Each joint's parent is its nearest ancestor that is a joint too.
        const size_t count = skin.joints.size();
        std::vector<int> parentSlot(count, -1), depth(count, 0);
        for (size_t i = 0; i < count; ++i) {
            int at = parentNode[skin.joints[i]];
            // The guard ends the climb after as many steps as there are nodes, since nodes that
            // form a loop would otherwise keep it going for ever.
            for (size_t guard = 0; at >= 0 && guard <= gltf_.nodes.size(); ++guard) {
                if (auto found = slot.find(at); found != slot.end()) {
                    parentSlot[i] = found->second;
                    break;
                }
                at = parentNode[at];
            }
        }
        // Depth counts the joints above a joint, with the same kind of limit against loops. A root
        // has 0, its child 1.
        for (size_t i = 0; i < count; ++i)
            for (int at = parentSlot[i]; at >= 0 && depth[i] <= static_cast<int>(count); at = parentSlot[at])
                ++depth[i];
        std::vector<int> order(count);
        std::iota(order.begin(), order.end(), 0);
        // Sorting by depth puts each parent before its children, so poses can be worked out in one
        // pass from first to last. The stable sort keeps the skin's order among joints of equal
        // depth, so the numbering is the same on each load.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
        // The sort's inverse: order gives the skin's place for each new number, jointOf_ the new
        // number for each skin's place. For a skin that lists hand, arm, body, each the child of
        // the next, the depths are 2, 1, 0, order is 2, 1, 0 and jointOf_ makes body 0, arm 1 and
        // hand 2.
        jointOf_.assign(count, 0);
        for (size_t k = 0; k < count; ++k)
            jointOf_[order[k]] = static_cast<int>(k);
        std::vector<float> inverseBinds;
        // The matrices are optional in glTF; without them each joint keeps the inverseBind that
        // Joint starts with.
        if (skin.inverseBindMatrices >= 0) {
            inverseBinds = read_.Read(skin.inverseBindMatrices, 16, "the skin's inverse bind matrices");
            if (inverseBinds.size() < count * 16)
                throw Bad{"the skin has fewer inverse bind matrices than joints"};
        }
        // Here i is a place in the skin's own order, visited in the new order. The parent's number
        // must go through jointOf_, while the inverse bind matrices are still laid out by i.
        for (int i : order) {
            const tinygltf::Node& node = gltf_.nodes[skin.joints[i]];
            // Clips replace a joint's translation, rotation or scale one at a time, and a
            // ready-made matrix does not keep these apart.
            if (node.matrix.size() == 16)
                throw Bad{"joint '" + node.name +
                          "' is placed by a matrix, not by translation, rotation and scale"};
            Joint joint;
            joint.name = node.name;
            joint.parent = parentSlot[i] < 0 ? -1 : jointOf_[parentSlot[i]];
            if (node.translation.size() == 3)
                joint.translation = {static_cast<float>(node.translation[0]),
                                     static_cast<float>(node.translation[1]),
                                     static_cast<float>(node.translation[2])};
            if (node.rotation.size() == 4)
                joint.rotation = {static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                                  static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])};
            if (node.scale.size() == 3)
                joint.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                               static_cast<float>(node.scale[2])};
            if (!inverseBinds.empty())
                std::copy_n(inverseBinds.begin() + i * 16, 16, joint.inverseBind.begin());
            model_.joints.push_back(std::move(joint));
            nodeJoint_[skin.joints[i]] = jointOf_[i];
        }
    }

    // Walks the node tree downwards, carrying the product of all the matrices above, and reads
    // each mesh in the place where its node puts it. Children's numbers are checked by the call
    // made for them.
    void Visit(int index, const Matrix& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(gltf_.nodes.size()))
            throw Bad{"a scene names node " + std::to_string(index) + ", which the file does not have"};
        // Without a loop a path holds each node at most once, so with 3 nodes the depth gets no
        // further than 2. Going past the node count proves a loop, and stopping here keeps the
        // recursion from running on without end.
        if (depth > static_cast<int>(gltf_.nodes.size())) throw Bad{"its nodes form a loop"};
        const tinygltf::Node& node = gltf_.nodes[index];
        const Matrix world = Multiply(parent, NodeMatrix(node));
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(gltf_.meshes.size()))
                throw Bad{"node '" + node.name + "' names mesh " + std::to_string(node.mesh) +
                          ", which the file does not have"};
            // ReadSkin accepts a single skin, so 0 is the one number a skinned node may give; a
            // negative one means no skin.
            if (node.skin > 0 || (node.skin == 0 && gltf_.skins.empty()))
                throw Bad{"node '" + node.name + "' names skin " + std::to_string(node.skin) +
                          ", which the file does not have"};
            // A skinned mesh is placed by its joints alone.
            ReadMesh(gltf_.meshes[node.mesh], node.skin == 0 ? kIdentity : world, node.skin == 0,
                     IsFar(node.name) ? model_.far : model_.primitives);
        }
        for (int child : node.children)
            Visit(child, world, depth + 1);
    }

    // The suffix needs something before it: "tree_far" is far, a node called just "_far" is not.
    // The node's own name decides, so a far node's children need the suffix themselves.
    static bool IsFar(std::string_view name) {
        constexpr std::string_view kFar = "_far";
        return name.size() > kFar.size() && name.ends_with(kFar);
    }

    // Adds one Primitive to `into` for each primitive of the mesh, with `place` already worked
    // into its positions and normals. A mesh used by several nodes is therefore read again for
    // each, and no node matrix is left to apply when drawing.
    void ReadMesh(const tinygltf::Mesh& mesh, const Matrix& place, bool skinned,
                  std::vector<Primitive>& into) {
        for (const tinygltf::Primitive& p : mesh.primitives) {
            const std::string what = "mesh '" + mesh.name + "'";
            // A mode of -1 means the file gave none, and glTF's default is triangles.
            if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
                throw Bad{what + " has primitives other than triangles"};
            const auto position = p.attributes.find("POSITION");
            if (position == p.attributes.end()) throw Bad{what + " has a primitive without positions"};
            const std::vector<float> positions = read_.Read(position->second, 3, what + " POSITION");
            const size_t n = positions.size() / 3;
            Primitive out;
            out.material = p.material;
            if (out.material >= static_cast<int>(model_.materials.size()))
                throw Bad{what + " names material " + std::to_string(p.material) +
                          ", which the file does not have"};
            out.vertices.resize(n);
            for (size_t i = 0; i < n; ++i)
                out.vertices[i].position =
                    Point(place, {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]});
            if (p.indices >= 0) {
                for (float f : read_.Read(p.indices, 1, what + " indices"))
                    out.indices.push_back(static_cast<std::uint32_t>(f));
            } else {
                // Without indices the vertices are used in the order they come, three to a
                // triangle; numbering them 0, 1, 2 and on lets the rest treat both kinds alike.
                out.indices.resize(n);
                std::iota(out.indices.begin(), out.indices.end(), 0u);
            }
            if (out.indices.size() % 3) throw Bad{what + " has an index count that is not whole triangles"};
            // Has to come before FaceNormals, which uses the indices to reach into the vertices
            // without a check of its own.
            for (std::uint32_t i : out.indices)
                if (i >= n)
                    throw Bad{what + " has index " + std::to_string(i) + " past its " + std::to_string(n) +
                              " vertices"};
            if (auto normal = p.attributes.find("NORMAL"); normal != p.attributes.end()) {
                const std::vector<float> normals =
                    Sized(read_.Read(normal->second, 3, what + " NORMAL"), n * 3, what + " NORMAL");
                for (size_t i = 0; i < n; ++i)
                    out.vertices[i].normal =
                        Direction(place, {normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]});
            } else {
                FaceNormals(out);
            }
            if (auto uv = p.attributes.find("TEXCOORD_0"); uv != p.attributes.end()) {
                const std::vector<float> uvs =
                    Sized(read_.Read(uv->second, 2, what + " TEXCOORD_0"), n * 2, what + " TEXCOORD_0");
                for (size_t i = 0; i < n; ++i)
                    out.vertices[i].u = uvs[2 * i], out.vertices[i].v = uvs[2 * i + 1];
            }
            if (skinned) ReadWeights(p, what, out);
            into.push_back(std::move(out));
        }
    }

    // Fills in the four joints and weights of each vertex, turning the skin's joint numbers into
    // the model's. A skinned mesh without them is refused, as its joints are all that places it.
    void ReadWeights(const tinygltf::Primitive& p, const std::string& what, Primitive& out) {
        const auto joints = p.attributes.find("JOINTS_0");
        const auto weights = p.attributes.find("WEIGHTS_0");
        if (joints == p.attributes.end() || weights == p.attributes.end())
            throw Bad{what + " is skinned but has no JOINTS_0 and WEIGHTS_0"};
        const size_t n = out.vertices.size();
        const std::vector<float> j =
            Sized(read_.Read(joints->second, 4, what + " JOINTS_0"), n * 4, what + " JOINTS_0");
        const std::vector<float> w =
            Sized(read_.Read(weights->second, 4, what + " WEIGHTS_0"), n * 4, what + " WEIGHTS_0");
        for (size_t i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) {
                const float joint = j[4 * i + k];
                // Checked while still a float, before the cast to an index: a signed component
                // type could hold a negative number.
                if (joint < 0 || joint >= static_cast<float>(jointOf_.size()))
                    throw Bad{what + " names joint " + std::to_string(static_cast<long>(joint)) +
                              " of a skin of " + std::to_string(jointOf_.size())};
                out.vertices[i].joints[k] = static_cast<std::uint8_t>(jointOf_[static_cast<size_t>(joint)]);
                out.vertices[i].weights[k] = w[4 * i + k];
            }
        }
    }

    // Passes the values through if there are exactly `size` of them, so the loops over the
    // vertices can index them without a check.
    static std::vector<float> Sized(std::vector<float> values, size_t size, const std::string& what) {
        if (values.size() != size) throw Bad{what + " does not have one value for each vertex"};
        return values;
    }

    // Smooth normals for a mesh that brings none. Each triangle adds its cross product to its
    // three corners, and as that product's length is twice the triangle's area, large triangles
    // weigh more than slivers. Corners that share a vertex are blended; those with vertices of
    // their own stay sharp. The positions are already placed, so the normals need no matrix.
    static void FaceNormals(Primitive& p) {
        for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
            Vertex& a = p.vertices[p.indices[t]];
            Vertex& b = p.vertices[p.indices[t + 1]];
            Vertex& c = p.vertices[p.indices[t + 2]];
            const engine::Vec3 n = engine::Cross(b.position - a.position, c.position - a.position);
            a.normal += n, b.normal += n, c.normal += n;
        }
        for (Vertex& v : p.vertices)
            v.normal = v.normal.Normalized();
    }

    // Makes one Clip for each animation, holding the channels that move joints. In a model without
    // a skin nodeJoint_ is empty, so its clips keep their names but have no channels.
    void ReadClips() {
        for (const tinygltf::Animation& animation : gltf_.animations) {
            Clip clip;
            clip.name = animation.name;
            const std::string what = "animation '" + animation.name + "'";
            for (const tinygltf::AnimationChannel& channel : animation.channels) {
                if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size()))
                    throw Bad{what + " names sampler " + std::to_string(channel.sampler) +
                              ", which it does not have"};
                if (channel.target_node < 0 || channel.target_node >= static_cast<int>(gltf_.nodes.size()))
                    throw Bad{what + " animates node " + std::to_string(channel.target_node) +
                              ", which the file does not have"};
                const auto joint = nodeJoint_.find(channel.target_node);
                // The "weights" path blends a mesh's morph targets, which is not a movement of a
                // joint.
                if (joint == nodeJoint_.end() || channel.target_path == "weights")
                    continue;  // only the skeleton moves
                const tinygltf::AnimationSampler& sampler = animation.samplers[channel.sampler];
                // Cubic spline samplers store two tangents beside each key, three values where the
                // others have one, so they would not fit the count checked below.
                if (sampler.interpolation == "CUBICSPLINE")
                    throw Bad{what + ": cubic spline keys are not supported"};
                Channel out;
                out.joint = joint->second;
                out.step = sampler.interpolation == "STEP";
                int width = 3;
                if (channel.target_path == "rotation") {
                    out.property = Channel::Property::Rotation;
                    width = 4;
                } else if (channel.target_path == "scale") {
                    out.property = Channel::Property::Scale;
                } else {
                    out.property = Channel::Property::Translation;
                }
                out.times = read_.Read(sampler.input, 1, what + " key times");
                out.values = read_.Read(sampler.output, width, what + " keys");
                // Key k owns the values from k * width on, so 5 rotation keys need exactly 20
                // floats and 5 translation keys 15.
                if (out.times.empty() || out.values.size() != out.times.size() * width)
                    throw Bad{what + " has a channel whose keys and times do not match"};
                // Sorted times let a player search for the keys around a moment. Equal neighbours
                // are let through, and the first key may come later than zero but not before it.
                if (!std::is_sorted(out.times.begin(), out.times.end()) || out.times.front() < 0)
                    throw Bad{what + " has key times that do not rise from zero"};
                // The clip lasts as long as its longest channel: channels that end at 0.8 and 1.2
                // seconds give 1.2.
                clip.length = std::max(clip.length, out.times.back());
                clip.channels.push_back(std::move(out));
            }
            model_.clips.push_back(std::move(clip));
        }
    }

    const tinygltf::Model& gltf_;
    AccessorReader read_;
    Model model_;
    // Indexed by the skin's order, giving the place in model_.joints; its size is also the number
    // of joints that vertices may name.
    std::vector<int> jointOf_;
    // From a glTF node to its place in model_.joints; nodes that are not joints are missing from
    // it.
    std::map<int, int> nodeJoint_;
};

// Any picture as RGBA8; one that cannot be decoded stays empty, for the
// model's check to name it along with the missing ones.
bool DecodeImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, and `channels` receives
    // the file's own count. That is why 4 is written below and `channels` is not used.
    stbi_uc* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
    // Returning true lets tinygltf go on reading; false would fail the whole file here, before
    // ReadTextures could name the picture.
    if (!pixels) return true;
    image->width = width;
    image->height = height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

// Takes newlines and spaces off the end, so tinygltf's message fits into a one-line problem.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

// Sets `problem` only when it returns nothing; on success the string is left as it was. Faults in
// the file come back this way, while other exceptions, such as running out of memory, pass through
// to the caller.
std::optional<Model> LoadModel(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    // The overload with an error code gives false for a missing or unreachable path instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = file.string() + ": cannot be read";
        return std::nullopt;
    }
    tinygltf::TinyGLTF loader;
    // With tinygltf's own use of stb switched off above, it has no image loader until this one is
    // set, so this must come before the load.
    loader.SetImageLoader(DecodeImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    const bool binary = file.extension() == ".glb";
    const bool read = binary ? loader.LoadBinaryFromFile(&gltf, &err, &warn, file.string())
                             : loader.LoadASCIIFromFile(&gltf, &err, &warn, file.string());
    if (!read) {
        // The warnings stand in when the load failed without an error text. After a successful
        // load they are dropped.
        problem =
            file.string() + ": not a glTF 2.0 file the game can read: " + Trimmed(err.empty() ? warn : err);
        return std::nullopt;
    }
    try {
        return Converter(gltf).Convert();
    } catch (const Bad& bad) {
        problem = file.string() + ": " + bad.problem;
        return std::nullopt;
    }
}

}  // namespace models
