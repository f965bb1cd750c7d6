/*
 * Dresses a mission's base in shaped parts: structures over the arena's cover boxes and props
 * beyond its walls. The theme's material picks one of three sets; for a cover, the set, the box's
 * proportions and its index decide the structure. Builders work in the local space of a parent
 * object and add children through Parts, so a caller places and turns the whole by its parent.
 * Cover structures scale with their box, while props have fixed sizes. Nothing is drawn by chance:
 * the same mission and theme give the same base.
 */
#include "scenes/BaseLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Renderer.h"
#include "scenes/MissionScene.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Renderer;
using engine::Vec3;
using engine::World;
using Shape = Renderer::Shape;

enum class Set { Desert, Frozen, Hive };

// A material other than "frozen" and "hive" falls to the desert set. Its textures still carry the
// theme's own name, because Parts takes its prefix from the material and not from the set.
Set SetOf(const Theme& theme) {
    const std::string material = theme.material;
    if (material == "frozen") return Set::Frozen;
    if (material == "hive") return Set::Hive;
    return Set::Desert;
}

// The theme's surfaces, each a texture of the theme ("desert-wood") drawn
// under the colour given here; until a texture lands, the colour alone.
enum class Surface { Wood, Metal, Sandbags, Adobe, Steel, Concrete, Snow, Resin, Chitin, Veins };

// The second half of a material name, which Parts::Add puts after the theme's prefix. The switch
// has no default, so a compiler can warn when a new surface is left out; the last return is for a
// value outside the enum.
const char* NameOf(Surface s) {
    switch (s) {
        case Surface::Wood:
            return "wood";
        case Surface::Metal:
            return "metal";
        case Surface::Sandbags:
            return "sandbags";
        case Surface::Adobe:
            return "adobe";
        case Surface::Steel:
            return "steel";
        case Surface::Concrete:
            return "concrete";
        case Surface::Snow:
            return "snow";
        case Surface::Resin:
            return "resin";
        case Surface::Chitin:
            return "chitin";
        case Surface::Veins:
            return "veins";
    }
    return "metal";
}

Color ColourOf(Surface s) {
    switch (s) {
        case Surface::Wood:
            return {0.56f, 0.4f, 0.24f, 1};
        case Surface::Metal:
            return {0.47f, 0.46f, 0.43f, 1};
        case Surface::Sandbags:
            return {0.7f, 0.6f, 0.42f, 1};
        case Surface::Adobe:
            return {0.77f, 0.58f, 0.4f, 1};
        case Surface::Steel:
            return {0.4f, 0.46f, 0.53f, 1};
        case Surface::Concrete:
            return {0.62f, 0.63f, 0.65f, 1};
        case Surface::Snow:
            return {0.94f, 0.96f, 0.99f, 1};
        case Surface::Resin:
            return {0.42f, 0.29f, 0.49f, 1};
        case Surface::Chitin:
            return {0.36f, 0.29f, 0.45f, 1};
        case Surface::Veins:
            return {0.55f, 1, 0.35f, 1};
    }
    return Color::White();
}

// Each channel is capped by itself, so lightening a bright colour also shifts its hue: veins by
// 1.2 go from 0.55, 1, 0.35 to 0.66, 1, 0.42. Alpha stays as it was.
Color Shade(Color c, float by) {
    return {std::min(c.r * by, 1.0f), std::min(c.g * by, 1.0f), std::min(c.b * by, 1.0f), c.a};
}

// Adds shaped parts, each a child object with a renderer and no collider.
struct Parts {
    // Both references are borrowed, so a Parts must not outlive the world or the parent; the
    // callers make one for a single build and drop it.
    World& world;
    GameObject& parent;
    std::string theme;  // the material prefix

    // A number in the shade's place scales the surface's own colour. A call that gives neither a
    // number nor a colour lands here too and gets the colour unchanged.
    GameObject& Add(const char* name, Shape shape, Vec3 at, Vec3 size, Surface surface, float shade = 1,
                    Vec3 euler = {}) const {
        return Add(name, shape, at, size, surface, Shade(ColourOf(surface), shade), euler);
    }
    // A colour in that place replaces the surface's own, while the surface still chooses the
    // texture: this is how drums and containers get their paint.
    GameObject& Add(const char* name, Shape shape, Vec3 at, Vec3 size, Surface surface, Color colour,
                    Vec3 euler = {}) const {
        GameObject& o = world.CreateObject(name, &parent);
        o.transform().SetLocalPosition(at);
        // An unturned part keeps the rotation a new object starts with. A turn given here is local
        // and adds to the parent's.
        if (euler.x != 0 || euler.y != 0 || euler.z != 0)
            o.transform().SetLocalRotation(engine::Quat::Euler(euler));
        o.AddComponent<Renderer>(shape, size, colour).material = theme + "-" + NameOf(surface);
        return o;
    }
};

