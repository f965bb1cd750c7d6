/*
 * Lets a help panel type its messages and checks the timing of the letters, the opening animation
 * and what is left on screen at the end. Panel builds the objects and hands back the writer, whose
 * options are set before the first frame because the writer begins its work there. The tests then
 * step game time and read the text, the tint and the OK button.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MissionFixture.h"
#include "mission/TypeWriter.h"

namespace missiontest {
namespace {

// A help panel under a tint, with its text and a hidden OK button.
class TypeWriterTest : public MissionTest {
protected:
    TypeWriter& Panel(std::vector<std::string> messages) {
        tint = &world.CreateObject("Tint");
        // 0.6 is the alpha the fade has to end at: the writer sets it to 0 on the first frame and
        // brings it back up to this value.
        tint->AddComponent<engine::Image>().color.a = 0.6f;
        tint->SetActive(false);
        engine::GameObject& panel = world.CreateObject("HelpPanel");
        TypeWriter& writer = panel.AddComponent<TypeWriter>();
        writer.TextMsg = &world.CreateObject("Text", &panel).AddComponent<engine::Text>();
        writer.OkBtn = &world.CreateObject("Ok", &panel);
        writer.OkBtn->SetActive(false);
        writer.Tint = tint;
        writer.AllMessages = std::move(messages);
        return writer;
    }
    // Belongs to the latest Panel call; each call makes a new tint. It is not a child of the
    // panel, so closing the panel has to hide it separately.
    engine::GameObject* tint = nullptr;
};

TEST_F(TypeWriterTest, TypesLetterByLetterOnGameTimeThenOffersOk) {
    TypeWriter& writer = Panel({"ab", "c"});
    Frames(1);
    const double start = world.time().time;
    std::vector<std::pair<double, std::string>> shown;  // each new text and when it appeared
    // The frame limit ends the loop if OK never appears, and the assertion after it then reports
    // the failure.
    for (int frame = 0; frame < 4 * 64 && !Shown(writer.OkBtn); ++frame) {
        Frames(1);
        // A frame with blank text between the two messages would count as a change too, so the
        // size of 3 also shows that "c" takes the place of "ab" without one.
        if (writer.TextMsg->text != (shown.empty() ? "" : shown.back().second)) {
            shown.emplace_back(world.time().time - start, writer.TextMsg->text);
        }
    }
    ASSERT_TRUE(Shown(writer.OkBtn));
    const double okAt = world.time().time - start;
    ASSERT_EQ(shown.size(), 3u);
    // Every wait may end up to a frame late, and each letter waits a frame first.
    const double slack = 3 * kStep;
    EXPECT_EQ(shown[0].second, "a");
    EXPECT_NEAR(shown[0].first, 0.6, slack);
    EXPECT_EQ(shown[1].second, "ab");
    EXPECT_NEAR(shown[1].first - shown[0].first, 0.2, slack);
    EXPECT_EQ(shown[2].second, "c");  // the first message clears as the second begins
    EXPECT_NEAR(shown[2].first - shown[1].first, 1.3, slack);
    EXPECT_NEAR(okAt - shown[2].first, 0.3, slack);
    EXPECT_EQ(writer.totalMsgs, 2);
    EXPECT_EQ(writer.msgCount, 2);
    EXPECT_TRUE(Shown(&writer.gameObject()));
}

TEST_F(TypeWriterTest, PanelGrowsAndTintFadesIn) {
    TypeWriter& writer = Panel({"a"});
    Frames(1);
    EXPECT_TRUE(Shown(tint));
    // Only x and y start at 0; z stays 1 while the panel grows.
    EXPECT_EQ(writer.transform().localScale(), (engine::Vec3{0, 0, 1}));
    EXPECT_EQ(tint->GetComponent<engine::Image>()->color.a, 0);
    // After 1.1 s the panel has its full size while the tint is still fading in, so the two
    // animations differ in length.
    Advance(1.1);
    EXPECT_EQ(writer.transform().localScale(), engine::Vec3::One());
    EXPECT_LT(tint->GetComponent<engine::Image>()->color.a, 0.6f);
    Advance(4);
    EXPECT_FLOAT_EQ(tint->GetComponent<engine::Image>()->color.a, 0.6f);
}

TEST_F(TypeWriterTest, HowThePanelEnds) {
    progress::Set(store, progress::PlayerName, "Sam");
    struct Row {
        const char* what;
        std::vector<std::string> messages;
        bool autoClose, callName;
        const char* text;
        bool panel, ok;
    };
    // Without messages the panel stays open and OK is not offered. The name from the store is
    // added to the end of the typed message: "Hi " becomes "Hi Sam".
    const Row rows[] = {
        {"no messages", {}, false, false, "", true, false},
        {"closes itself", {"Go"}, true, false, "Go", false, false},
        {"waits for OK, with the name", {"Hi "}, false, true, "Hi Sam", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TypeWriter& writer = Panel(row.messages);
        writer.autoClose = row.autoClose;
        writer.callName = row.callName;
        // Long enough for each row to finish typing and, where asked, to close.
        Advance(4);
        EXPECT_EQ(writer.TextMsg->text, row.text);
        EXPECT_EQ(Shown(&writer.gameObject()), row.panel);
        EXPECT_EQ(Shown(tint), row.panel);
        EXPECT_EQ(Shown(writer.OkBtn), row.ok);
    }
}

}  // namespace
}  // namespace missiontest
