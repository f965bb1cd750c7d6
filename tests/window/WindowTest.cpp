// The game in a real window under Xvfb: scripts played in it, real pointer
// and key events injected by xdotool, its sound written by SDL's disk audio
// driver. CTest runs this under xvfb-run; SDL_VIDEODRIVER=x11 keeps SDL from
// drawing off screen where the display is missing.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShellRun.h"
#include "TempFolder.h"
#include "app/Game.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/UiDrawList.h"
#include "platform/desktop/UiLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/Player.h"
#include "platform/prefs/SqliteStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;  // variables to set; an empty value removes one

const fs::path kSource = fs::path(COMMANDO_TEST_DIR).parent_path();
const std::string kConfig = (kSource / "assets" / "commando.toml").string();

std::vector<std::string> Environment(const Env& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!changes.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) env.push_back(name + "=" + value);
    }
    return env;
}

// Starts a program with its output into `output`; returns its process id.
pid_t Spawn(const std::vector<std::string>& args, const Env& env, const fs::path& output,
            const fs::path& workingFolder = fs::current_path()) {
    std::vector<std::string> environment = Environment(env);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int status;
    std::string output;
};

// The game with these arguments, run to its end.
Outcome Game(std::vector<std::string> args, const Env& env, const fs::path& folder,
             const fs::path& workingFolder = fs::current_path()) {
    args.insert(args.begin(), COMMANDO_BINARY);
    const fs::path output = folder / "output.txt";
    const int status = Wait(Spawn(args, env, output, workingFolder));
    return {status, Read(output)};
}

const Env kWindow = {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};

// What a command printed.
std::string Shell(const std::string& command) {
    return testsupport::RunShell(command).output;
}

// The game's window as xdotool names it; empty when it finds none.
std::string GameXWindow() {
    const std::string id = Shell("xdotool search --onlyvisible --name '^commando$' | head -1");
    return id.substr(0, id.find('\n'));
}

// Where a button sits in the window, read off the game's own scene once its
// popups have grown in: pixels from the window's top-left corner, for a
// window of the canvas's size.
struct Pixel {
    int x, y;
};
Pixel PixelOf(const engine::GameObject& widget) {
    const auto* rect = widget.GetComponent<engine::RectTransform>();
    if (!rect) {
        ADD_FAILURE() << widget.Path() << " is no widget";
        return {0, 0};
    }
    const engine::Rect r = rect->CanvasRect();
    return {static_cast<int>(r.x + engine::kCanvasWidth / 2),
            static_cast<int>(engine::kCanvasHeight / 2 - r.y)};
}
Pixel PixelOf(const std::string& scene, const std::string& path) {
    engine::Log::SetStderrEnabled(false);
    ::Game game(std::make_unique<prefs::MemoryStore>(), std::make_unique<engine::ScriptedApplication>());
    game.Start();
    game.Frame(1.0f / 60);
    if (scene != "Boot") game.world().LoadScene(scene);
    for (int i = 0; i < 180; ++i)
        game.Frame(1.0f / 60);
    const engine::GameObject* object = game.world().Find(path);
    if (!object) ADD_FAILURE() << "no widget at " << path << " in " << scene;
    return object ? PixelOf(*object) : Pixel{0, 0};
}

// A screenshot's pixels, and whether they show something rather than one flat colour.
engine::Texture Picture(const fs::path& file) {
    std::string problem;
    std::optional<engine::Texture> picture = desktop::ReadPng(file, problem);
    EXPECT_TRUE(picture) << problem;
    return picture.value_or(engine::Texture{});
}

double ShareOfDifferentPixels(const engine::Texture& a, const engine::Texture& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1;
    size_t different = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int d = std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                std::abs(a.pixels[i + 2] - b.pixels[i + 2]);
        if (d > 24) ++different;
    }
    return static_cast<double>(different) / static_cast<double>(a.pixels.size() / 4);
}

size_t DistinctColours(const engine::Texture& picture) {
    std::vector<bool> seen(1 << 15);
    size_t count = 0;
    for (size_t i = 0; i + 2 < picture.pixels.size(); i += 4) {
        const size_t key =
            (picture.pixels[i] >> 3) << 10 | (picture.pixels[i + 1] >> 3) << 5 | picture.pixels[i + 2] >> 3;
        if (!seen[key]) {
            seen[key] = true;
            ++count;
        }
    }
    return count;
}

// Of a picture's pixels, the share clearly brighter than its top-left corner's (the backdrop there).
double ShareBrighterThanTheCorner(const engine::Texture& picture) {
    const auto light = [&](size_t i) {
        return (picture.pixels[i] * 3 + picture.pixels[i + 1] * 6 + picture.pixels[i + 2]) / 10;
    };
    const int backdrop = light(0);
    size_t count = 0;
    for (size_t i = 0; i + 2 < picture.pixels.size(); i += 4)
        count += light(i) > backdrop + 48 ? 1 : 0;
    return static_cast<double>(count) / static_cast<double>(picture.pixels.size() / 4);
}

void ExpectScreens(const std::vector<fs::path>& files, int width = 1280, int height = 720) {
    std::vector<engine::Texture> pictures;
    for (const fs::path& file : files) {
        pictures.push_back(Picture(file));
        EXPECT_EQ(pictures.back().width, width) << file;
        EXPECT_EQ(pictures.back().height, height) << file;
        EXPECT_GT(DistinctColours(pictures.back()), 50u) << file << " is blank";
    }
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_GT(ShareOfDifferentPixels(pictures[i - 1], pictures[i]), 0.05)
            << files[i - 1] << " and " << files[i];
}

