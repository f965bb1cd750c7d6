#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/engine/Audio.h"

// The mission's sound files, as scripts/make-sounds and make-effects make
// them, with their lengths in seconds.
struct SoundFile {
    const char* file;
    float seconds;
};
std::span<const SoundFile> MissionSoundFiles();

// A weapon's own sound: `what` is "fire" (a shot or a swing), "reload", "empty" or
// "switch"; the file is named after the weapon, "Pump Shotgun" -> "pump-shotgun-fire.wav".
std::string WeaponSoundFile(const std::string& weapon, const char* what);

bool HasMissionSound(const std::string& file);

// The clip of a file of the list, with its length; null, with a log line, for
// a file the list does not hold.
std::shared_ptr<const engine::AudioClip> MissionClip(const std::string& file);
