#pragma once

#include <string>
#include <vector>

// A spoiled line in each of the game's content files, and in the catalogue a product
// moved off the position that grants its effect, with what the message
// must name: the field and the problem.
struct ContentCorruption {
    // Used unchanged as a GoogleTest parameter name, so it must be unique and made of letters,
    // digits and underscores.
    std::string name;  // the test case
    std::string file;  // under assets/
    // The first match of the old text is the one replaced, which is why the damage row names
    // primary[0].
    std::string from, to;
    std::string field, problem;
};

inline const std::vector<ContentCorruption>& ContentCorruptions() {
    static const std::vector<ContentCorruption> cases = {
        {"WeaponDamageNaN", "weapons.toml", "damage = 22\n", "damage = nan\n", "primary[0].damage",
         "must be a finite number, not nan"},
        {"EnemySpeedInfinite", "missions.toml", "move_speed = 2.2\n", "move_speed = inf\n",
         "kinds.trooper.move_speed", "must be a finite number, not inf"},
        {"RewardInAListNegativeInfinite", "rewards.toml", "{ number = 1, reward = 200,",
         "{ number = 1, reward = -inf,", "missions[0].reward", "must be a finite number, not -inf"},
        {"BriefingPictureNotAText", "levels.toml", "picture = \"mission-01\"\n", "picture = 1\n",
         "missions[0].picture", "must be a text"},
        {"ProductIdNotAText", "products.toml", "\"commando.coins.5000\",", "5000,", "consumable[0]",
         "must be a product id"},
        {"MissionsProductMoved", "products.toml", "unlock_all_levels_index = 1",
         "unlock_all_levels_index = 3", "unlock_all_levels_index",
         "must be 1, the position of the product that opens every mission"},
        {"NotificationPeriodZero", "notifications.toml", "duration = 48", "duration = 0", "duration",
         "must be between 1 and"},
        {"LeaderboardIdTooShort", "services.toml", "leaderboard = \"CmdLeaderboard0001\"",
         "leaderboard = \"Cmd\"", "leaderboard", "is not 18 letters"},
    };
    return cases;
}
