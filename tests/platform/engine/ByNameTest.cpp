/*
 * Checks that a ByName map tells apart names that look much the same, by filling it with a list of
 * names and looking up both those and near misses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ByName.h"

namespace enginetest {
namespace {

// Names alike in length, start and end, as the input's are, each find their
// own value; names given no value find none, however alike.
TEST(ByNameTest, AlikeNamesEachFindTheirOwnValue) {
    // Each name's value is its index, so the order matters: "Fire" must stay at 8 for the last
    // check. "Joystick Move X" and "Joystick Look X" differ only in the middle, and the empty name
    // is a name like the others.
    const std::vector<std::string> names = {"Select Weapon 1",
                                            "Select Weapon 2",
                                            "Select Weapon 11",
                                            "Select Next Weapon",
                                            "Select Previous Weapon",
                                            "Joystick Move X",
                                            "Joystick Move Y",
                                            "Joystick Look X",
                                            "Fire",
                                            "Fire Mode",
                                            "X",
                                            "",
                                            "Xbox Dpad X",
                                            "Xbox Dpad Y",
                                            std::string(300, 'a')};
    engine::ByName<int> values;
    // Every name goes in before the first lookup, so a later name that displaced an earlier one
    // would be noticed.
    for (size_t i = 0; i < names.size(); ++i)
        values[names[i]] = static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Stops the test here, as the next line reads through the pointer.
        ASSERT_NE(values.Find(names[i]), nullptr);
        EXPECT_EQ(*values.Find(names[i]), static_cast<int>(i));
    }
    for (const char* absent :
         {"Select Weapon 3", "Select Weapon 12", "Joystick Look Y", "Fire Mod", "Y", "Xbox Dpad Z"}) {
        EXPECT_FALSE(values.Contains(absent)) << absent;
    }
    // Differs from the stored name of 300 letters in nothing but its length.
    EXPECT_FALSE(values.Contains(std::string(299, 'a')));
    EXPECT_EQ(values["Fire"], 8);  // naming again makes nothing new
}

}  // namespace
}  // namespace enginetest
