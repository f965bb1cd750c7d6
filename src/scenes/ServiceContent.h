#pragma once

#include <filesystem>
#include <vector>

#include "scenes/Content.h"
#include "store/PlayServicesController.h"

// The game services as the boot scene gives them to PlayServicesController:
// the console's identifiers and the missions whose completion unlocks each
// achievement.
struct ServiceContent {
    PlayServicesIds ids;                 // the leaderboard and the ten achievements
    std::vector<int> achievementLevels;  // the n-th unlocks ids.achievements[n]; at most ten
};

// Reads and checks `file`, or a text in memory; throws ContentError naming the file, the field
// and the problem.
ServiceContent LoadServiceContent(const ContentText& content);
ServiceContent LoadServiceContent(const std::filesystem::path& file);