// A capsule lying along x: turned a quarter about z, its height runs east.
constexpr Vec3 kAlongX{0, 0, 90};

// ------------------------------------------------------------------ structures
//
// Each builds inside the box w x h x d centred on the origin, the ground at
// y = -h / 2, so what is seen is what the collider stops.

void Crates(const Parts& p, float w, float h, float d) {
    // The lower crate takes 0.58 of the height and the upper one the rest, so together they fill
    // the box: at h = 2 they are 1.16 and 0.84 high.
    const float b = -h / 2, low = 0.58f * h;
    p.Add("Lower", Shape::Box, {0, b + low / 2, 0}, {0.98f * w, low, 0.98f * d}, Surface::Wood);
    // The band has the full footprint against the crate's 0.98, so it stands out a little; faces
    // in the same plane would flicker.
    p.Add("Band", Shape::Box, {0, b + low / 2, 0}, {w, 0.1f * low, d}, Surface::Metal);
    // Turned 12 degrees on a square box, this crate reaches 0.14 + 0.33 = 0.47 of the width from
    // the middle, still inside the half that the collider covers.
    p.Add("Upper", Shape::Box, {-0.14f * w, b + low + (h - low) / 2, 0.14f * d},
          {0.55f * w, h - low, 0.55f * d}, Surface::Wood, 0.9f, {0, 12, 0});
    p.Add("Small", Shape::Box, {0.3f * w, b + low + 0.2f * h, -0.3f * d}, {0.3f * w, 0.4f * h, 0.3f * d},
          Surface::Wood, 1.12f);
}

