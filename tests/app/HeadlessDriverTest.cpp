/*
 * Plays short scripts on a HeadlessDriver inside the test process and checks the text it prints,
 * its return value and the state of the game it drove. Play parses a script and gives the driver a
 * factory that builds each game with two tiny scenes and a fake "radio" service in place of the
 * real content. ExpectOutcomes builds on Play: it takes script lines paired with their expected
 * failures and works out the FAIL lines, the final count and the return value. The driver is kept
 * after a run, so a test can look into the last game through latest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "app/HeadlessDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/prefs/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// getline drops the line ends and gives no empty entry after a final one, so back() of the result
// is the last printed line, which is normally the count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Failures(const std::string& text) {
    std::vector<std::string> failures;
    for (const std::string& line : Lines(text)) {
        // Counts only lines that start with FAIL; the word further along in an echoed command does
        // not match.
        if (line.rfind("FAIL", 0) == 0) failures.push_back(line);
    }
    return failures;
}

// Returns the object and not the RectTransform, so a caller can chain the component that makes it
// a label or a button.
engine::GameObject& Widget(engine::World& world, const char* name, engine::GameObject& parent) {
    engine::GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>();
    return object;
}

// A menu with one of every kind of widget the driver tells apart, and a second scene to load.
void BuildMenu(engine::World& world) {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Widget(world, "Title", canvas).AddComponent<engine::Text>("COMMANDO");
    engine::GameObject& play = Widget(world, "Play", canvas);
    play.AddComponent<engine::Text>("PLAY");
    // The listener holds a reference to the world, which stays valid because the button lives in
    // that world.
    play.AddComponent<engine::Button>().AddListener([&world] {
        // The log line and the saved count are the two traces the tests use to tell that a press
        // reached the listener.
        engine::Log::Info("menu: play pressed");
        world.prefs().SetInt("plays", world.prefs().GetInt("plays") + 1);
    });
    Widget(world, "Locked", canvas).AddComponent<engine::Button>().interactable = false;
    Widget(world, "Pause", canvas).AddComponent<engine::Button>().AddListener([&world] {
        world.time().timeScale = 0;
    });
    Widget(world, "Quit", canvas).AddComponent<engine::Button>().AddListener([&world] {
        world.application().Quit();
    });
    engine::GameObject& shop = Widget(world, "Shop", canvas);
    Widget(world, "Buy", shop).AddComponent<engine::Button>();
    // Only the parent is switched off. Buy stays active itself but is hidden through Shop, which
    // is the case that the press and hidden checks need.
    shop.SetActive(false);
    // Has neither a Canvas nor a RectTransform, so that the screen listing has something to leave
    // out.
    world.CreateObject("Player");
}

void BuildShop(engine::World& world) {
    world.CreateObject("ShopCanvas").AddComponent<engine::Canvas>();
}

class HeadlessDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        config.dataDir = folder;
    }
    // Ends the driver while log output to stderr is still off and while the members used by its
    // game factory still exist.
    void TearDown() override {
        driver.reset();
        engine::Log::SetStderrEnabled(true);
    }

    // Plays the script on a driver that lives until the next Play, so the last run can be looked at.
    int Play(const std::string& text) {
        script::Script parsed = script::Parse(text);
        EXPECT_TRUE(parsed.errors.empty()) << text;
        // The old driver goes before the output is cleared, so nothing it might print on its way
        // out can end up in the new run's text.
        driver.reset();
        output.str("");
        // The driver calls this for each run a script begins, so every run gets a new game with
        // its own scenes and knobs. Scenes::None keeps the game from adding its own.
        driver = std::make_unique<HeadlessDriver>(config, output, [this](auto store, auto application) {
            auto game = std::make_unique<Game>(std::move(store), std::move(application), RemoteSettings{},
                                               Game::Scenes::None);
            game->world().RegisterScene("Menu", 0, BuildMenu);
            game->world().RegisterScene("Shop", 1, BuildShop);
            game->knobs().Register("radio",
                                   [this](std::string_view knob, std::string_view value) -> std::string {
                                       // A knob handler answers with the reason for a refusal, or
                                       // an empty string when it took the value. A refused knob
                                       // leaves volumes untouched.
                                       if (knob != "volume")
                                           return "radio has no knob '" + std::string(knob) + "'";
                                       volumes.emplace_back(value);
                                       return {};
                                   });
            // Only borrowed: the returned unique_ptr owns the game, so latest must not be used
            // once that run has ended.
            latest = game.get();
            return game;
        });
        if (!scriptFolder.empty()) driver->ReadFilesFrom(scriptFolder);
        return driver->Run(parsed.commands);
    }

    // Plays rows of (line, expected failure or nothing) and checks every FAIL line and the count.
    void ExpectOutcomes(const std::vector<std::pair<std::string, std::string>>& rows) {
        std::string text;
        std::vector<std::string> expected;
        int passed = 0;
        // Row i is line i + 1 of the script. A row with a failure text adds "FAIL line N: ..."; a
        // row without one counts as passed only if it is an expect command. So fresh followed by
        // four refused presses gives "0 passed, 4 failed", and fresh itself is in neither number.
        for (size_t i = 0; i < rows.size(); ++i) {
            text += rows[i].first + "\n";
            if (!rows[i].second.empty()) {
                expected.push_back("FAIL line " + std::to_string(i + 1) + ": " + rows[i].second);
            } else if (rows[i].first.rfind("expect", 0) == 0) {
                ++passed;
            }
        }
        EXPECT_EQ(Play(text), expected.empty() ? 0 : 1);
        EXPECT_EQ(Failures(output.str()), expected);
        EXPECT_EQ(Lines(output.str()).back(),
                  std::to_string(passed) + " passed, " + std::to_string(expected.size()) + " failed");
    }

    const testsupport::TempFolder temp{"driver"};
    // Built from temp, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    const fs::path folder = temp / "data";  // made by the game's first run
    fs::path scriptFolder;                  // where `fresh from` looks; the working folder when empty
    Config config;
    std::ostringstream output;
    std::unique_ptr<HeadlessDriver> driver;
    Game* latest = nullptr;            // the game of the last run started
    // Not cleared by Play, so values from several runs or several Plays in one test add up.
    std::vector<std::string> volumes;  // what the radio was given, in order
};

TEST_F(HeadlessDriverTest, ScreenListsEveryShownUiObjectInHierarchyOrder) {
    EXPECT_EQ(Play("fresh\nscreen\n"), 0);
    // Each command is echoed before it is carried out, which is why fresh still shows "[no run]"
    // and screen already shows the first frame's time. Shop and Buy are absent because they are
    // hidden, Player because it is not part of the UI.
    EXPECT_EQ(output.str(),
              "[no run] fresh\n"
              "[t=0.017] screen\n"
              "  Canvas\n"
              "  Canvas/Title \"COMMANDO\"\n"
              "  Canvas/Play \"PLAY\" [pressable]\n"
              "  Canvas/Locked [not pressable]\n"
              "  Canvas/Pause [pressable]\n"
              "  Canvas/Quit [pressable]\n"
              "0 passed, 0 failed\n");
}

TEST_F(HeadlessDriverTest, PressRunsTheButtonWithoutAdvancingTime) {
    ExpectOutcomes({
        {"fresh", ""},
        {"press Canvas/Play", ""},
        {"expect log play pressed", ""},
        {"expect pref plays 1", ""},
    });
    // Three commands after fresh the clock still stands at the first frame, so neither the press
    // nor the checks ran a frame.
    EXPECT_NE(output.str().find("[t=0.017] expect pref plays 1"), std::string::npos);
}

// Four separate reasons, each with its own message: no such object, an object without a button, a
// button hidden by its parent, and a button that is shown but not interactable.
TEST_F(HeadlessDriverTest, PressRefusesMissingHiddenAndUnpressableButtons) {
    ExpectOutcomes({
        {"fresh", ""},
        {"press Canvas/Start", "no object at Canvas/Start"},
        {"press Canvas/Title", "Canvas/Title has no button"},
        {"press Canvas/Shop/Buy", "the button at Canvas/Shop/Buy is hidden"},
        {"press Canvas/Locked", "the button at Canvas/Locked is not pressable"},
    });
}

TEST_F(HeadlessDriverTest, ExpectationsOfTheWorldCountOnceEach) {
    // Rows build on each other: the clock runs at scale 1 until Pause is pressed, after which the
    // same check fails. Text is compared with its case, so "commando" does not match "COMMANDO".
    ExpectOutcomes({
        {"fresh", ""},
        {"expect scene Menu", ""},
        {"expect scene Shop", "expected scene Shop, got scene Menu"},
        {"expect shown Canvas/Title", ""},
        {"expect hidden Canvas/Shop/Buy", ""},
        {"expect shown Canvas/Shop", "expected Canvas/Shop shown, got Canvas/Shop hidden"},
        {"expect hidden Canvas/Gone", "expected Canvas/Gone hidden, got no object at Canvas/Gone"},
        {"expect text Canvas/Title COMMANDO", ""},
        {"expect text Canvas/Title commando", "expected text \"commando\" at Canvas/Title, got \"COMMANDO\""},
        {"expect text Canvas/Locked x",
         "expected text \"x\" at Canvas/Locked, got no text label at Canvas/Locked"},
        {"expect timescale 1", ""},
        {"press Canvas/Pause", ""},
        {"expect timescale 0", ""},
        {"expect timescale 1", "expected timescale 1, got timescale 0"},
    });
}

TEST_F(HeadlessDriverTest, ExpectPrefReadsTheValueAsItsSavedKind) {
    // The expected value is matched against the saved kind's text form, so 07 does not equal the
    // int 7. The last row comes after quit: saved values can be checked without a running game.
    ExpectOutcomes({
        {"fresh", ""},
        {"pref set n text 7", ""},
        {"expect pref n 7", ""},
        {"pref set m int 7", ""},
        {"expect pref m 07", "expected pref m 07, got int 7"},
        {"expect pref m absent", "expected pref m absent, got int 7"},
        {"expect pref gone 1", "expected pref gone 1, got absent"},
        {"quit", ""},
        {"expect pref n 7", ""},
    });
}

TEST_F(HeadlessDriverTest, ExpectLogMovesPastEachMatch) {
    // A match uses up the log as far as the matching line. The second check therefore finds
    // nothing new from the single press and fails, until another press logs the line again.
    ExpectOutcomes({
        {"fresh", ""},
        {"press Canvas/Play", ""},
        {"expect log play pressed", ""},
        {"expect log play pressed",
         "expected a log line containing \"play pressed\", got none among 0 new log lines"},
        {"press Canvas/Play", ""},
        {"expect log play pressed", ""},
    });
}

TEST_F(HeadlessDriverTest, LoadOpensASceneByNameWithTheNextFrame) {
    // load only asks for the scene. Menu is still current right after it, and Shop takes over
    // during the next frame. An unknown name is refused at once.
    ExpectOutcomes({
        {"fresh", ""},
        {"load Shop", ""},
        {"expect scene Menu", ""},
        {"frames 1", ""},
        {"expect scene Shop", ""},
        {"load Arena", "no scene named Arena"},
    });
}

TEST_F(HeadlessDriverTest, CommandsOnTheGameFailWithoutARun) {
    const char* lines[] = {"quit",
                           "frames 1",
                           "advance 1",
                           "press Canvas/Play",
                           "touch 1 1 began",
                           "axis Joystick Vertical 1",
                           "button Fire down",
                           "key back",
                           "load Menu",
                           "service radio volume 1",
                           "screen",
                           "expect scene Menu",
                           "expect shown Canvas",
                           "expect text Canvas/Title COMMANDO",
                           "expect timescale 1"};
    for (const char* line : lines) {
        // Every line is played alone on a new driver, so no earlier fresh can have begun a run.
        EXPECT_EQ(Play(line), 1) << line;
        EXPECT_EQ(Failures(output.str()),
                  std::vector<std::string>{"FAIL line 1: no run of the game (fresh or start begins one)"})
            << line;
    }
}

TEST_F(HeadlessDriverTest, TheGameQuittingEndsTheRun) {
    EXPECT_EQ(Play("fresh\npress Canvas/Quit\nframes 5\nframes 1\n"), 1);
    EXPECT_NE(output.str().find("the game quit after line 3"), std::string::npos);
    EXPECT_EQ(Failures(output.str()),
              std::vector<std::string>{"FAIL line 4: no run of the game (fresh or start begins one)"});
}

TEST_F(HeadlessDriverTest, FramesAndAdvanceFollowTheFrameRate) {
    EXPECT_EQ(Play("fresh\nfps 10\nadvance 1\nfps 60\nframes 3\n"), 0);
    // fresh plays 1 frame, one second at 10 frames per second plays 10, and then 3 more follow: 14
    // in all. The time is 1/60 + 1 + 3/60, about 1.067 s, since each frame lasts as long as the
    // rate in force when it was played.
    EXPECT_EQ(latest->world().time().frameCount, 1 + 10 + 3);
    EXPECT_NEAR(latest->world().time().unscaledTime, 1.0 / 60 + 1 + 3.0 / 60, 1e-5);
}

TEST_F(HeadlessDriverTest, NetworkAndSeedHoldForEveryRun) {
    config.seed = 7;
    // net is given before any run exists, and start begins a second run, so latest shows that the
    // setting and the seed carry over.
    EXPECT_EQ(Play("net none\nfresh\nstart\n"), 0);
    EXPECT_EQ(latest->application().internetReachability(), engine::NetworkReachability::NotReachable);
    // Equal first draws show that the world's generator starts from the configured seed and that
    // nothing has drawn from it before.
    EXPECT_EQ(latest->world().random().Range(0, 1'000'000), engine::Random(7).Range(0, 1'000'000));
}

TEST_F(HeadlessDriverTest, SayNarratesAndWithEchoOffOnlyNarrationFailuresAndTheCountArePrinted) {
    EXPECT_EQ(
        Play("echo off\nsay Hello, commando # all of it\nfresh\npress Canvas/Nowhere\necho on\nframes 1\n"),
        1);
    EXPECT_EQ(Lines(output.str()), (std::vector<std::string>{"Hello, commando # all of it",
                                                             "FAIL line 4: no object at Canvas/Nowhere",
                                                             "[t=0.017] frames 1", "0 passed, 1 failed"}));
}

// Where a recording of the window starts: its seed, its calendar and a copy of the saved data.
TEST_F(HeadlessDriverTest, FreshFromCopiesSavedDataInAndSeedAndClockHoldForTheNextRuns) {
    // The script names the saved data relative to this folder. The copy sits beside the data
    // folder as data-saved, so fresh can empty the one without touching the other.
    scriptFolder = folder.parent_path();
    const fs::path saved = folder.string() + "-saved";
    prefs::SqliteStore::Open(saved)->SetInt("coins", 42);
    EXPECT_EQ(Play("seed 9\nclock 1000000000\nfresh from " + saved.filename().string() + "\n"), 0)
        << output.str();
    EXPECT_EQ(latest->store().GetInt("coins"), 42);
    EXPECT_EQ(latest->world().random().Range(0, 1'000'000), engine::Random(9).Range(0, 1'000'000));
    EXPECT_EQ(latest->push().clockStart().time_since_epoch().count(), 1000000000);
    // A missing source is an ordinary script failure with return value 1, not a refused start.
    EXPECT_EQ(Play("fresh from no-such-folder\n"), 1);
    EXPECT_NE(output.str().find("FAIL line 1: saved data"), std::string::npos) << output.str();
    fs::remove_all(saved);
}

TEST_F(HeadlessDriverTest, FreshEmptiesAFolderOfTheGameOnly) {
    // The folder is made by hand and holds a foreign file, so nothing marks it as the game's and
    // fresh must leave it alone.
    fs::create_directories(folder);
    std::ofstream(folder / "precious.txt") << "not the game's";
    EXPECT_EQ(Play("fresh\n"), 1);
    EXPECT_NE(output.str().find("FAIL line 1: refusing to empty"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "precious.txt"));

    // Once empty, the same folder is accepted. From then on it belongs to the game, and a further
    // fresh removes whatever lies in it, stale.txt included.
    fs::remove(folder / "precious.txt");
    EXPECT_EQ(Play("fresh\n"), 0);
    std::ofstream(folder / "stale.txt") << "left from an old run";
    EXPECT_EQ(Play("fresh\n"), 0);
    EXPECT_FALSE(fs::exists(folder / "stale.txt"));
}

TEST_F(HeadlessDriverTest, ServiceKnobsReachTheRegisteredService) {
    ExpectOutcomes({
        {"fresh", ""},
        {"service radio volume 3", ""},
        {"service radio bass 1", "radio has no knob 'bass'"},
        {"service tv volume 1", "no simulated service named 'tv'"},
    });
    // Only the accepted value arrived; the refused bass knob and the unknown tv service left
    // nothing.
    EXPECT_EQ(volumes, std::vector<std::string>{"3"});
}

TEST_F(HeadlessDriverTest, ConfiguredKnobsGoToEveryRunAndARefusalStopsTheScript) {
    config.knobs = {{"radio", "volume", "5", "test.toml:3"}};
    EXPECT_EQ(Play("fresh\nstart\n"), 0);
    // One value for each run, from fresh and from start, because every run has a new game that has
    // to be given its knobs again.
    EXPECT_EQ(volumes, (std::vector<std::string>{"5", "5"}));

    config.knobs.push_back({"radio", "bass", "1", "test.toml:4"});
    // A refused configured knob returns 2 and not 1. The script stops there, so the last line is
    // the refusal, led by the place where the knob was set, and no count follows it.
    EXPECT_EQ(Play("fresh\nframes 1\n"), 2);
    EXPECT_EQ(Lines(output.str()).back(), "test.toml:4: services.radio.bass: radio has no knob 'bass'");
}

}  // namespace
