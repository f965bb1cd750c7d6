#pragma once

#include <cstddef>

#include "platform/engine/World.h"
#include "scenes/Content.h"

struct Theme;

// What a mission's base is built of beyond its ground and walls: each cover
// box dressed as a structure of the theme, and props round the arena's edge.
// Only looks: a cover box keeps its one box collider, the structure's parts
// lie inside it, and no prop has a collider or stands inside the walls, so
// shots and paths meet the same solids as before. Every choice follows from
// the mission's content (a box's size and place in the list, the arena's
// size, the mission's number), never from the game's random stream. The
// mission pictures (scripts/make-sprites) draw each base by the same rules:
// a change to which structure or prop goes where belongs in both.

// What a cover box is built as.
enum class Structure {
    Crates,         // wooden crates stacked, a metal band round the lower one (desert)
    Barrels,        // drums standing on a pallet (desert)
    Sandbags,       // a wall of sandbags, rows of bags along its length (desert)
    Container,      // a ribbed shipping container with doors at one end (desert, frozen: large boxes)
    ConcreteBlock,  // a cast block, bevelled and capped with snow (frozen)
    SteelCrate,     // a steel-framed crate capped with snow (frozen)
    Barrier,        // road barriers end to end (frozen, long boxes)
    AlienPod,       // a chitin pod on a resin foot, ringed by a glowing vein (hive)
    PodCluster,     // pods grown together round a glowing core (hive)
    ResinWall,      // a ridge of resin ribbed with chitin (hive, long boxes)
};

// The name of the structure's object under its cover box: "Crates", "AlienPod"...
const char* NameOf(Structure structure);

// Long boxes (one side at least twice the other) are walls, big ones (a side
// of 4 m or more) containers or pod clusters, and the rest alternate between
// the theme's small structures by their place in the mission's list.
Structure StructureFor(const CoverBox& box, const Theme& theme, size_t index);  // index: 0-based

// Builds the structure of box `index` under `cover`, the object that sits at
// the box's centre and holds its collider.
void BuildStructure(engine::World& world, engine::GameObject& cover, const CoverBox& box, const Theme& theme,
                    size_t index);

// Builds "Props" under the level: the ground beyond the walls, a fence or a
// vein along the walls' tops, and towers, antennas, domes and tanks of the
// theme outside the walls, tall enough to show over them.
void BuildEdgeProps(engine::World& world, engine::GameObject& level, const MissionSpec& spec,
                    const Theme& theme, float wallHeight);