void Barrels(const Parts& p, float w, float h, float d) {
    // A low box gets a thinner pallet, so the drums keep at least 0.8 of the height. Drum centres
    // stand half a side apart and a drum is 0.46 of the shorter side, which leaves a gap: on a 2 x
    // 2 box, 0.92 wide at 1 apart.
    const float b = -h / 2, pallet = std::min(0.12f, 0.2f * h), drum = 0.46f * std::min(w, d);
    p.Add("Pallet", Shape::Box, {0, b + pallet / 2, 0}, {w, pallet, d}, Surface::Wood, 0.8f);
    const Color paints[] = {
        {0.42f, 0.48f, 0.3f, 1}, {0.62f, 0.26f, 0.18f, 1}, {0.32f, 0.4f, 0.52f, 1}, ColourOf(Surface::Metal)};
    const float corners[][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The index reads a corner and a paint together, so the count here must stay the length of
    // both arrays.
    for (size_t i = 0; i < 4; ++i) {
        p.Add("Drum", Shape::Capsule,
              {corners[i][0] * 0.25f * w, b + pallet + (h - pallet) / 2, corners[i][1] * 0.25f * d},
              {drum, h - pallet, drum}, Surface::Metal, paints[i]);
    }
}

// Rows of bags three high along x, two deep.
void Sandbags(const Parts& p, float length, float h, float thick) {
    const float b = -h / 2, row = h / 3;
    for (int layer = 0; layer < 3; ++layer) {
        for (float side : {-1.0f, 1.0f}) {
            // The size is given before the quarter turn: the capsule's x becomes the row's height
            // and its y the length along the wall. With h = 1.2 the rows are 0.4 high, centred
            // 0.2, 0.6 and 1 above the ground, and the darker middle one keeps them apart to the
            // eye.
            p.Add("Bags", Shape::Capsule, {0, b + row * (layer + 0.5f), side * thick / 4},
                  {row, length, thick / 2}, Surface::Sandbags, layer % 2 ? 0.93f : 1.0f, kAlongX);
        }
    }
}

// Along x, doors at the east end.
void Container(const Parts& p, Surface surface, float length, float h, float thick, size_t index) {
    const Color paints[] = {{0.62f, 0.3f, 0.18f, 1}, {0.25f, 0.42f, 0.56f, 1}, {0.36f, 0.46f, 0.28f, 1}};
    // The paint goes by the cover's place in the list, not by a count of containers, so places 0
    // and 3 share the first one.
    const Color paint = paints[index % std::size(paints)];
    p.Add("Body", Shape::Box, {0, 0, 0}, {0.99f * length, 0.94f * h, 0.94f * thick}, surface, paint);
    // The rails span 0.44 to 0.5 of the height from the centre, overlapping the body that ends at
    // 0.47, so no gap opens between them.
    p.Add("TopRail", Shape::Box, {0, 0.47f * h, 0}, {length, 0.06f * h, thick}, surface, Shade(paint, 0.7f));
    p.Add("BottomRail", Shape::Box, {0, -0.47f * h, 0}, {length, 0.06f * h, thick}, surface,
          Shade(paint, 0.7f));
    p.Add("Doors", Shape::Box, {0.495f * length - 0.02f, 0, 0}, {0.04f, 0.86f * h, 0.9f * thick}, surface,
          Shade(paint, 0.8f));
}

void ConcreteBlock(const Parts& p, float w, float h, float d) {
    const float b = -h / 2;
    // The three layers stack without gaps: the block ends at 0.86 of the height, the bevel at 0.96
    // and the snow at the top. Changing one means moving the next.
    p.Add("Block", Shape::Box, {0, b + 0.43f * h, 0}, {0.98f * w, 0.86f * h, 0.98f * d}, Surface::Concrete);
    p.Add("Bevel", Shape::Box, {0, b + 0.91f * h, 0}, {0.82f * w, 0.1f * h, 0.82f * d}, Surface::Concrete,
          0.92f);
    p.Add("SnowCap", Shape::Box, {0, 0.48f * h, 0}, {0.8f * w, 0.04f * h, 0.8f * d}, Surface::Snow);
    // Centred on the ground, so only its upper half shows. It just reaches the edges of the box,
    // at 0.2 + 0.3 of the width and 0.35 + 0.15 of the depth.
    p.Add("Drift", Shape::Sphere, {0.2f * w, b, -0.35f * d}, {0.6f * w, 0.5f * h, 0.3f * d}, Surface::Snow);
}

void SteelCrate(const Parts& p, float w, float h, float d) {
    // The body starts on the ground and stops 0.04 of the height below the top, where the snow cap
    // takes over.
    p.Add("Body", Shape::Box, {0, -0.02f * h, 0}, {0.92f * w, 0.96f * h, 0.92f * d}, Surface::Steel);
    // This is half a post's width, so a post centred that far inside the edge ends flush with the
    // box: on a 2 x 2 box it is 0.12, the centre lies at 0.88 and the outer face at 1.
    const float post = 0.06f * std::min(w, d);
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            p.Add("Post", Shape::Box, {x * (w / 2 - post), 0, z * (d / 2 - post)}, {2 * post, h, 2 * post},
                  Surface::Steel, 0.7f);
        }
    }
    p.Add("SnowCap", Shape::Box, {0, 0.48f * h, 0}, {0.9f * w, 0.04f * h, 0.9f * d}, Surface::Snow);
}

// Barriers end to end along x, each a wide foot under a narrow wall.
void Barrier(const Parts& p, float length, float h, float thick) {
    // About one barrier for each 2.5 units, at least one so that the division below has no zero,
    // and at most three, which then stretch: a length of 6 gives two of 3, a length of 10 three of
    // 3.33.
    const int count = std::clamp(static_cast<int>(std::lround(length / 2.5f)), 1, 3);
    const float each = length / static_cast<float>(count), b = -h / 2;
    for (int i = 0; i < count; ++i) {
        const float x = -length / 2 + each * (static_cast<float>(i) + 0.5f);
        // Foot and wall share out the height, 0.35 and 0.65. Both stop at 0.97 of their stretch,
        // which leaves a visible joint between neighbours.
        p.Add("Foot", Shape::Box, {x, b + 0.175f * h, 0}, {0.97f * each, 0.35f * h, thick},
              Surface::Concrete);
        p.Add("Wall", Shape::Box, {x, b + 0.675f * h, 0}, {0.97f * each, 0.65f * h, 0.45f * thick},
              Surface::Concrete, 0.95f);
    }
}