TEST(WindowTest, AScriptPlaysInTheWindowAsItDoesHeadless) {
    const testsupport::TempFolder folder("window");
    fs::create_directories(folder.path() / "docs" / "screenshots");
    const std::string script = (kSource / "tests" / "window" / "screenshots.play").string();
    const std::string data = (folder.path() / "data").string();
    Outcome window = Game({"--config", kConfig, "--data", data, "--script", script}, kWindow, folder.path(),
                          folder.path());
    ASSERT_EQ(window.status, 0) << window.output;

    // Headless, the same script plays the same run, except that a screenshot needs the window.
    Outcome headless = Game({"--headless", "--config", kConfig, "--data", data, "--script", script}, {},
                            folder.path(), folder.path());
    std::istringstream windowLines(window.output), headlessLines(headless.output);
    int screenshotsRefused = 0;
    for (std::string w, h; std::getline(headlessLines, h);) {
        if (h.find("FAIL") != std::string::npos &&
            h.find("screenshot needs the window") != std::string::npos) {
            ++screenshotsRefused;
            continue;
        }
        if (h.ends_with("passed, 5 failed")) continue;
        ASSERT_TRUE(std::getline(windowLines, w));
        EXPECT_EQ(w, h);
    }
    EXPECT_EQ(screenshotsRefused, 5);

    const fs::path shots = folder.path() / "docs" / "screenshots";
    ExpectScreens({shots / "welcome-gift.png", shots / "menu.png", shots / "weapon-shop.png",
                   shots / "mission-selection.png", shots / "level-complete.png"});
}

