/*
 * Checks that the completion page moves its titles and arrows away in its first frame and then
 * slides them back, each ending exactly on the position where it was placed.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/MissionComletePage.h"

namespace missiontest {
namespace {

using MissionComletePageTest = MissionTest;

TEST_F(MissionComletePageTest, TitlesAndArrowsSlideBackToWhereTheyWerePlaced) {
    MissionComletePage& page = world.CreateObject("Page").AddComponent<MissionComletePage>();
    struct Row {
        // A reference to the page's own field, so that assigning an object through the row wires
        // it into the page before the first frame.
        engine::GameObject*& object;
        const char* name;
        engine::Vec3 placed, start;  // the titles' start heights come from their x positions
    };
    // Title1 starts at 100 + 400 = 500 and Title2 at -30 - 400 = -430. The arrows start 600 units
    // to the side, as in 200 - 600 = -400.
    Row rows[] = {
        {page.Title1, "Title1", {100, 50, 0}, {100, 500, 0}},
        {page.Title2, "Title2", {-30, 80, 0}, {-30, -430, 0}},
        {page.Arrow1, "Arrow1", {200, -100, 0}, {-400, -100, 0}},
        {page.Arrow2, "Arrow2", {-200, -100, 0}, {400, -100, 0}},
    };
    for (Row& row : rows) {
        row.object = &world.CreateObject(row.name, &page.gameObject());
        row.object->transform().SetLocalPosition(row.placed);
    }
    Frames(1);
    for (const Row& row : rows)
        EXPECT_EQ(row.object->transform().position(), row.start) << row.name;
    Advance(0.25);
    for (const Row& row : rows)
        EXPECT_NE(row.object->transform().position(), row.start) << row.name;
    EXPECT_NE(page.Arrow1->transform().position(), rows[2].placed);
    Advance(0.4);
    for (const Row& row : rows)
        EXPECT_EQ(row.object->transform().position(), row.placed) << row.name;
}

}  // namespace
}  // namespace missiontest