void AlienPod(const Parts& p, float w, float h, float d) {
    const float b = -h / 2;
    // Its centre is on the ground, so the lower half is buried and the upper spreads to the box's
    // full footprint.
    p.Add("Foot", Shape::Sphere, {0, b, 0}, {w, 0.5f * h, d}, Surface::Resin);
    p.Add("Shell", Shape::Sphere, {0, 0, 0}, {0.86f * w, h, 0.86f * d}, Surface::Chitin);
    // A flat disc slightly wider than the shell, 0.9 against 0.86, so only its rim comes through,
    // as a glowing ring.
    p.Add("Vein", Shape::Sphere, {0, 0.05f * h, 0}, {0.9f * w, 0.08f * h, 0.9f * d}, Surface::Veins);
    p.Add("Crown", Shape::Sphere, {0, 0.38f * h, 0}, {0.3f * w, 0.22f * h, 0.3f * d}, Surface::Veins);
}

void PodCluster(const Parts& p, float w, float h, float d) {
    // Each pod's centre sits half its height above the ground: -0.05 - 0.45, -0.15 - 0.35 and -0.3
    // - 0.2 all come to -0.5 of h. A pod given a new height needs a new centre, or it floats or
    // sinks.
    p.Add("Pod", Shape::Sphere, {-0.15f * w, -0.05f * h, 0.1f * d}, {0.66f * w, 0.9f * h, 0.66f * d},
          Surface::Chitin);
    p.Add("Pod", Shape::Sphere, {0.24f * w, -0.15f * h, -0.2f * d}, {0.5f * w, 0.7f * h, 0.5f * d},
          Surface::Chitin, 1.2f);
    p.Add("Pod", Shape::Sphere, {0.2f * w, -0.3f * h, 0.28f * d}, {0.4f * w, 0.4f * h, 0.4f * d},
          Surface::Resin);
    p.Add("Core", Shape::Sphere, {0.05f * w, -0.3f * h, -0.05f * d}, {0.35f * w, 0.35f * h, 0.35f * d},
          Surface::Veins);
}

// A ridge along x with upright ribs and a vein along its crest.
void ResinWall(const Parts& p, float length, float h, float thick) {
    p.Add("Ridge", Shape::Capsule, {0, 0, 0}, {h, length, thick}, Surface::Resin, 1, kAlongX);
    // One rib for about 1.5 units, from two to four, each in the middle of an equal share of the
    // length: at 6 long there are four, at -2.25, -0.75, 0.75 and 2.25.
    const int ribs = std::clamp(static_cast<int>(std::lround(length / 1.5f)), 2, 4);
    for (int i = 0; i < ribs; ++i) {
        const float x = length * ((static_cast<float>(i) + 0.5f) / static_cast<float>(ribs) - 0.5f);
        p.Add("Rib", Shape::Capsule, {x, 0, 0}, {0.25f, h, thick}, Surface::Chitin);
    }
    p.Add("Vein", Shape::Box, {0, 0.45f * h, 0}, {0.7f * length, 0.1f * h, 0.15f * thick}, Surface::Veins);
}

// At least twice as long as wide, whichever way it lies; exactly twice counts, so 4 x 2 and 2 x 4
// are both long.
bool IsLong(const CoverBox& box) {
    return std::max(box.width, box.depth) >= 2 * std::min(box.width, box.depth);
}
// The structures whose builders take a length along x. BuildStructure turns these by the box's
// shape, so a new builder of that kind belongs here; otherwise a box deeper than wide would get
// its length across the short side.
bool IsWall(Structure s) {
    return s == Structure::Sandbags || s == Structure::Barrier || s == Structure::ResinWall ||
           s == Structure::Container;
}

// ------------------------------------------------------------------ props

// A watchtower: four legs, a cabin on them and a roof over it.
void Tower(const Parts& p, Set set) {
    // Unlike the cover structures, props stand with the ground at y = 0.
    const Surface frame = set == Set::Frozen ? Surface::Steel : Surface::Wood;
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f})
            p.Add("Leg", Shape::Box, {1.4f * x, 4, 1.4f * z}, {0.3f, 8, 0.3f}, frame, 0.8f);
    }
    // The heights stack: legs to 8, cabin from 8 to 10, roof from 10 to 10.4 with an overhang of
    // 0.4 on each side.
    p.Add("Cabin", Shape::Box, {0, 9, 0}, {3.6f, 2, 3.6f}, frame);
    p.Add("Roof", Shape::Box, {0, 10.2f, 0}, {4.4f, 0.4f, 4.4f},
          set == Set::Frozen ? Surface::Snow : Surface::Metal);
}