TEST(WindowTest, EachThemeDrawsItsBaseIn3DUnderTheHud) {
    const testsupport::TempFolder folder("window");
    fs::create_directories(folder.path() / "docs" / "screenshots");
    const std::string script = (kSource / "tests" / "window" / "themes.play").string();
    Outcome run = Game({"--config", kConfig, "--data", (folder.path() / "data").string(), "--script", script},
                       kWindow, folder.path(), folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    const fs::path folderOfShots = folder.path() / "docs" / "screenshots";
    const std::vector<fs::path> shots = {folderOfShots / "mission-desert.png",
                                         folderOfShots / "mission-frozen.png",
                                         folderOfShots / "mission-hive.png"};
    ExpectScreens(shots);
    // The sky above the walls is each theme's own: the top of the screen's middle, between the HUD's corners.
    auto colour = [](const engine::Texture& picture, Pixel at) {
        const size_t i = (static_cast<size_t>(picture.width) * at.y + at.x) * 4;
        return std::array<int, 3>{picture.pixels.at(i), picture.pixels.at(i + 1), picture.pixels.at(i + 2)};
    };
    std::vector<std::array<int, 3>> skies;
    for (const fs::path& shot : shots)
        skies.push_back(colour(Picture(shot), {400, 100}));
    EXPECT_NE(skies[0], skies[1]);
    EXPECT_NE(skies[1], skies[2]);
    EXPECT_NE(skies[0], skies[2]);
    for (const fs::path& shot : shots) {
        const engine::Texture picture = Picture(shot);
        // The skyline: going down the middle of the view from the sky, the first
        // row whose colour differs from the one seven rows below it (over a few
        // columns together, and wider apart than a star), above the eye's level.
        auto row = [&](int y) {
            std::array<int, 3> sum{};
            for (int x = 380; x < 420; ++x) {
                const std::array<int, 3> c = colour(picture, {x, y});
                for (size_t k = 0; k < 3; ++k)
                    sum[k] += c[k] / 40;
            }
            return sum;
        };
        auto difference = [](std::array<int, 3> a, std::array<int, 3> b) {
            return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        };
        int skyline = 120;
        while (skyline < 360 && difference(row(skyline), row(skyline + 7)) <= 30)
            ++skyline;
        EXPECT_LT(skyline, 360) << shot << ": the sky and the base do not differ above the eye's level";
        // A textured, lit ground, not a flat fill (one or two colours, shaded by the fog; the soft
        // snow shows the fewest, about fourteen):
        // the floor between the HUD's controls.
        std::vector<bool> seen(1 << 15);
        size_t colours = 0;
        for (int y = 400; y < 470; ++y) {
            for (int x = 300; x < 900; ++x) {
                const std::array<int, 3> c = colour(picture, {x, y});
                const size_t key = static_cast<size_t>(c[0] >> 3 << 10 | c[1] >> 3 << 5 | c[2] >> 3);
                if (!seen[key]) ++colours;
                seen[key] = true;
            }
        }
        EXPECT_GT(colours, 8u) << shot;
    }
    // In the HUD's corner the minimap looks down on the base: its ground, not
    // the sky the main view shows behind the map's frame. (The desert's sand
    // from above is the colour of its sky, so the frozen base and the hive tell.)
    for (size_t theme : {1u, 2u}) {
        const engine::Texture picture = Picture(shots[theme]);
        const std::array<int, 3> map = colour(picture, {95, 135}), sky = colour(picture, {95, 5});
        EXPECT_GT(std::abs(map[0] - sky[0]) + std::abs(map[1] - sky[1]) + std::abs(map[2] - sky[2]), 60)
            << shots[theme];
        // The map is round: in the corner of its square, outside the frame's
        // circle, the main view shows as it does just beside the square.
        const std::array<int, 3> corner = colour(picture, {14, 54}), beside = colour(picture, {5, 54});
        EXPECT_LT(std::abs(corner[0] - beside[0]) + std::abs(corner[1] - beside[1]) +
                      std::abs(corner[2] - beside[2]),
                  30)
            << shots[theme];
    }
}

// The weapon screen's middle shows the weapon on display as a model of its
// own, on every tab: each primary and melee weapon on the turntable, and each
// hand gun on its card of the hand-gun panel.
TEST(WindowTest, EveryWeaponStandsOnTheArmourysTurntableAsAModelOfItsOwn) {
    const testsupport::TempFolder folder("window");
    const std::string script = (kSource / "tests" / "window" / "armoury.play").string();
    Outcome run = Game({"--config", kConfig, "--data", (folder.path() / "data").string(), "--script", script},
                       kWindow, folder.path(), folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    // A part of a screenshot: its pixels from the top-left corner `from`, `size` wide and high.
    const auto crop = [](const engine::Texture& picture, Pixel from, Pixel size) {
        engine::Texture part(size.x, size.y,
                             std::vector<unsigned char>(static_cast<size_t>(size.x * size.y) * 4));
        for (int y = 0; y < size.y; ++y)
            std::copy_n(&picture.pixels.at((static_cast<size_t>(from.y + y) * picture.width + from.x) * 4),
                        size.x * 4, &part.pixels[static_cast<size_t>(y * size.x) * 4]);
        return part;
    };
    std::vector<std::pair<std::string, engine::Texture>> shown;
    const Pixel showcase = PixelOf("WeaponSelection", "Canvas/Showcase"), wide{300, 170};
    for (const char* shot : {"primary-1", "primary-2", "primary-3", "primary-4", "primary-5", "primary-6",
                             "melee-1", "melee-2", "melee-3"})
        shown.emplace_back(shot, crop(Picture(folder.path() / (std::string(shot) + ".png")),
                                      {showcase.x - wide.x / 2, showcase.y - wide.y / 2}, wide));
    const engine::Texture panel = Picture(folder.path() / "handguns.png");
    for (int card = 1; card <= 3; ++card) {
        const Pixel at = PixelOf("WeaponSelection",
                                 "Canvas/HandGunPanel/Board/HandGun" + std::to_string(card) + "/Model"),
                    small{240, 90};
        shown.emplace_back("hand gun " + std::to_string(card),
                           crop(panel, {at.x - small.x / 2, at.y - small.y / 2}, small));
    }
    for (size_t a = 0; a < shown.size(); ++a) {
        // A lit model, not the screen's flat backdrop, and one that stands out of
        // the dark backdrop, a black gun too.
        EXPECT_GT(DistinctColours(shown[a].second), 12u) << shown[a].first << " shows no model";
        EXPECT_GT(ShareBrighterThanTheCorner(shown[a].second), 0.01)
            << shown[a].first << " is lost in the dark";
        for (size_t b = a + 1; b < shown.size(); ++b) {
            if (shown[a].second.width != shown[b].second.width) continue;
            EXPECT_GT(ShareOfDifferentPixels(shown[a].second, shown[b].second), 0.02)
                << shown[a].first << " looks like " << shown[b].first;
        }
    }
}

// The sun's shadows fall in every theme: the same run without them, by the
// window's configuration, looks otherwise.
TEST(WindowTest, SwitchingTheShadowsOffChangesEachThemesView) {
    const testsupport::TempFolder folder("window");
    const std::string script = (kSource / "tests" / "window" / "themes.play").string();
    const fs::path config = folder.path() / "no-shadows.toml";
    {
        std::ofstream out(config);
        out << Read(kConfig) << "\n[window]\nshadows = false\n";
    }
    std::vector<std::vector<engine::Texture>> runs;
    for (const std::string& file : {kConfig, config.string()}) {
        const fs::path run = folder.path() / std::to_string(runs.size());
        fs::create_directories(run / "docs" / "screenshots");
        Outcome outcome = Game({"--config", file, "--data", (run / "data").string(), "--script", script},
                               kWindow, run, run);
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        runs.emplace_back();
        for (const char* theme : {"desert", "frozen", "hive"})
            runs.back().push_back(
                Picture(run / "docs" / "screenshots" / ("mission-" + std::string(theme) + ".png")));
    }
    for (size_t theme = 0; theme < 3; ++theme)
        EXPECT_GT(ShareOfDifferentPixels(runs[0][theme], runs[1][theme]), 0.001) << "theme " << theme + 1;
}

// The game played for real in a window of its own, in real time, with the
// pointer and keys of xdotool: a new installation that `coins` were saved
// into before its first launch.
class Session {
public:
    // With `record`, the game records what xdotool does to recording().
    Session(const fs::path& folder, int width, int height, int coins, bool record = false)
        : folder_(folder), width_(width) {
        {
            std::ofstream config(this->config());
            config << "[window]\nwidth = " << width << "\nheight = " << height
                   << "\n[services.games]\nsignin = \"refuse\"\n";
        }
        // Xvfb has no window manager to make a window full screen, so SDL would
        // think it is while the window keeps its size: the first launch's switch
        // is taken as done, and F11 is checked through the log.
        std::ofstream(folder / "prefs.play")
            << "pref set TotalMoney int " << coins << "\npref set EnableFullScreen int 1\n";
        ready_ = Game({"--headless", "--config", kConfig, "--data", data().string(), "--script",
                       (folder / "prefs.play").string()},
                      {}, folder)
                     .status == 0;
        std::vector<std::string> args = {COMMANDO_BINARY, "--config",      config().string(),
                                         "--data",        data().string(), "--verbose"};
        if (record) args.insert(args.end(), {"--record", recording().string()});
        game_ = Spawn(args, kWindow, folder / "window.txt");
        const std::string id =
            Shell("timeout 20 xdotool search --sync --onlyvisible --name '^commando$' | head -1");
        window_ = id.substr(0, id.find('\n'));
        ready_ = ready_ && game_ > 0 && !window_.empty();
    }
    ~Session() {
        if (game_ > 0) Stop();
    }

    bool ready() const { return ready_; }
    fs::path data() const { return folder_ / "data"; }
    fs::path config() const { return folder_ / "commando.toml"; }
    fs::path recording() const { return folder_ / "session.play"; }
    std::string log() const { return Read(folder_ / "window.txt"); }
    static void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    // At a canvas position, in the window's own scale.
    void Click(Pixel at) const {
        Shell("xdotool mousemove --window " + window_ + " " + std::to_string(at.x * width_ / 1280) + " " +
              std::to_string(at.y * width_ / 1280) + " click 1");
        Pause(0.3);
    }
    void Screenshot() const {
        Shell("xdotool key F12");
        Pause(0.5);
    }
    // From the welcome gift to mission 1's HUD, through the shop.
    void ToMissionOne(bool buyTheRifle, bool screenshots) const {
        auto shoot = [&] {
            if (screenshots) Screenshot();
        };
        Pause(2);
        Click({640, 360});  // on the gift's panel: nothing to press, it only puts the pointer over the window
        shoot();
        Click(PixelOf("Boot", "WelcomeGiftPage/PopUp/Claim"));
        Pause(3);
        Click(PixelOf("Boot", "MenuAdPage/Close"));
        Pause(1);
        shoot();
        Click(PixelOf("Menu", "Canvas/Play"));
        Pause(1.5);
        shoot();
        if (buyTheRifle) {
            Click(PixelOf("WeaponSelection", "Canvas/Next"));
            Click(PixelOf("WeaponSelection", "Canvas/Buy"));
        }
        Click(PixelOf("WeaponSelection", "Canvas/Continue"));
        Pause(1.5);
        shoot();
        Click(PixelOf("LevelSelection", "Canvas/Missions/Mission1"));
        Click(PixelOf("LevelSelection", "Canvas/Play"));
        Pause(4);
        shoot();
    }
    int Stop() {
        kill(game_, SIGTERM);
        const int status = Wait(game_);
        game_ = -1;
        return status;
    }

private:
    fs::path folder_;
    int width_;
    bool ready_ = false;
    pid_t game_ = -1;
    std::string window_;
};

TEST(WindowTest, TheMouseClaimsTheGiftBuysAWeaponPicksTheFirstMissionAndTheKeysPlayIt) {
    ASSERT_FALSE(Shell("command -v xdotool").empty())
        << "xdotool is missing; scripts/install-deps installs it";
    const testsupport::TempFolder folder("window");
    // Smaller than the canvas, so that every click goes through the window's scaling; coins
    // for the rifle, and the gift comes on top.
    Session session(folder.path(), 960, 540, 1500);
    ASSERT_TRUE(session.ready()) << session.log();
    session.ToMissionOne(true, true);
    // In the mission the keys and the mouse play: walk ahead, turn, then pause with Esc.
    Shell("xdotool keydown w");
    Session::Pause(1.5);
    Shell("xdotool keyup w");
    session.Screenshot();
    Shell("xdotool mousemove_relative -- 300 0");
    Session::Pause(0.5);
    session.Screenshot();
    Shell("xdotool key Escape");
    Session::Pause(0.5);
    session.Screenshot();
    Shell("xdotool key F11");
    Session::Pause(0.5);
    EXPECT_EQ(session.Stop(), 0) << session.log();
    EXPECT_NE(session.log().find("window: full screen on"), std::string::npos) << "F11 did not switch it on";

    std::unique_ptr<prefs::Store> store = prefs::SqliteStore::Open(session.data());
    EXPECT_EQ(store->GetString("IsGotWelcomeGift"), "true");
    EXPECT_EQ(store->GetInt("TotalMoney"), 1500 + 500 - 1500) << "the rifle was bought with the gift's coins";
    EXPECT_EQ(store->GetString("PWepStatus2"), "Unlocked");
    EXPECT_EQ(store->GetInt("SelectedLevel"), 1);
    std::vector<fs::path> shots;
    for (int n = 1; n <= 8; ++n)
        shots.push_back(session.data() / ("screenshot-" + std::to_string(n) + ".png"));
    ExpectScreens(shots, 960, 540);
}

// Every saved key of a data folder, one "key|kind|number|text" a line, in key order.
std::string SavedKeys(const fs::path& folder) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2((folder / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * FROM prefs ORDER BY 1", -1, &query, nullptr) == SQLITE_OK) {
            while (sqlite3_step(query) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(query); ++column) {
                    const unsigned char* text = sqlite3_column_text(query, column);
                    rows +=
                        (column ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows += '\n';
            }
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return rows;
}

// The game's own log lines of a run's output, the data folder's name taken
// out: not the driver's echo and count, nor the window's lines.
std::string GameLog(const std::string& output, const fs::path& dataFolder) {
    std::istringstream lines(output);
    std::string log;
    for (std::string line; std::getline(lines, line);) {
        const std::string text = line.substr(line.find(": ") == std::string::npos ? 0 : line.find(": ") + 2);
        if (line.starts_with("[t=") || line.starts_with("[no run]") || text.starts_with("window: ") ||
            line.starts_with("  the game quit") || line.find(" passed, ") != std::string::npos)
            continue;
        for (size_t at; (at = line.find(dataFolder.string())) != std::string::npos;)
            line.replace(at, dataFolder.string().size(), "DATA");
        log += line + '\n';
    }
    return log;
}

// Played for real and recorded: the replay, headless, ends in the same saved
// keys and the same log, line for line.
TEST(WindowTest, HoldingTheMouseButtonOnTheAlienWinsTheFirstMissionAndTheRecordingReplaysIt) {
    const testsupport::TempFolder folder("window");
    Session session(folder.path(), 1280, 720, 0, true);
    ASSERT_TRUE(session.ready()) << session.log();
    session.ToMissionOne(false, false);
    // Mission 1's scout stands straight ahead of the start: a step to it and
    // a look around, then hold the fire on it.
    Shell("xdotool keydown w");
    Session::Pause(0.4);
    Shell("xdotool keyup w");
    Shell("xdotool mousemove_relative -- 60 0");
    Session::Pause(0.3);
    Shell("xdotool mousemove_relative -- -60 0");
    Session::Pause(0.3);
    Shell("xdotool mousedown 1");
    Session::Pause(6);
    Shell("xdotool mouseup 1");
    Session::Pause(4);  // the banner, then the results pay
    EXPECT_EQ(session.Stop(), 0) << session.log();

    std::unique_ptr<prefs::Store> store = prefs::SqliteStore::Open(session.data());
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 2) << "mission 2 opens";
    EXPECT_EQ(store->GetInt("TotalMoney"), 500 + 200 + 100) << "the gift, then mission 1's reward and bonus";
    store.reset();

    EXPECT_EQ(SavedKeys(session.recording().string() + ".data"), "EnableFullScreen|1|1|\nTotalMoney|1|0|\n")
        << "the copy beside the recording holds the two keys saved before the launch, and nothing of the run";
    const fs::path replayed = folder.path() / "replayed";
    const Outcome replay = Game({"--headless", "--config", session.config().string(), "--data",
                                 replayed.string(), "--script", session.recording().string(), "--verbose"},
                                {}, folder.path());
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(SavedKeys(replayed), SavedKeys(session.data()));
    EXPECT_EQ(GameLog(replay.output, replayed), GameLog(session.log(), session.data()));
}

// The game's own mission 1 in a window of this process, stepped frame by
// frame as the game's loop steps it.
struct MissionOneInWindow {
    explicit MissionOneInWindow(const desktop::WindowSettings& settings = {}) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        window = desktop::FrontEnd::Open(settings, kSource / "assets", problem);
        if (!window) return;
        auto store = std::make_unique<prefs::MemoryStore>();
        store->SetInt("SelectedLevel", 1);
        // The first launch's switch to full screen taken as done: the window keeps its size.
        store->SetInt("EnableFullScreen", 1);
        game = std::make_unique<::Game>(std::move(store), std::make_unique<engine::ScriptedApplication>());
        game->Start();
        game->Frame(1.0f / 60);
        game->world().LoadScene("Theme1");
        // The first launch's gift stays open, and the boot waits for it; its
        // panel, dim and the menu's backdrop under them would lie over the mission.
        if (engine::GameObject* gift = game->world().Find("WelcomeGiftPage")) {
            for (const char* part : {"Backdrop", "Dim", "PopUp"}) {
                if (engine::GameObject* shown = gift->Find(part)) shown->SetActive(false);
            }
        }
    }
    bool open() const { return window != nullptr; }
    // `count` frames of a sixtieth of a second; with `draw`, each is shown as well.
    void Frames(int count, bool draw) {
        for (int i = 0; i < count; ++i) {
            window->HandleEvents(game->world());
            window->input().BeforeFrame(game->world(), 1.0f / 60);
            game->Frame(1.0f / 60);
            window->input().AfterFrame(game->world());
            if (draw) window->Present(game->world());
        }
    }

    std::string problem;  // why the window did not open
    std::unique_ptr<desktop::FrontEnd> window;
    std::unique_ptr<::Game> game;  // destroyed before the window
};

// A gamepad, SDL's virtual one, in the window of this process: its buttons
// press the HUD buttons bound to them and its left stick walks.
TEST(WindowTest, AGamepadsButtonsAndSticksReachTheGame) {
    MissionOneInWindow mission;
    ASSERT_TRUE(mission.open()) << mission.problem;
    ::Game& game = *mission.game;
    auto frames = [&](int n) { mission.Frames(n, false); };
    // A few seconds in, its tutorial's first hint up.
    frames(300);
    ASSERT_EQ(game.world().activeScene().name(), "Theme1");

    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    frames(1);  // the pad arrives
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_TRUE(pad) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: ahead
    SDL_JoystickUpdate();
    frames(1);
    EXPECT_NEAR(game.world().touchControls().GetAxis("Joystick", "Vertical"), 1, 0.01);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    // Start, pressed and let go, is the HUD's pause button.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickUpdate();
    frames(1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
    SDL_JoystickUpdate();
    frames(1);
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0);
    const engine::GameObject* panel = game.world().Find("CanvasMain/PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
}

// Tab frees the pointer in a mission and makes its left button a finger: a
// drag with xdotool's mouse that starts on the on-screen stick walks the
// player, as a thumb would, and one on the right half turns the view; after
// Tab again the button fires instead.
TEST(WindowTest, AfterTabAMouseDragOnTheOnScreenStickWalksAndOneOnTheRightLooks) {
    MissionOneInWindow mission;
    ASSERT_TRUE(mission.open()) << mission.problem;
    ::Game& game = *mission.game;
    // Drawn too: the window learns where the canvas sits from the frame it draws.
    auto frames = [&](int n) { mission.Frames(n, true); };
    frames(60);
    ASSERT_EQ(game.world().activeScene().name(), "Theme1");
    const engine::GameObject* stick = game.world().Find("CanvasMain/HUD/Joystick");
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->activeInHierarchy());
    const std::string xWindow = GameXWindow();
    ASSERT_FALSE(xWindow.empty()) << "xdotool does not find the window";
    // Each xdotool command, then the frames that take in what it did.
    auto mouse = [&](const std::string& what) {
        Shell("xdotool " + what);
        frames(3);
    };
    auto moveTo = [&](int x, int y) {
        mouse("mousemove --window " + xWindow + " " + std::to_string(x) + " " + std::to_string(y));
    };
    auto axis = [&] { return game.world().touchControls().GetAxis("Joystick", "Vertical"); };
    auto ahead = [&] { return game.world().Find("Player")->transform().position().z; };

    mouse("key Tab");
    // The stick's centre is canvas point (-480, -210): window pixel (160, 570) at 1280 x 720.
    moveTo(160, 570);
    const float start = ahead();
    mouse("mousedown 1");
    moveTo(160, 490);  // a full push ahead
    EXPECT_NEAR(axis(), 1, 1e-3);
    frames(60);
    EXPECT_GT(ahead() - start, 3) << "a second's walk, sprinting";
    mouse("mouseup 1");
    EXPECT_EQ(axis(), 0);
    const float stopped = ahead();
    frames(30);
    EXPECT_NEAR(ahead(), stopped, 1e-3) << "let go, the player stands";
    // A drag on the right half turns the view.
    auto yaw = [&] { return game.world().Find("Player")->transform().eulerAngles().y; };
    const float facing = yaw();
    moveTo(900, 400);
    mouse("mousedown 1");
    for (int x = 950; x <= 1150; x += 50)
        moveTo(x, 400);
    mouse("mouseup 1");
    EXPECT_GT(yaw() - facing, 5) << "turned right";

    mouse("key Tab");
    moveTo(160, 570);
    mouse("mousedown 1");
    moveTo(160, 490);
    EXPECT_EQ(axis(), 0) << "the mouse looks around again and its button fires";
    mouse("mouseup 1");
}

// Mission 1's tutorial at a desk: the mouse's look answers the hint that asks
// for a touch on the right half, and the keys' walk the one for the left half,
// each hint naming the controls in the player's hands.
TEST(WindowTest, TheMouseAndTheKeysAnswerTheFirstTutorialHints) {
    MissionOneInWindow mission;
    ASSERT_TRUE(mission.open()) << mission.problem;
    ::Game& game = *mission.game;
    auto frames = [&](int n) { mission.Frames(n, true); };
    frames(60);
    ASSERT_EQ(game.world().activeScene().name(), "Theme1");
    auto shown = [&](const char* panel) {
        return game.world().Find(std::string("CanvasMain/") + panel)->activeInHierarchy();
    };
    auto words = [&](const char* panel) {
        return game.world()
            .Find(std::string("CanvasMain/") + panel + "/Message")
            ->GetComponent<engine::Text>()
            ->text;
    };
    ASSERT_TRUE(shown("Help1"));
    Shell("xdotool mousemove --window " + GameXWindow() + " 640 360");
    frames(3);
    ASSERT_TRUE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(words("Help1"), "Move the mouse to aim");
    Shell("xdotool keydown w");
    frames(10);
    Shell("xdotool keyup w");
    frames(3);
    EXPECT_TRUE(shown("Help1")) << "walking is not looking";
    Shell("xdotool mousemove_relative -- 40 0");
    frames(3);
    EXPECT_FALSE(shown("Help1"));
    frames(60);
    ASSERT_TRUE(shown("Help2"));
    EXPECT_EQ(words("Help2"), "Walk with W, A, S, D or the arrow keys");
    Shell("xdotool keydown a");
    frames(3);
    Shell("xdotool keyup a");
    frames(3);
    EXPECT_FALSE(shown("Help2"));
}

// The cartridges left in the magazine of the gun in hand, as the HUD shows them.
int Magazine(::Game& game) {
    const engine::GameObject* ammo = game.world().Find("CanvasMain/HUD/Ammo");
    const auto* text = ammo ? ammo->GetComponent<engine::Text>() : nullptr;
    return text ? std::atoi(text->text.c_str()) : -1;
}

// xdotool's click presses and lets go at once, between two of the game's
// frames: the gun fires one shot all the same.
TEST(WindowTest, AClickQuickerThanAFrameFiresOneShot) {
    MissionOneInWindow mission;
    ASSERT_TRUE(mission.open()) << mission.problem;
    ::Game& game = *mission.game;
    auto frames = [&](int n) { mission.Frames(n, true); };
    frames(300);  // the gun drawn
    ASSERT_EQ(game.world().activeScene().name(), "Theme1");
    Shell("xdotool mousemove --window " + GameXWindow() + " 640 360");
    frames(3);
    ASSERT_TRUE(SDL_GetRelativeMouseMode()) << "the mouse looks around";
    const int loaded = Magazine(game);
    ASSERT_GT(loaded, 1);
    Shell("xdotool click 1");
    frames(30);
    EXPECT_EQ(Magazine(game), loaded - 1);
}

// The revive offer shows while the world runs on: the mouse is a pointer
// over it, so that a click on WATCH VIDEO asks for the video and fires no shot.
TEST(WindowTest, TheMouseTakesTheReviveOfferWithoutFiring) {
    MissionOneInWindow mission;
    ASSERT_TRUE(mission.open()) << mission.problem;
    ::Game& game = *mission.game;
    auto frames = [&](int n) { mission.Frames(n, true); };
    frames(300);
    ASSERT_EQ(game.world().activeScene().name(), "Theme1");
    const std::string xWindow = GameXWindow();
    Shell("xdotool mousemove --window " + xWindow + " 640 360");
    frames(3);
    ASSERT_TRUE(SDL_GetRelativeMouseMode());
    const int loaded = Magazine(game);

    kit::Player::instance->ApplyDamage(kit::Player::instance->hitPoints);  // a last blow
    frames(3);
    const engine::GameObject* offer = game.world().Find("CanvasMain/SavePopUp");
    ASSERT_TRUE(offer && offer->activeInHierarchy());
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the pointer shows over the offer";
    engine::GameObject* watch = game.world().Find("CanvasMain/SavePopUp/Watch");
    int asked = 0;
    watch->GetComponent<engine::Button>()->AddListener([&asked] { ++asked; });
    // Off the button's middle, clear of the enemy arrows that turn about the screen's centre.
    const Pixel at = PixelOf(*watch);
    Shell("xdotool mousemove --window " + xWindow + " " + std::to_string(at.x + 90) + " " +
          std::to_string(at.y) + " click 1");
    frames(10);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Magazine(game), loaded) << "the click fired the gun";
}

// An enemy near enough puts its indicator at the middle of the screen, where
// help's Close and pause's RESUME sit: in windows of three shapes, a click of
// xdotool's mouse on the centre of each presses it.
TEST(WindowTest, AClickOnTheCentreOfHelpsCloseAndOfResumeGoesPastAnEnemysIndicator) {
    const std::pair<int, int> shapes[] = {{1280, 720}, {960, 720}, {1260, 540}};
    for (const auto& [width, height] : shapes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        desktop::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        MissionOneInWindow mission(settings);
        ASSERT_TRUE(mission.open()) << mission.problem;
        ::Game& game = *mission.game;
        engine::World& world = game.world();
        auto frames = [&](int n) { mission.Frames(n, true); };
        frames(30);
        // The mission came straight from the boot: the first launch's gift, which the boot
        // shows, is put away as claiming it would.
        world.Find("WelcomeGiftPage")->SetActive(false);
        const std::string xWindow = GameXWindow();
        ASSERT_FALSE(xWindow.empty()) << "xdotool does not find the window";
        auto xdotool = [&](const std::string& what) {
            Shell("xdotool " + what);
            frames(3);
        };
        const desktop::Letterbox box = desktop::Letterbox::Fit(width, height);
        auto clickCentreOf = [&](const std::string& path) {
            EXPECT_EQ(desktop::HitProblem(desktop::UiDrawList::Collect(world), *world.Find(path)), "");
            const engine::Rect r = world.Find(path)->GetComponent<engine::RectTransform>()->CanvasRect();
            const float ppu = box.pixelsPerUnit();
            const int x = box.x + static_cast<int>((r.x + engine::kCanvasWidth / 2) * ppu);
            const int y = box.y + static_cast<int>((engine::kCanvasHeight / 2 - r.y) * ppu);
            xdotool("mousemove --window " + xWindow + " " + std::to_string(x) + " " + std::to_string(y));
            xdotool("mousedown 1");
            xdotool("mouseup 1");
        };
        auto indicatorShown = [&] {
            for (const engine::GameObject* o : world.Find("CanvasMain")->children())
                if (o->name == "EnemyIndicator" && o->activeInHierarchy()) return true;
            return false;
        };
        // A few steps toward mission 1's scout bring it within the indicators' range.
        Shell("xdotool keydown w");
        frames(90);
        xdotool("keyup w");
        ASSERT_TRUE(indicatorShown());

        xdotool("key h");
        ASSERT_TRUE(world.Find("CanvasMain/LevelHelp")->activeInHierarchy());
        clickCentreOf("CanvasMain/LevelHelp/Close");
        EXPECT_FALSE(world.Find("CanvasMain/LevelHelp")->activeInHierarchy());
        EXPECT_EQ(world.time().timeScale, 1);

        xdotool("key Escape");
        ASSERT_TRUE(world.Find("CanvasMain/PausePanel")->activeInHierarchy());
        EXPECT_TRUE(indicatorShown());
        clickCentreOf("CanvasMain/PausePanel/Resume");
        EXPECT_FALSE(world.Find("CanvasMain/PausePanel")->activeInHierarchy());
        EXPECT_EQ(world.time().timeScale, 1);
    }
}

// A recording of signed 16-bit samples at 44.1 kHz in stereo, as the mixer
// asks for: how many are louder than a whisper, in all and after the first
// half second of silence that follows the first sound.
struct Heard {
    size_t all = 0;
    size_t afterFirstPause = 0;
};
Heard Listen(const fs::path& file) {
    constexpr size_t kPause = 44100;  // half a second of both channels
    const std::string bytes = Read(file);
    Heard heard;
    bool sounded = false, paused = false;
    size_t quiet = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + i, 2);
        const bool audible = std::abs(sample) > 64;
        quiet = audible ? 0 : quiet + 1;
        paused = paused || (sounded && quiet >= kPause);
        sounded = sounded || audible;
        heard.all += audible;
        heard.afterFirstPause += audible && paused;
    }
    return heard;
}

