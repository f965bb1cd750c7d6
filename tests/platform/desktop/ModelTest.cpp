/*
 * Checks that the loaders of single models and of whole model sets accept sound files, and refuse
 * broken ones with a message that starts with the file's path. A fixture builds a tiny glTF in
 * memory, a test may spoil its JSON, its bytes or its texture, and only then is it written to a
 * temporary folder and loaded from there. The set tests mix such files with the models in the
 * game's assets folder, and the last one compares the bounding boxes and triangle counts of the
 * shipped models pairwise.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/models/Model.h"
#include "platform/desktop/models/ModelSet.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An artist's model in miniature, as a .gltf with its buffer and its texture
// beside it: one textured triangle on a skin of one bone, which an animation turns.
struct Fixture {
    // Both this and the buffer stay open to change until Write, so a test can break one detail and
    // leave the rest valid.
    json gltf;
    std::vector<unsigned char> buffer;
    bool writeTexture = true;
    std::string texture;  // its bytes, when not a real PNG

    Fixture() {
        const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const std::uint16_t indices[] = {0, 1, 2, 0};  // the last pads to four bytes
        const std::uint8_t joints[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        const float weights[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        const float times[] = {0, 1};
        // Two quaternions in glTF's x, y, z, w order: no turn at time 0, then a quarter turn about
        // x at time 1, since 0.7071068 is the sine and cosine of 45 degrees.
        const float turns[] = {0, 0, 0, 1, 0.7071068f, 0, 0, 0.7071068f};
        // The arrays are laid end to end in this order, which the byte offsets of the bufferViews
        // below repeat: positions at 0, indices at 36, joints at 44, weights at 56, times at 104,
        // turns at 112, for 144 bytes in all. Changing the size or order of one array means
        // changing those offsets, and the offsets that the spoiled cases poke at.
        for (auto [data, size] : {std::pair<const void*, size_t>{positions, sizeof positions},
                                  {indices, sizeof indices},
                                  {joints, sizeof joints},
                                  {weights, sizeof weights},
                                  {times, sizeof times},
                                  {turns, sizeof turns}}) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            buffer.insert(buffer.end(), bytes, bytes + size);
        }
        // Accessor n reads bufferView n, so accessors 0 to 5 are the six arrays in order. View 1
        // takes 6 of the 8 index bytes, leaving the padding out, which is why view 2 starts at 44
        // and not at 42.
        gltf = json::parse(R"({
          "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1]}],
          "nodes": [{"name": "hips", "translation": [0, 1, 0]}, {"name": "body", "mesh": 0, "skin": 0}],
          "skins": [{"joints": [0]}],
          "meshes": [{"name": "body", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 2, "WEIGHTS_0": 3},
                                                      "indices": 1, "material": 0}]}],
          "materials": [{"name": "skin", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
          "textures": [{"source": 0}], "images": [{"uri": "skin.png"}],
          "animations": [{"name": "idle", "samplers": [{"input": 4, "output": 5}],
                          "channels": [{"sampler": 0, "target": {"node": 0, "path": "rotation"}}]}],
          "buffers": [{"uri": "body.bin", "byteLength": 120}],
          "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6},
                          {"buffer": 0, "byteOffset": 44, "byteLength": 12}, {"buffer": 0, "byteOffset": 56, "byteLength": 48},
                          {"buffer": 0, "byteOffset": 104, "byteLength": 8}, {"buffer": 0, "byteOffset": 112, "byteLength": 32}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                         "min": [0, 0, 0], "max": [1, 1, 0]},
                        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
                        {"bufferView": 2, "componentType": 5121, "count": 3, "type": "VEC4"},
                        {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC4"},
                        {"bufferView": 4, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
                        {"bufferView": 5, "componentType": 5126, "count": 2, "type": "VEC4"}]
        })");
        // Replaces the 120 in the text with the true size, 144, so that the last view, bytes 112
        // to 144, lies inside the declared buffer.
        gltf["buffers"][0]["byteLength"] = buffer.size();
    }

    // Writes the model, its buffer and, unless turned off, its texture into the folder, and
    // returns the path of the .gltf. Only the .gltf takes the given name: body.bin and skin.png
    // are fixed by the URIs in the JSON, so two fixtures in one folder would overwrite each
    // other's. Each stream is a temporary that closes at the end of its statement, so the files
    // are complete before a loader opens them.
    fs::path Write(const fs::path& folder, const std::string& name = "fixture") const {
        std::ofstream(folder / (name + ".gltf")) << gltf.dump();
        std::ofstream(folder / "body.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        if (writeTexture && texture.empty()) {
            std::string problem;
            // A 2 x 2 picture of four bytes a pixel, hence 16 bytes, all 200.
            EXPECT_TRUE(desktop::WritePng(
                folder / "skin.png", engine::Texture(2, 2, std::vector<unsigned char>(16, 200)), problem));
        } else if (writeTexture) {
            std::ofstream(folder / "skin.png") << texture;
        }
        return folder / (name + ".gltf");
    }
};

TEST(ModelTest, AnArtistsGltfWithItsBufferAndTextureBesideItLoadsWhole) {
    const testsupport::TempFolder folder{"model"};
    std::string problem;
    const std::optional<models::Model> model = models::LoadModel(Fixture().Write(folder.path()), problem);
    // An assertion and not an expectation, because the lines below dereference the model.
    ASSERT_TRUE(model) << problem;
    ASSERT_EQ(model->primitives.size(), 1u);
    // The fourth, padding index must not show up here: the accessor counts three.
    EXPECT_EQ(model->primitives[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(model->primitives[0].vertices[1].position, (engine::Vec3{1, 0, 0}));
    EXPECT_NEAR(model->primitives[0].vertices[1].normal.z, 1,
                1e-6f);  // made from the triangle: the file has none
    ASSERT_EQ(model->textures.size(), 1u);
    EXPECT_EQ(model->textures[0].width, 2);
    // The material's texture is an index into the model's own textures, of which there is one.
    EXPECT_EQ(model->materials[0].texture, 0);
    ASSERT_EQ(model->joints.size(), 1u);
    EXPECT_EQ(model->joints[0].name, "hips");
    EXPECT_EQ(model->joints[0].translation, (engine::Vec3{0, 1, 0}));
    const models::Clip* idle = model->FindClip("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->length, 1);
    ASSERT_EQ(idle->channels.size(), 1u);
    // Two keys of four quaternion components each, kept in one flat list.
    EXPECT_EQ(idle->channels[0].values.size(), 8u);
}

// One way to break the fixture: the name becomes the test's suffix, so it has to be letters and
// digits without spaces, spoil edits the fixture before it is written, and problem is a piece of
// the message expected back.
struct Spoiled {
    std::string name;
    std::function<void(Fixture&)> spoil;
    std::string problem;
};

class SpoiledModelTest : public ::testing::TestWithParam<Spoiled> {};

TEST_P(SpoiledModelTest, IsRefusedWithTheFileAndTheProblem) {
    const testsupport::TempFolder folder{"model"};
    Fixture fixture;
    GetParam().spoil(fixture);
    const fs::path file = fixture.Write(folder.path());
    // This fault cannot be made through the JSON, which is always dumped as valid text, so the
    // written file is replaced afterwards. Opening the stream truncates it first.
    if (GetParam().name == "NotGltf") std::ofstream(file) << "a model, honest";
    std::string problem;
    EXPECT_FALSE(models::LoadModel(file, problem));
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // message begins with the path.
    EXPECT_EQ(problem.rfind(file.string() + ": ", 0), 0u) << problem;
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// The byte edits count from the start of an array in the buffer. 44 + 4 is the first joint of the
// second vertex, at four bytes a vertex, and that vertex gives it a weight of 1. 36 + 2 is the low
// byte of the second 16-bit index, turning 1 into 9. A count of 30 positions needs 30 x 12 = 360
// bytes, more than the 144 there are. Node 7 and material 4 are past the two nodes and the one
// material.
INSTANTIATE_TEST_SUITE_P(
    EachFault, SpoiledModelTest,
    ::testing::Values(
        Spoiled{"NotGltf", [](Fixture&) {}, "not a glTF 2.0 file the game can read"},
        Spoiled{"BufferMissing", [](Fixture& f) { f.gltf["buffers"][0]["uri"] = "gone.bin"; },
                "not a glTF 2.0 file the game can read"},
        Spoiled{"TextureMissing", [](Fixture& f) { f.writeTexture = false; },
                "texture 'skin.png' is missing or cannot be decoded"},
        Spoiled{"TextureNotAPicture", [](Fixture& f) { f.texture = "not a picture"; },
                "texture 'skin.png' is missing or cannot be decoded"},
        Spoiled{"SkinNamesAMissingNode", [](Fixture& f) { f.gltf["skins"][0]["joints"][0] = 7; },
                "the skin names node 7, which the file does not have"},
        Spoiled{"VertexNamesAMissingJoint", [](Fixture& f) { f.buffer[44 + 4] = 3; },
                "names joint 3 of a skin of 1"},
        Spoiled{"IndexPastTheVertices", [](Fixture& f) { f.buffer[36 + 2] = 9; },
                "has index 9 past its 3 vertices"},
        Spoiled{"AccessorPastItsBuffer", [](Fixture& f) { f.gltf["accessors"][0]["count"] = 30; },
                "runs past the end of its buffer"},
        Spoiled{"MaterialMissing", [](Fixture& f) { f.gltf["meshes"][0]["primitives"][0]["material"] = 4; },
                "names material 4, which the file does not have"}),
    [](const ::testing::TestParamInfo<Spoiled>& info) { return info.param.name; });

TEST(ModelSetTest, AnEnemyWhoseSkinLacksABoneOfTheBodyIsRefused) {
    const testsupport::TempFolder folder{"models"};
    const fs::path file = Fixture().Write(folder.path(), "walker");  // a skin of the hips alone
    std::string problem;
    // The fixture is a sound model by itself, as the first test shows, so what is refused here is
    // its use as an enemy, the second argument being the kinds of enemy.
    EXPECT_FALSE(models::LoadModelSet(folder.path(), {"walker"}, {}, problem));
    EXPECT_EQ(problem, file.string() + ": the skin has no bone 'spine'");
}

// A model the set does not name (a base's structure) is read with the rest,
// under its file's name, and stops the set like any other when it is broken.
TEST(ModelSetTest, EveryOtherModelOfTheFolderIsReadByItsName) {
    const testsupport::TempFolder folder{"models"};
    const fs::path shipped = fs::path(COMMANDO_ASSETS_DIR) / "models";
    // The cell and the station are needed even when no enemies or weapons are asked for. The
    // recursive option is for the textures folder, which would otherwise be copied without its
    // subfolders.
    for (const char* name : {"nuclear-cell.glb", "ammo-station.glb", "textures"})
        fs::copy(shipped / name, folder.path() / name, fs::copy_options::recursive);
    // A real model under a name that the set gives no meaning to, so it must turn up under
    // "crate".
    fs::copy(shipped / "pistol.glb", folder.path() / "crate.glb");
    std::string problem;
    const std::optional<models::ModelSet> set = models::LoadModelSet(folder.path(), {}, {}, problem);
    ASSERT_TRUE(set) << problem;
    // Exactly one: the cell and the station have fields of their own and must not be listed here
    // again.
    ASSERT_EQ(set->others.size(), 1u);
    EXPECT_GT(set->others.at("crate").triangles(), 0u);

    // Overwrites the good copy, so the same call on the same folder now has to fail, naming this
    // file.
    std::ofstream(folder.path() / "crate.glb") << "not a model";
    EXPECT_FALSE(models::LoadModelSet(folder.path(), {}, {}, problem));
    EXPECT_EQ(problem.rfind((folder.path() / "crate.glb").string() + ": ", 0), 0u) << problem;
}

// Every model the game ships loads, and no two of them are alike.
TEST(ModelSetTest, TheShippedModelsLoadAndEachHasAShapeOfItsOwn) {
    const fs::path assets = COMMANDO_ASSETS_DIR;
    const ModelNames names = ModelNamesOf(LoadContent(assets));
    std::string problem;
    const std::optional<models::ModelSet> set =
        models::LoadModelSet(assets / "models", names.kinds, names.weapons, problem);
    ASSERT_TRUE(set) << problem;

    // Each model's size along each axis and its number of triangles.
    std::vector<std::pair<std::string, std::array<float, 4>>> shapes;
    // Records a model's extent and triangle count. Only the extent is kept, so the same shape
    // moved elsewhere still counts as alike.
    auto measure = [&](const std::string& name, const models::Model& model) {
        // Starts inside out, low at 1e9 and high at -1e9, so the first vertex sets both. A model
        // without vertices would keep a negative size.
        engine::Vec3 low{1e9f, 1e9f, 1e9f}, high = -low;
        for (const models::Primitive& p : model.primitives)
            for (const models::Vertex& v : p.vertices) {
                low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
                       std::min(low.z, v.position.z)};
                high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                        std::max(high.z, v.position.z)};
            }
        shapes.push_back(
            {name, {high.x - low.x, high.y - low.y, high.z - low.z, static_cast<float>(model.triangles())}});
    };
    for (const auto& [kind, model] : set->enemies) {
        measure(kind, model);
        // A body also carries a coarser mesh, on the same skin and materials, for when it is small.
        size_t far = 0;
        // Checks the first joint of each vertex against the full body's skeleton, since the coarse
        // mesh has no list of joints of its own.
        for (const models::Primitive& p : model.far) {
            far += p.indices.size() / 3;
            for (const models::Vertex& v : p.vertices)
                EXPECT_LT(v.joints[0], model.joints.size()) << kind;
        }
        EXPECT_GT(far, 0u) << kind;
        // The coarse mesh has to be worth switching to: for a body of 1000 triangles it may have
        // at most 499.
        EXPECT_LT(far, model.triangles() / 2) << kind;
    }
    for (const auto& [weapon, model] : set->weapons)
        measure(weapon, model);
    measure("cell", set->cell);
    measure("station", set->station);
    // The 2 are the cell and the station. A kind or weapon that loaded no model would make the
    // count fall short.
    EXPECT_EQ(shapes.size(), names.kinds.size() + names.weapons.size() + 2);
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            // The largest difference along any one axis. Two models pass if that exceeds 0.02 or
            // their triangle counts differ, so they are alike only when both measures agree.
            float apart = 0;
            for (int k = 0; k < 3; ++k)
                apart = std::max(apart, std::abs(shapes[a].second[k] - shapes[b].second[k]));
            EXPECT_TRUE(apart > 0.02f || shapes[a].second[3] != shapes[b].second[3])
                << shapes[a].first << " and " << shapes[b].first << " are alike";
        }
}

}  // namespace
