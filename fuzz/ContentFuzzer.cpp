// One content file's loader on any text, the file chosen by
// COMMANDO_FUZZ_CONTENT_FILE: a bad file is a ContentError naming the file,
// the field and the problem, never anything worse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "mission/GameManager.h"
#include "scenes/Content.h"
#include "scenes/LevelContent.h"
#include "scenes/NotificationContent.h"
#include "scenes/ProductContent.h"
#include "scenes/ServiceContent.h"

namespace {

using Loader = std::function<void(const ContentText&)>;

// Each file as the game loads it at start-up.
Loader LoaderOf(std::string_view file) {
    const int missions = static_cast<int>(GameManager::LevelTargets().size());
    if (file == "weapons.toml") return [](const ContentText& c) { LoadWeapons(c); };
    if (file == "missions.toml")
        return [](const ContentText& c) { LoadMissions(c, GameManager::LevelTargets()); };
    if (file == "rewards.toml") return [missions](const ContentText& c) { LoadRewards(c, missions); };
    if (file == "levels.toml") return [missions](const ContentText& c) { LoadLevels(c, missions); };
    if (file == "products.toml") return [](const ContentText& c) { LoadProducts(c); };
    if (file == "notifications.toml") return [](const ContentText& c) { LoadNotifications(c); };
    if (file == "services.toml") return [](const ContentText& c) { LoadServiceContent(c); };
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Loader load = LoaderOf(COMMANDO_FUZZ_CONTENT_FILE);
    try {
        load({COMMANDO_FUZZ_CONTENT_FILE, std::string(reinterpret_cast<const char*>(data), size)});
    } catch (const ContentError&) {
    }
    return 0;
}