TEST(WindowTest, AButtonSoundIsHeardWithTheSoundOnAndNotWithItOff) {
    const testsupport::TempFolder folder("window");
    // The level-failed page mutes the music and plays its jingle; once the
    // jingle is over, Home's click is the only sound left. What plays before
    // the jingle lasts longer when a busy machine slows the frames, so the
    // click is counted after the pause that follows the first sounds.
    auto play = [&](const std::string& name, bool soundOff, bool press) {
        std::ofstream script(folder.path() / (name + ".play"));
        script << "fresh\nframes 2\n";
        if (soundOff)
            script << "load Menu\nframes 2\npress Canvas/Settings\npress "
                      "Canvas/SettingsPannel/SettingsBoard/SoundOn\n";
        script << "load LevelFailed\nadvance 2.5\n";
        if (press) script << "press Canvas/Buttons/Home\n";
        script << "advance 1\n";
        script.close();
        Env env = kWindow;
        env["SDL_AUDIODRIVER"] = "disk";
        env["SDL_DISKAUDIOFILE"] = (folder.path() / (name + ".raw")).string();
        Outcome outcome = Game({"--config", kConfig, "--data", (folder.path() / name).string(), "--script",
                                (folder.path() / (name + ".play")).string()},
                               env, folder.path());
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        return Listen(folder.path() / (name + ".raw"));
    };
    const Heard withClick = play("on", false, true);
    const Heard without = play("quiet", false, false);
    const Heard off = play("off", true, true);
    // The click lasts 0.1 s: thousands of samples.
    EXPECT_GT(withClick.afterFirstPause, 2000u) << "the click was not heard";
    EXPECT_LT(without.afterFirstPause, 500u) << "something else sounds after the jingle";
    EXPECT_GT(without.all, 20000u) << "the level-failed jingle was not heard";
    EXPECT_LT(off.afterFirstPause, 500u) << "sound off still plays the click";
}

