#pragma once

#include "frontend/AudioManager.h"
#include "platform/engine/World.h"

// Entries of the sound list that buttons carry; 2 to 6 are the screens' own
// (see assets/sounds/README.md).
inline constexpr int kClickSound = 0;   // an ordinary button
inline constexpr int kSelectSound = 1;  // a button that starts something: next, replay, retry

// The audio manager's object, "AudioManager": the looping background music on
// its first source, the one-shot source second, and the sound list. Made by
// the scene that carries the manager; it survives every scene after.
AudioManager& BuildAudioRig(engine::World& world);