// A mast with a dish turned toward the base and a red lamp at its top.
void Antenna(const Parts& p, Set set) {
    const Surface metal = set == Set::Frozen ? Surface::Steel : Surface::Metal;
    if (set == Set::Hive) {
        // The aliens grow theirs: a stalk with a glowing bulb.
        p.Add("Stalk", Shape::Capsule, {0, 7, 0}, {0.8f, 14, 0.8f}, Surface::Chitin, 1, {0, 0, 6});
        // The stalk leans 6 degrees about its middle, which carries its top 7 x sin 6 = 0.73
        // toward -x; the bulb is placed there by hand and must follow a change of the lean.
        p.Add("Bulb", Shape::Sphere, {-0.75f, 14, 0}, {2.2f, 2.6f, 2.2f}, Surface::Veins);
        return;
    }
    p.Add("Mast", Shape::Box, {0, 8, 0}, {0.3f, 16, 0.3f}, metal);
    p.Add("Arm", Shape::Box, {0, 12.5f, 0}, {3, 0.15f, 0.15f}, metal);
    // The dish is on the -z side, the one BuildEdgeProps turns toward the middle of the base.
    p.Add("Dish", Shape::Sphere, {0, 10, -0.6f}, {2.6f, 2.6f, 0.6f}, metal, 1.25f);
    p.Add("Lamp", Shape::Sphere, {0, 16.2f, 0}, {0.45f, 0.45f, 0.45f}, metal, Color{0.9f, 0.15f, 0.1f, 1});
}

// A dome half sunk in the ground: a hut, a radar dome or a hive's mound.
void Dome(const Parts& p, Set set) {
    switch (set) {
        case Set::Desert:
            p.Add("House", Shape::Box, {0, 2.5f, 0}, {8, 5, 8}, Surface::Adobe);
            // Centred at the top of the house, so only the upper half shows, rising 2.5 above the
            // roof. The radome below rests on its footing in the same way.
            p.Add("Dome", Shape::Sphere, {0, 5, 0}, {7.4f, 5, 7.4f}, Surface::Adobe, 1.08f);
            break;
        case Set::Frozen:
            p.Add("Footing", Shape::Box, {0, 1, 0}, {11, 2, 11}, Surface::Concrete);
            p.Add("Radome", Shape::Sphere, {0, 2, 0}, {10, 10, 10}, Surface::Snow);
            break;
        case Set::Hive:
            p.Add("Mound", Shape::Sphere, {0, 0, 0}, {13, 12, 13}, Surface::Resin);
            // At this height the mound is about 5.9 from its axis to its skin and the disc 6.2, so
            // a thin glowing ring shows around it.
            p.Add("Vein", Shape::Sphere, {0, 2.5f, 0}, {12.4f, 0.6f, 12.4f}, Surface::Veins);
            break;
    }
}

// Two tanks of fuel, or a hive's egg sacs.
void Tanks(const Parts& p, Set set) {
    if (set == Set::Hive) {
        // Sacs and tanks alike stand on the ground because each centre is at half the height: 3
        // for 6, 2.2 for 4.4, 4.5 for 9.
        p.Add("Sac", Shape::Sphere, {-2, 3, 0}, {5, 6, 5}, Surface::Chitin, 1.2f);
        p.Add("Sac", Shape::Sphere, {2.5f, 2.2f, 1}, {4, 4.4f, 4}, Surface::Chitin);
        p.Add("Glow", Shape::Sphere, {0.4f, 1.2f, -1}, {2.4f, 2.4f, 2.4f}, Surface::Veins);
        return;
    }
    const Surface metal = set == Set::Frozen ? Surface::Steel : Surface::Metal;
    p.Add("Tank", Shape::Capsule, {-2.4f, 4.5f, 0}, {4, 9, 4}, metal, 1.15f);
    p.Add("Tank", Shape::Capsule, {2.4f, 4, 0}, {3.6f, 8, 3.6f}, metal);
    // The gap between the tanks runs from -0.4 to 0.6 and the pipe from -0.8 to 0.8, so both its
    // ends are hidden inside them.
    p.Add("Pipe", Shape::Box, {0, 6, 0}, {1.6f, 0.35f, 0.35f}, metal, 0.7f);
}