// A minute of the bot fighting mission 3, with its music, its shots, the
// enemies' fire and the hits: never a sample at full scale.
TEST(WindowTest, AMinuteOfFightingNeverClips) {
    const testsupport::TempFolder folder("window");
    {
        std::ofstream script(folder.path() / "fight.play");
        script << "fresh\nframes 30\npress WelcomeGiftPage/PopUp/Claim\nadvance 3\npress MenuAdPage/Close\n"
                  "press SignInPrompt/Accept\npref set SelectedLevel int 3\npref set LevelsUnlocked int 3\n"
                  "pref set SelWeapon1 int 2\nload Theme2\nframes 10\nbot on\nadvance 60\n";
    }
    Env env = kWindow;
    env["SDL_AUDIODRIVER"] = "disk";
    env["SDL_DISKAUDIOFILE"] = (folder.path() / "fight.raw").string();
    Outcome outcome = Game({"--config", kConfig, "--data", (folder.path() / "data").string(), "--script",
                            (folder.path() / "fight.play").string()},
                           env, folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string bytes = Read(folder.path() / "fight.raw");
    size_t clipped = 0, loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + i, 2);
        clipped += sample >= 32767 || sample <= -32767;
        loud += std::abs(sample) > 8000;
    }
    EXPECT_GT(bytes.size(), 44100u * 4 * 30) << "less than half a minute was heard";
    EXPECT_GT(loud, 4410u) << "the fight was hardly heard";
    EXPECT_EQ(clipped, 0u);
}

TEST(WindowTest, AMissingFontOrDisplayIsNamed) {
    const testsupport::TempFolder folder("window");
    {
        std::ofstream config(folder.path() / "commando.toml");
        config << "[window]\nfont = \"" << (folder.path() / "NoSuchFont.ttf").string() << "\"\n";
    }
    Outcome font = Game(
        {"--config", (folder.path() / "commando.toml").string(), "--data", (folder.path() / "data").string()},
        kWindow, folder.path());
    EXPECT_EQ(font.status, 3);
    EXPECT_NE(font.output.find("cannot find the font file " + (folder.path() / "NoSuchFont.ttf").string()),
              std::string::npos)
        << font.output;

    Outcome display =
        Game({"--config", kConfig, "--data", (folder.path() / "data").string()},
             {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, folder.path());
    EXPECT_EQ(display.status, 3);
    EXPECT_NE(display.output.find("no display"), std::string::npos) << display.output;
}

}  // namespace
