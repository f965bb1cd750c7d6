#pragma once

#include "platform/engine/World.h"
#include "scenes/Content.h"
#include "scenes/LevelContent.h"
#include "scenes/RigContent.h"

// The mission scenes "Theme1", "Theme2" and "Theme3": the player with his
// weapons, the HUD with its panels and popups, and one level object for each
// of the twenty missions, dressed in the theme's colours. The mission
// controller shows the level of the chosen mission.
struct Theme {
    const char* scene;
    engine::Color ground, walls, enemy, sky;
    const char* material;  // texture set of the front end: the prefix of its surfaces' names
    // The surfaces of the texture set that the ground and the walls are made of; the cover's
    // structures choose their own (see BaseLayout).
    const char *groundSurface, *wallSurface;
    // The sky overhead (`sky` is its colour at the horizon), the sun's or the moon's
    // colour and the way its light travels, the light in the shadows, and the fog.
    engine::Color zenith, sun;
    engine::Vec3 sunDirection;
    engine::Color ambient, fog;
    float fogStart, fogEnd;
    float clouds, stars;  // how much of the sky each covers, 0..1
};

const Theme& ThemeOf(int index);  // 1..3
// Each enemy gets a body posed by its kind's rig; without `rigs` (a broken rig
// file) its hit zones stand still where a body at rest would have them.
void BuildMissionScene(engine::World& world, const WeaponContent& weapons, const MissionContent& missions,
                       const LevelContent& levels, const Theme& theme, const RigContent* rigs);
