/*
 * Opens the game's scenes under a scripted application, lets them settle, and checks the
 * rectangles and text widths they end up with. LayoutFixture owns the Game and a font measure that
 * lasts for a whole suite, and its lookups turn an object path into a canvas rectangle or into the
 * area a label's text takes. PageLayoutTest compares two named pieces of a scene, one Rule to a
 * test, while LabelFitTest walks an object tree and holds each label against its own box. Where
 * the font is not found, the tests are skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TextMeasure.h"
#include "app/Game.h"
#include "platform/desktop/FontFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

// The pages as the window lays them out at the canvas's own size, measured
// in the window's font: labels fit the rectangles they are set in, and the
// pieces a player reads or presses neither spill out of their boards nor sit
// on one another.
namespace {

using engine::Rect;

// The relation a Rule demands of its two pieces. Inside and Apart compare plain rectangles, Clear
// swaps b's rectangle for its text, and Under looks at tree order and ignores position.
enum class Kind {
    Inside,  // a's rectangle lies within b's
    Apart,   // a's and b's rectangles do not meet
    Clear,   // picture a does not meet the text that label b draws
    Under,   // a is drawn before b on the same canvas, so b's dimmer covers it
};

// One expectation about two objects of one scene. Both a and b are full paths from a root object,
// and a misspelt or renamed path fails the test instead of passing unnoticed.
struct Rule {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* scene;
    Kind kind;
    const char* a;
    const char* b;
};

// A Rect's x and y are its centre, so each edge lies half a size away. The size's sign is dropped:
// x 100 with width -40 gives a left edge of 80, the same as width 40, and left never passes right.
float Left(const Rect& r) {
    return r.x - std::fabs(r.width) / 2;
}
float Right(const Rect& r) {
    return r.x + std::fabs(r.width) / 2;
}
// y grows upwards, so the bottom edge is the smaller number and the top edge the larger.
float Bottom(const Rect& r) {
    return r.y - std::fabs(r.height) / 2;
}
float Top(const Rect& r) {
    return r.y + std::fabs(r.height) / 2;
}

// Shared edges count as within, so a piece may sit flush against its board's border.
bool Within(const Rect& a, const Rect& b) {
    return Left(a) >= Left(b) && Right(a) <= Right(b) && Bottom(a) >= Bottom(b) && Top(a) <= Top(b);
}
// The comparisons are strict, so pieces that only touch do not meet: one spanning 0 to 10 and
// another spanning 10 to 20 pass an Apart rule. Both axes must overlap for the answer to be true.
bool Meet(const Rect& a, const Rect& b) {
    return Left(a) < Right(b) && Left(b) < Right(a) && Bottom(a) < Top(b) && Bottom(b) < Top(a);
}

// Splits at newlines only. An empty text gives no lines, a blank line in the middle is kept as an
// empty string, and a newline at the very end adds nothing: "A\n" is one line, "A\n\nB" is three.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Gives each test a fresh Game over an in-memory store, so nothing one test opens or saves reaches
// the next. Only the font measure is shared between tests.
class LayoutFixture : public ::testing::Test {
protected:
    // Runs once for each suite, so the font is looked up and opened once and not for every row of
    // the tables. If no font is found measure_ stays null, which SetUp turns into a skip.
    static void SetUpTestSuite() {
        std::string problem;
        const std::filesystem::path font = desktop::FindFontFile({}, problem);
        if (!font.empty()) measure_ = std::make_unique<TextMeasure>(font);
    }
    static void TearDownTestSuite() { measure_.reset(); }

    void SetUp() override {
        // The skip returns from SetUp at once and the test body is not run, so game_ is still null
        // then. TearDown runs all the same and must not touch it.
        if (!measure_ || !measure_->ready()) GTEST_SKIP() << "the window's font is not installed";
        engine::Log::SetStderrEnabled(false);
        auto store = std::make_unique<prefs::MemoryStore>();
        // The level has to be saved before the store is moved into the Game, because the pointer
        // is empty afterwards. Scenes that depend on a chosen mission then find level 1.
        progress::Set(*store, progress::SelectedLevel, 1);
        game_ = std::make_unique<Game>(std::move(store), std::make_unique<engine::ScriptedApplication>());
        game_->Frame(1.0f / 60);
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // Opened and at rest: the pages' panels have grown and risen into place.
    void Open(const std::string& scene) {
        // The 150 frames of 1/60 second come to 2.5 seconds of game time. Measuring sooner could
        // catch a panel part way through its opening, with its pieces smaller or lower than where
        // they come to rest.
        game_->world().LoadScene(scene);
        for (int i = 0; i < 150; ++i)
            game_->Frame(1.0f / 60);
    }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = game_->world().Find(path);
        // Throwing ends the test with the path in its message; callers can therefore use the
        // reference without a check of their own.
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    Rect RectOf(const std::string& path) {
        const auto* rect = Object(path).GetComponent<engine::RectTransform>();
        if (!rect) throw std::runtime_error(path + " has no rectangle");
        return rect->CanvasRect();
    }
    // Where a label's text lands: its lines as the window sets them, aligned in its rectangle.
    Rect TextOf(const std::string& path) {
        // The object must carry a Text as well as a rectangle, so b in a Clear rule has to name a
        // label and not its parent.
        const engine::Text& label = *Object(path).GetComponent<engine::Text>();
        const Rect box = RectOf(path);
        int width = 0;
        const std::vector<std::string> lines = Lines(label.text);
        // The block is as wide as its widest line. Lines are taken from the label's own newlines,
        // and no wrapping is applied.
        for (const std::string& line : lines)
            width = std::max(width, measure_->Width(line, label.fontSize));
        const float w = static_cast<float>(width);
        float x = box.x;
        // The result is a centred Rect again, so an aligned text starts from the box's edge and
        // moves back by half its width. In a box centred on 100 and 80 wide, a text 50 wide gets x
        // 85 on the left and 115 on the right. Other alignments keep the box's centre.
        if (label.alignment == engine::Text::Align::Left) x = Left(box) + w / 2;
        if (label.alignment == engine::Text::Align::Right) x = Right(box) - w / 2;
        // The text keeps the box's vertical centre and takes one line height for each line, so it
        // can come out taller than the box.
        return {x, box.y, w, static_cast<float>(measure_->LineHeight(label.fontSize) * lines.size())};
    }

    static std::unique_ptr<TextMeasure> measure_;
    // Declared before game_ and so destroyed after it, which keeps the sink alive while the Game
    // shuts down.
    engine::CapturingSink log_;
    std::unique_ptr<Game> game_;
};

// The one measure behind both suites that derive from the fixture. Each suite fills it in
// SetUpTestSuite and empties it in TearDownTestSuite.
std::unique_ptr<TextMeasure> LayoutFixture::measure_;

class PageLayoutTest : public LayoutFixture, public ::testing::WithParamInterface<Rule> {};

// Opens the rule's scene and applies the one check its kind asks for. A failure names both pieces,
// so the message alone tells which pair to look at.
TEST_P(PageLayoutTest, PiecesStayOnTheirBoardsAndOffEachOther) {
    const Rule& rule = GetParam();
    Open(rule.scene);
    switch (rule.kind) {
        case Kind::Inside:
            EXPECT_TRUE(Within(RectOf(rule.a), RectOf(rule.b))) << rule.a << " spills out of " << rule.b;
            break;
        case Kind::Apart:
            EXPECT_FALSE(Meet(RectOf(rule.a), RectOf(rule.b))) << rule.a << " sits on " << rule.b;
            break;
        case Kind::Under: {
            std::vector<const engine::GameObject*> order;
            // Lists a parent before its children and siblings in their stored order, which is the
            // order the canvas draws them. A lambda cannot call itself by name, so it is handed
            // itself as the second argument.
            const auto walk = [&order](const engine::GameObject& o, const auto& self) -> void {
                order.push_back(&o);
                for (const engine::GameObject* child : o.children())
                    self(*child, self);
            };
            engine::GameObject& a = Object(rule.a);
            engine::GameObject& b = Object(rule.b);
            walk(*a.root(), walk);
            // Comparing the two iterators compares places in the drawing order: the earlier one is
            // painted first and lies underneath.
            EXPECT_LT(std::find(order.begin(), order.end(), &a), std::find(order.begin(), order.end(), &b))
                << rule.a << " is drawn over " << rule.b;
            break;
        }
        case Kind::Clear:
            EXPECT_FALSE(Meet(RectOf(rule.a), TextOf(rule.b)))
                << "the text of " << rule.b << " is over " << rule.a;
            break;
    }
}

// To cover another pair, add a Rule here. The name generator at the end uses the rule's own name
// in place of an index, so reordering the table does not rename tests.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageLayoutTest,
    ::testing::Values(
        Rule{"MenuStoreCloseOffNoAds", "Menu", Kind::Apart, "Canvas/StorePanel/StoreBoard/Close",
             "Canvas/StorePanel/StoreBoard/NoAds"},
        Rule{"MenuStoreCloseOnBoard", "Menu", Kind::Inside, "Canvas/StorePanel/StoreBoard/Close",
             "Canvas/StorePanel/StoreBoard"},
        Rule{"MenuStoreNoAdsOffPacks", "Menu", Kind::Apart, "Canvas/StorePanel/StoreBoard/NoAds",
             "Canvas/StorePanel/StoreBoard/Pack3"},
        Rule{"MenuStoreBalanceOffTitle", "Menu", Kind::Apart, "Canvas/StorePanel/StoreBoard/Balance",
             "Canvas/StorePanel/StoreBoard/Title"},
        Rule{"MenuStoreBalanceOffPacks", "Menu", Kind::Apart, "Canvas/StorePanel/StoreBoard/Balance",
             "Canvas/StorePanel/StoreBoard/Pack5"},
        Rule{"MenuStoreGainBetweenPacksAndNoAds", "Menu", Kind::Apart, "Canvas/StorePanel/StoreBoard/Gain",
             "Canvas/StorePanel/StoreBoard/NoAds"},
        Rule{"MenuStoreGainOffPacks", "Menu", Kind::Apart, "Canvas/StorePanel/StoreBoard/Gain",
             "Canvas/StorePanel/StoreBoard/Pack3"},
        Rule{"ArmouryStoreCloseOffNoAds", "WeaponSelection", Kind::Apart, "Canvas/StorePanel/Board/Close",
             "Canvas/StorePanel/Board/NoAds"},
        Rule{"ArmouryStoreCloseOnBoard", "WeaponSelection", Kind::Inside, "Canvas/StorePanel/Board/Close",
             "Canvas/StorePanel/Board"},
        Rule{"MenuCoinsOffPlay", "Menu", Kind::Apart, "Canvas/Coins", "Canvas/Play"},
        Rule{"MenuCoinsOffTitle", "Menu", Kind::Apart, "Canvas/Coins", "Canvas/Title"},
        Rule{"MenuCoinsOffSocialBar", "Menu", Kind::Apart, "Canvas/Coins", "Canvas/SocialBtns"},
        Rule{"MenuCoinsGainOffPlay", "Menu", Kind::Apart, "Canvas/CoinsGain", "Canvas/Play"},
        Rule{"MenuCoinsGainOffCoins", "Menu", Kind::Apart, "Canvas/CoinsGain", "Canvas/Coins"},
        Rule{"SettingsShareOnBoard", "Menu", Kind::Inside, "Canvas/SettingsPannel/SettingsBoard/FBShare",
             "Canvas/SettingsPannel/SettingsBoard"},
        Rule{"SettingsFollowOnBoard", "Menu", Kind::Inside, "Canvas/SettingsPannel/SettingsBoard/FBLike",
             "Canvas/SettingsPannel/SettingsBoard"},
        Rule{"SettingsShareOffInstagram", "Menu", Kind::Apart, "Canvas/SettingsPannel/SettingsBoard/FBShare",
             "Canvas/SettingsPannel/SettingsBoard/InstagramFollow"},
        Rule{"SettingsFollowOffInvertLook", "Menu", Kind::Apart,
             "Canvas/SettingsPannel/SettingsBoard/TwitterFollow",
             "Canvas/SettingsPannel/SettingsBoard/InvertLook"},
        Rule{"SettingsFollowOffGraphics", "Menu", Kind::Apart,
             "Canvas/SettingsPannel/SettingsBoard/TwitterFollow",
             "Canvas/SettingsPannel/SettingsBoard/Graphics"},
        Rule{"SettingsSoundOffMusic", "Menu", Kind::Apart, "Canvas/SettingsPannel/SettingsBoard/SoundOn",
             "Canvas/SettingsPannel/SettingsBoard/MusicVolume"},
        Rule{"SettingsMusicOffEffects", "Menu", Kind::Apart,
             "Canvas/SettingsPannel/SettingsBoard/MusicVolume",
             "Canvas/SettingsPannel/SettingsBoard/EffectsVolume"},
        Rule{"SettingsEffectsOffLookSpeed", "Menu", Kind::Apart,
             "Canvas/SettingsPannel/SettingsBoard/EffectsVolume",
             "Canvas/SettingsPannel/SettingsBoard/LookSpeed"},
        Rule{"SettingsFollowOffClose", "Menu", Kind::Apart,
             "Canvas/SettingsPannel/SettingsBoard/YoutubeSubscribe",
             "Canvas/SettingsPannel/SettingsBoard/Close"},
        Rule{"ArmouryPriceOffCoin", "WeaponSelection", Kind::Clear, "Canvas/Lock/Coin", "Canvas/Lock/Price"},
        Rule{"ArmouryPriceOffPadlock", "WeaponSelection", Kind::Clear, "Canvas/Lock/Padlock",
             "Canvas/Lock/Price"},
        Rule{"ArmouryLockOffBuy", "WeaponSelection", Kind::Apart, "Canvas/Lock", "Canvas/Buy"},
        Rule{"ArmouryOwnedOffBuy", "WeaponSelection", Kind::Apart, "Canvas/Owned", "Canvas/Buy"},
        Rule{"ArmouryOwnedOffStats", "WeaponSelection", Kind::Apart, "Canvas/Owned", "Canvas/PrimarySpec1"},
        Rule{"HandGunPriceOffCoin", "WeaponSelection", Kind::Clear,
             "Canvas/HandGunPanel/Board/HandGun3/Buy/Coin", "Canvas/HandGunPanel/Board/HandGun3/Buy/Text"},
        Rule{"MissionLockNoteOnDetail", "LevelSelection", Kind::Inside, "Canvas/Detail/Locked",
             "Canvas/Detail"},
        Rule{"MissionLockNoteOffBriefing", "LevelSelection", Kind::Apart, "Canvas/Detail/Locked",
             "Canvas/Detail/Briefing"},
        Rule{"LikeUsUnderSettings", "Menu", Kind::Under, "Canvas/SocialBtns", "Canvas/SettingsPannel"},
        Rule{"CoinsUnderSettings", "Menu", Kind::Under, "Canvas/Coins", "Canvas/SettingsPannel"},
        Rule{"GiftOverItsBackdrop", "Boot", Kind::Under, "WelcomeGiftPage/Backdrop", "WelcomeGiftPage/Dim"},
        Rule{"GrenadeWatchOnPanel", "Theme1", Kind::Inside, "CanvasMain/GrenadeOffer/Watch",
             "CanvasMain/GrenadeOffer"},
        Rule{"GrenadeCloseOnPanel", "Theme1", Kind::Inside, "CanvasMain/GrenadeOffer/Close",
             "CanvasMain/GrenadeOffer"},
        Rule{"GrenadeWatchOffClose", "Theme1", Kind::Apart, "CanvasMain/GrenadeOffer/Watch",
             "CanvasMain/GrenadeOffer/Close"},
        Rule{"GrenadeWatchOffMessage", "Theme1", Kind::Clear, "CanvasMain/GrenadeOffer/Watch",
             "CanvasMain/GrenadeOffer/Message"},
        Rule{"ResultsMoreGamesOffNext", "LevelComplete", Kind::Apart, "Canvas/Buttons/MoreGames",
             "Canvas/Buttons/Next"},
        Rule{"ResultsMoreGamesOnScreen", "LevelComplete", Kind::Inside, "Canvas/Buttons/MoreGames", "Canvas"},
        Rule{"RetryMoreGamesOffRetry", "LevelFailed", Kind::Apart, "Canvas/Buttons/MoreGames",
             "Canvas/Buttons/Retry"},
        Rule{"MissionFrameOffNeighbour", "LevelSelection", Kind::Apart, "Canvas/Missions/Mission1/Selected",
             "Canvas/Missions/Mission2"}),
    [](const ::testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

// One subtree to check. The name is separate from the scene because several pages live in the same
// Boot scene and still need distinct test names.
struct Page {
    const char* name;
    const char* scene;
    const char* root;  // every label under it, shown or not, is checked
};

// Checks labels against their own boxes, where PageLayoutTest checks pieces against each other.
// Labels are found by walking the tree, so one added under a listed root is covered without a new
// row.
class LabelFitTest : public LayoutFixture, public ::testing::WithParamInterface<Page> {
protected:
    // Lines the window breaks `text` into at `width`, as SDL_ttf wraps: at spaces, and inside a
    // word only when the word alone is wider than the line.
    int WrappedLines(const std::string& text, int fontSize, float width, std::string& tooWide) {
        int count = 0;
        for (const std::string& line : Lines(text)) {
            // Reading with >> treats a run of spaces as a single one. A blank line has no words
            // but has already been counted, since it still takes up height.
            std::istringstream words(line);
            std::string current;
            ++count;
            for (std::string word; words >> word;) {
                // A word too wide for the line is reported through tooWide and fails the test, so
                // the count need not allow for breaks inside it. If there are several, the last
                // one is kept.
                if (measure_->Width(word, fontSize) > width) tooWide = word;
                const std::string joined = current.empty() ? word : current + " " + word;
                // A word moves down only when something already stands on the line, so the first
                // word never adds an empty line. With width 100, words 40, 40 and 50 wide and
                // spaces of 5, the first two make 85 and stay; the third would make 140, so the
                // count becomes 2 and the line restarts with it.
                if (!current.empty() && measure_->Width(joined, fontSize) > width) {
                    ++count;
                    current = word;
                } else {
                    current = joined;
                }
            }
        }
        return count;
    }
    // Checks this object's label, if it has one with text, then goes on to its children. Nothing
    // here asks whether an object is active, so hidden panels are checked too.
    void Check(engine::GameObject& object) {
        if (const auto* label = object.GetComponent<engine::Text>(); label && !label->text.empty()) {
            // At its resting size: the window wraps a growing label as it will stand.
            const engine::Vec2 box = object.GetComponent<engine::RectTransform>()->size;
            std::string tooWide;
            const int lines = WrappedLines(label->text, label->fontSize, std::fabs(box.x), tooWide);
            const std::string path = object.Path();
            EXPECT_EQ(tooWide, "") << path << ": \"" << tooWide << "\" is wider than its label";
            // A button's caption is one line; a second one would break the caption in two.
            const engine::GameObject* parent = object.parent();
            // Only a child named "Text" directly under a Button counts as its caption. Its line
            // count must equal the number of lines written in the text, so a caption with a
            // newline of its own is still allowed.
            if (object.name == "Text" && parent && parent->GetComponent<engine::Button>()) {
                EXPECT_EQ(lines, static_cast<int>(Lines(label->text).size()))
                    << path << ": \"" << label->text << "\" wraps on its button";
            }
            // Allows 4 units over the box's height. Three lines of 20 need 60, which passes in a
            // box 56 high and fails in one 55 high.
            EXPECT_LE(lines * measure_->LineHeight(label->fontSize), std::fabs(box.y) + 4)
                << path << ": \"" << label->text << "\" takes " << lines << " lines";
        }
        for (engine::GameObject* child : object.children())
            Check(*child);
    }
};

TEST_P(LabelFitTest, EveryLabelFitsItsRectangle) {
    Open(GetParam().scene);
    Check(Object(GetParam().root));
}

// The last field picks the subtree, so a pop-up kept in Boot is checked without the other pop-ups
// beside it. A new page needs a row of its own here.
INSTANTIATE_TEST_SUITE_P(
    Pages, LabelFitTest,
    ::testing::Values(
        Page{"Menu", "Menu", "Canvas"}, Page{"Armoury", "WeaponSelection", "Canvas"},
        Page{"Missions", "LevelSelection", "Canvas"}, Page{"MissionComplete", "LevelComplete", "Canvas"},
        Page{"MissionFailed", "LevelFailed", "Canvas"}, Page{"WelcomeGift", "Boot", "WelcomeGiftPage"},
        Page{"CoinsAdded", "Boot", "CoinsAddedPopUp"}, Page{"MissionsOffer", "Boot", "LevelsInAppPage"},
        Page{"ArmouryOffer", "Boot", "UpgradesInAppPage"}, Page{"Rate", "Boot", "RatePage"},
        Page{"Share", "Boot", "SharePage"}, Page{"MoreGames", "Boot", "LCMoreGames"},
        Page{"GrenadeOffer", "Theme3", "CanvasMain/GrenadeOffer"}),
    [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

}  // namespace
