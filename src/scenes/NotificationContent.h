#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/Content.h"
#include "store/NotificationController.h"

// The come-back notifications as the boot scene gives them to
// NotificationController: the entries in the order they are used, the hours
// between two notifications and the push application of each game category.
struct NotificationContent {
    std::vector<std::string> texts;                           // English, never empty
    std::vector<NotificationController::RewardType> rewards;  // one per text
    std::vector<int> coins;                                   // one per text; 0 unless the reward is coins
    int duration = 48;                                        // hours
    std::array<std::string, 8> appIds;                        // by AdManager::GameCategory; GUIDs
};

// Reads and checks `file`, or a text in memory; throws ContentError naming the file, the field
// and the problem.
NotificationContent LoadNotifications(const ContentText& content);
NotificationContent LoadNotifications(const std::filesystem::path& file);