// Tall spires of the hive, leaning.
void Spire(const Parts& p) {
    // At 17 high around a centre at 8, the foot goes about half a unit into the ground, which
    // hides the edge that the lean would lift.
    p.Add("Spire", Shape::Capsule, {0, 8, 0}, {2.4f, 17, 2.4f}, Surface::Chitin, 1, {0, 0, -5});
    p.Add("Spire", Shape::Capsule, {2.2f, 5, 0.8f}, {1.6f, 10, 1.6f}, Surface::Chitin, 1.2f, {6, 0, 8});
    // Placed at the top of the first spire, which its lean of 5 degrees moves about 0.7 toward +x.
    p.Add("Tip", Shape::Sphere, {0.7f, 16.5f, 0}, {0.9f, 0.9f, 0.9f}, Surface::Veins);
}

enum class Prop { Tower, Antenna, Dome, Tanks };

// Only the tower has a separate builder for the hive; the others take the set and choose their
// shapes inside.
void BuildProp(const Parts& p, Prop prop, Set set) {
    switch (prop) {
        case Prop::Tower:
            if (set == Set::Hive) {
                Spire(p);
            } else {
                Tower(p, set);
            }
            break;
        case Prop::Antenna:
            Antenna(p, set);
            break;
        case Prop::Dome:
            Dome(p, set);
            break;
        case Prop::Tanks:
            Tanks(p, set);
            break;
    }
}

// Names the prop's object by its kind alone, so a hive's spires are still called "Tower".
const char* NameOf(Prop prop) {
    switch (prop) {
        case Prop::Tower:
            return "Tower";
        case Prop::Antenna:
            return "Antenna";
        case Prop::Dome:
            return "Dome";
        case Prop::Tanks:
            return "Tanks";
    }
    return "Prop";
}

}  // namespace

const char* NameOf(Structure structure) {
    switch (structure) {
        case Structure::Crates:
            return "Crates";
        case Structure::Barrels:
            return "Barrels";
        case Structure::Sandbags:
            return "Sandbags";
        case Structure::Container:
            return "Container";
        case Structure::ConcreteBlock:
            return "ConcreteBlock";
        case Structure::SteelCrate:
            return "SteelCrate";
        case Structure::Barrier:
            return "Barrier";
        case Structure::AlienPod:
            return "AlienPod";
        case Structure::PodCluster:
            return "PodCluster";
        case Structure::ResinWall:
            return "ResinWall";
    }
    return "Structure";
}

// The order of the tests matters: the long shape is asked first, so in the desert an 8 x 4 box
// becomes sandbags although it is also large, while 5 x 4 becomes a container. Smaller boxes go
// round the set's kinds by index: in the desert, index 4 gives 4 % 3 = 1, barrels.
Structure StructureFor(const CoverBox& box, const Theme& theme, size_t index) {
    const Set set = SetOf(theme);
    if (IsLong(box)) {
        return set == Set::Desert   ? Structure::Sandbags
               : set == Set::Frozen ? Structure::Barrier
                                    : Structure::ResinWall;
    }
    if (std::max(box.width, box.depth) >= 4)
        return set == Set::Hive ? Structure::PodCluster : Structure::Container;
    switch (set) {
        case Set::Desert: {
            const Structure small[] = {Structure::Crates, Structure::Barrels, Structure::Sandbags};
            return small[index % std::size(small)];
        }
        case Set::Frozen:
            return index % 2 ? Structure::SteelCrate : Structure::ConcreteBlock;
        case Set::Hive:
            return index % 2 ? Structure::PodCluster : Structure::AlienPod;
    }
    return Structure::Crates;
}

