/*
 * Holds the fixed list of the mission's sound files with their lengths and answers lookups in it.
 * A caller turns a weapon's name into a file name with WeaponSoundFile, may ask HasMissionSound
 * whether the list holds it, and gets a clip from MissionClip. Both lookups go through Find, which
 * compares names exactly, so a file that is missing from kFiles gets no clip even if it exists on
 * disk.
 */
#include "scenes/MissionSounds.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"

namespace {

// Weapon entries must be spelled as WeaponSoundFile builds them: lower case, with one hyphen
// between words. The knife, the machete and the energy blade have only fire and switch sounds, so
// a lookup of "combat-knife-reload.wav" finds nothing.
constexpr SoundFile kFiles[] = {
    {"m4-carbine-fire.wav", 0.5f},
    {"m4-carbine-reload.wav", 0.8f},
    {"m4-carbine-empty.wav", 0.2f},
    {"m4-carbine-switch.wav", 0.3f},
    {"ak-assault-fire.wav", 0.6f},
    {"ak-assault-reload.wav", 0.8f},
    {"ak-assault-empty.wav", 0.2f},
    {"ak-assault-switch.wav", 0.3f},
    {"pump-shotgun-fire.wav", 0.8f},
    {"pump-shotgun-reload.wav", 0.8f},
    {"pump-shotgun-empty.wav", 0.2f},
    {"pump-shotgun-switch.wav", 0.3f},
    {"marksman-rifle-fire.wav", 0.8f},
    {"marksman-rifle-reload.wav", 0.8f},
    {"marksman-rifle-empty.wav", 0.2f},
    {"marksman-rifle-switch.wav", 0.3f},
    {"light-machine-gun-fire.wav", 0.6f},
    {"light-machine-gun-reload.wav", 0.8f},
    {"light-machine-gun-empty.wav", 0.2f},
    {"light-machine-gun-switch.wav", 0.3f},
    {"plasma-rifle-fire.wav", 0.5f},
    {"plasma-rifle-reload.wav", 0.8f},
    {"plasma-rifle-empty.wav", 0.2f},
    {"plasma-rifle-switch.wav", 0.3f},
    {"pistol-fire.wav", 0.4f},
    {"pistol-reload.wav", 0.8f},
    {"pistol-empty.wav", 0.2f},
    {"pistol-switch.wav", 0.3f},
    {"magnum-fire.wav", 0.8f},
    {"magnum-reload.wav", 0.8f},
    {"magnum-empty.wav", 0.2f},
    {"magnum-switch.wav", 0.3f},
    {"machine-pistol-fire.wav", 0.3f},
    {"machine-pistol-reload.wav", 0.8f},
    {"machine-pistol-empty.wav", 0.2f},
    {"machine-pistol-switch.wav", 0.3f},
    {"combat-knife-fire.wav", 0.3f},
    {"combat-knife-switch.wav", 0.3f},
    {"machete-fire.wav", 0.4f},
    {"machete-switch.wav", 0.3f},
    {"energy-blade-fire.wav", 0.4f},
    {"energy-blade-switch.wav", 0.3f},
    {"step-sand-1.wav", 0.2f},
    {"step-sand-2.wav", 0.2f},
    {"step-snow-1.wav", 0.2f},
    {"step-snow-2.wav", 0.2f},
    {"step-metal-1.wav", 0.2f},
    {"step-metal-2.wav", 0.2f},
    {"step-resin-1.wav", 0.2f},
    {"step-resin-2.wav", 0.2f},
    {"jump.wav", 0.3f},
    {"land.wav", 0.3f},
    {"enemy-shot-trooper.wav", 0.4f},
    {"enemy-shot-stalker.wav", 0.4f},
    {"enemy-shot-brute.wav", 0.4f},
    {"enemy-shot-sentry.wav", 0.4f},
    {"enemy-die-trooper.wav", 1.0f},
    {"enemy-die-stalker.wav", 1.0f},
    {"enemy-die-brute.wav", 1.0f},
    {"enemy-die-sentry.wav", 1.0f},
    {"hit-enemy.wav", 0.2f},
    {"hit-metal.wav", 0.3f},
    {"explosion.wav", 1.8f},
    {"pain.wav", 0.3f},
    {"die.wav", 1.2f},
    {"drown.wav", 1.5f},
    {"headshot.wav", 0.5f},
    {"cell-charge.wav", 0.8f},
    {"cell-loop.wav", 2.0f},
    {"cell-ready.wav", 1.0f},
    {"cell-collect.wav", 0.8f},
    {"ambience-desert.wav", 8.0f},
    {"ambience-frozen.wav", 8.0f},
    {"ambience-hive.wav", 8.0f},
};

}  // namespace

std::span<const SoundFile> MissionSoundFiles() {
    return kFiles;
}

std::string WeaponSoundFile(const std::string& weapon, const char* what) {
    std::string file;
    for (char c : weapon) {
        // The cast keeps a char with a negative value out of isalnum and tolower, whose behaviour
        // is undefined for it.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!file.empty() && file.back() != '-') {
            // A run of other characters gives one hyphen, and a run at the start gives none, since
            // `file` is still empty then.
            file += '-';
        }
    }
    return file + "-" + what + ".wav";
}

namespace {

const SoundFile* Find(const std::string& file) {
    const auto found = std::find_if(std::begin(kFiles), std::end(kFiles),
                                    [&](const SoundFile& f) { return file == f.file; });
    // For a plain array the iterator is a pointer, so it is already the address of a table entry,
    // which lives as long as the program.
    return found == std::end(kFiles) ? nullptr : found;
}

}  // namespace

bool HasMissionSound(const std::string& file) {
    return Find(file) != nullptr;
}

std::shared_ptr<const engine::AudioClip> MissionClip(const std::string& file) {
    const SoundFile* found = Find(file);
    if (!found) {
        engine::Log::Error("sound: the mission has no sound " + file);
        return nullptr;
    }
    // Each call makes a new clip, so two calls for the same file do not share one.
    return std::make_shared<engine::AudioClip>(engine::AudioClip{found->file, found->seconds});
}