void BuildStructure(World& world, GameObject& cover, const CoverBox& box, const Theme& theme, size_t index) {
    const Structure structure = StructureFor(box, theme, index);
    GameObject& o = world.CreateObject(NameOf(structure), &cover);
    // The walls are built along their own x: a box deeper than it is wide
    // turns them a quarter. A square box turns its structure by its place in
    // the list, so that neighbours do not look stamped from one mould.
    float w = box.width, d = box.depth;
    float yaw = 0;
    if (IsWall(structure)) {
        if (d > w) yaw = 90;
    } else if (w == d) {
        // The desert's small kinds repeat every three places, so dividing by 3 first changes the
        // turn once a round: crates at places 0, 3, 6 and 9 stand at 0, 90, 180 and 270 degrees.
        yaw = 90.0f * static_cast<float>(index / 3 % 4);
    }
    // After a quarter turn the builder's x lies along the box's depth, so the sizes change places:
    // sandbags for a box 2 wide and 8 deep are built 8 long and 2 thick, then turned to fit. The
    // exact comparison holds because yaw is a whole multiple of 90.
    if (yaw == 90 || yaw == 270) std::swap(w, d);
    if (yaw != 0) o.transform().SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
    const Parts parts{world, o, theme.material};
    const float h = box.height;
    switch (structure) {
        case Structure::Crates:
            Crates(parts, w, h, d);
            break;
        case Structure::Barrels:
            Barrels(parts, w, h, d);
            break;
        case Structure::Sandbags:
            Sandbags(parts, w, h, d);
            break;
        case Structure::Container:
            Container(parts, SetOf(theme) == Set::Frozen ? Surface::Steel : Surface::Metal, w, h, d, index);
            break;
        case Structure::ConcreteBlock:
            ConcreteBlock(parts, w, h, d);
            break;
        case Structure::SteelCrate:
            SteelCrate(parts, w, h, d);
            break;
        case Structure::Barrier:
            Barrier(parts, w, h, d);
            break;
        case Structure::AlienPod:
            AlienPod(parts, w, h, d);
            break;
        case Structure::PodCluster:
            PodCluster(parts, w, h, d);
            break;
        case Structure::ResinWall:
            ResinWall(parts, w, h, d);
            break;
    }
}

void BuildEdgeProps(World& world, GameObject& level, const MissionSpec& spec, const Theme& theme,
                    float wallHeight) {
    const Set set = SetOf(theme);
    const std::string prefix = theme.material;
    GameObject& props = world.CreateObject("Props", &level);
    const float a = spec.arena;

    // The ground beyond the walls, in four strips that meet under them: what
    // the props stand on and what the minimap shows past the walls.
    constexpr float kApron = 30;
    // The centre line of a strip. With an arena of 40 the strips begin at 40.5, have their centre
    // at 55.5 and end at 70.5.
    const float outer = a + 0.5f + kApron / 2;
    GameObject& apron = world.CreateObject("Apron", &props);
    // Dressed as the ground inside, so the two meet unseen under the walls.
    const GameObject* inside = level.Find("Ground");
    // The level's ground has to be built before this call for the two to match; without it, or
    // without a renderer on it, the theme's colour and ground texture are used.
    const Renderer* floor = inside ? inside->GetComponent<Renderer>() : nullptr;
    const Color groundColour = floor ? floor->color : theme.ground;
    const std::string groundMaterial = floor ? floor->material : prefix + "-ground";
    for (int side = 0; side < 4; ++side) {
        // Sides 0 to 3 are north, south, east and west, here and in the loops below; sign points
        // outward along the side's axis.
        const bool northSouth = side < 2;
        const float sign = side % 2 ? -1.0f : 1.0f;
        // The strips are 0.2 thick and centred at -0.1, which puts their upper face at y = 0,
        // where the props stand. The north and south ones run the full width, corners included,
        // and the other two only fill the space between, so none overlap.
        const Vec3 at = northSouth ? Vec3{0, -0.1f, sign * outer} : Vec3{sign * outer, -0.1f, 0};
        const Vec3 size =
            northSouth ? Vec3{2 * (a + 0.5f + kApron), 0.2f, kApron} : Vec3{kApron, 0.2f, 2 * a + 1};
        GameObject& strip = world.CreateObject("Strip", &apron);
        strip.transform().SetLocalPosition(at);
        strip.AddComponent<Renderer>(Renderer::Shape::Box, size, groundColour).material = groundMaterial;
    }

    // Along the walls' tops: a fence of posts and two rails, or in the hive a
    // glowing vein.
    const Parts top{world, world.CreateObject(set == Set::Hive ? "Veins" : "Fence", &props), prefix};
    // The rails reach a + 1 from the middle, half a unit past the line they run on, so those of
    // neighbouring sides cross at the corners.
    const float line = a + 0.5f, span = 2 * a + 2;
    for (int side = 0; side < 4; ++side) {
        const bool northSouth = side < 2;
        const float sign = side % 2 ? -1.0f : 1.0f;
        // These two swap the axes for the east and west sides, so the loop is written once: along
        // runs beside the wall and y is the height.
        auto at = [&](float along, float y) {
            return northSouth ? Vec3{along, y, sign * line} : Vec3{sign * line, y, along};
        };
        auto rail = [&](float thickness) {
            return northSouth ? Vec3{span, thickness, 0.08f} : Vec3{0.08f, thickness, span};
        };
        if (set == Set::Hive) {
            top.Add("Vein", Shape::Box, at(0, wallHeight + 0.12f),
                    northSouth ? Vec3{span, 0.2f, 0.35f} : Vec3{0.35f, 0.2f, span}, Surface::Veins);
            continue;
        }
        // For sides 0 to 3 the corner posts fall north-west, south-east, north-east and
        // south-west, one to each corner.
        const Surface metal = set == Set::Frozen ? Surface::Steel : Surface::Metal;
        // A post in the middle and one in a corner: the four sides share out the corners.
        for (float along : {northSouth ? -sign * line : sign * line, 0.0f})
            top.Add("Post", Shape::Box, at(along, wallHeight + 0.5f), {0.12f, 1, 0.12f}, metal, 0.8f);
        top.Add("Rail", Shape::Box, at(0, wallHeight + 0.45f), rail(0.06f), metal);
        top.Add("Rail", Shape::Box, at(0, wallHeight + 0.9f), rail(0.06f), metal);
    }

    // Towers in the two far corners, where a player who starts at the south
    // edge looks first; then two props a side, their kinds and places turned
    // by the mission's number so that no two bases in a row share a skyline.
    const float corner = a + 6;
    for (float x : {-corner, corner}) {
        GameObject& tower = world.CreateObject("Tower", &props);
        tower.transform().SetLocalPosition({x, 0, corner});
        BuildProp({world, tower, prefix}, Prop::Tower, set);
    }
    const Prop kinds[] = {Prop::Antenna, Prop::Dome, Prop::Tanks, Prop::Dome, Prop::Tower};
    const int n = spec.number;
    for (int side = 0; side < 4; ++side) {
        for (int slot = 0; slot < 2; ++slot) {
            // The eight places take consecutive kinds from the list and the next mission starts
            // one further on: in mission 3 the first place has index 3, a dome, and the second
            // index 4, a tower.
            const Prop prop = kinds[static_cast<size_t>(side * 2 + slot + n) % std::size(kinds)];
            // The shift is -0.12 to 0.12 of the arena and the same for both slots, so the two
            // props of a side stay 0.85 of it apart. In mission 3, side 1 gives 24 % 5 - 2 = 2,
            // which puts them at -0.38 and 0.47.
            const float along =
                a * ((slot ? 0.35f : -0.5f) + 0.06f * static_cast<float>((n * 7 + side * 3) % 5 - 2));
            // The distance is 8, 12 or 16 past a + 1. The widest prop, the hive's mound, reaches
            // 6.5 from its centre, so it clears the wall at 8 and is still on the apron at 16.
            const float out = line + 0.5f + 8 + 4 * static_cast<float>((side + slot + n) % 3);
            const bool northSouth = side < 2;
            const float sign = side % 2 ? -1.0f : 1.0f;
            GameObject& o = world.CreateObject(NameOf(prop), &props);
            o.transform().SetLocalPosition(northSouth ? Vec3{along, 0, sign * out}
                                                      : Vec3{sign * out, 0, along});
            // Each faces the base: its dish and its lamp toward the middle.
            const float facing = northSouth ? (sign > 0 ? 0 : 180) : (sign > 0 ? 90 : 270);
            // The turn brings local -z round to the middle: the north side needs none, the south
            // 180, the east 90 and the west 270.
            o.transform().SetLocalRotation(engine::Quat::Euler(0, facing, 0));
            BuildProp({world, o, prefix}, prop, set);
        }
    }
}
