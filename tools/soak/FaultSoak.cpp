// The fault soak: the whole game in this process, played for thousands of
// missions while the simulated services fail at random (no fill, failed
// shows, loads that never finish, cancelled and failed purchases, no push
// token, refused sign-ins, a remote configuration that cannot be read) and a
// random player presses whatever is on screen. The bot fights the missions.
// After every frame the saved coins and missions are checked, and the game
// must never stay paused or behind an advertisement for longer than a bound.
//
//   commando_fault_soak --work DIR [--missions N] [--seed N] [--stuck-seconds S]
//
// Prints its figures at the end; exit status 0 when nothing broke, 1 otherwise.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/Bot.h"
#include "app/Config.h"
#include "app/DataFolder.h"
#include "app/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/prefs/SqliteStore.h"

namespace {

// The game is stepped by this fixed amount whatever the wall clock says, so a soak can run faster
// than play and every time limit below is counted in frames.
constexpr float kFrameSeconds = 1.0f / 30;
// At 30 frames a second this is 54000 frames.
constexpr double kStallSeconds = 1800;  // a run that begins no mission for this long is held up

struct Options {
    std::filesystem::path work;
    long missions = 10000;
    std::uint32_t seed = 1;
    // Counted in fixed frame steps that timeScale does not shrink, so it keeps growing while the
    // game is paused. The default of 300 is reached after about 9000 held frames.
    double stuckSeconds = 300;  // real seconds paused or behind an advertisement that count as stuck
};

// A destroyed object can still be reached through a pointer, so being active is not enough to
// count as on screen.
bool Shown(const engine::GameObject& object) {
    return object.activeInHierarchy() && !object.IsDestroyed();
}

// Walks the tree depth first, parent before children. A hidden or destroyed object ends the walk
// of its whole branch, so a button beneath a closed panel is never offered.
void CollectButtons(engine::GameObject& object, std::vector<engine::Button*>& out) {
    if (!Shown(object)) return;
    if (auto* button = object.GetComponent<engine::Button>(); button && button->Pressable())
        out.push_back(button);
    for (engine::GameObject* child : object.children())
        CollectButtons(*child, out);
}

// Every button a player could press now.
std::vector<engine::Button*> PressableButtons(engine::World& world) {
    // The list holds plain pointers into the scene and owns nothing. Callers use it at once,
    // before another frame can destroy the objects.
    std::vector<engine::Button*> buttons;
    for (engine::GameObject* root : world.RootObjects())
        CollectButtons(*root, buttons);
    return buttons;
}

// Tells the caller whether a press really took place: a missing path, a hidden object, an object
// without a button and a button that declines all give false. Directed relies on this to report
// that it found nothing to do.
bool Press(engine::World& world, const std::string& path) {
    engine::GameObject* object = world.Find(path);
    if (!object || !Shown(*object)) return false;
    auto* button = object->GetComponent<engine::Button>();
    return button && button->Press();
}

// Plays one game after another on the same data folder. Run prepares once, then alternates
// StartGame and PlayUntilRestart until enough missions have begun. The counters belong to the soak
// and not to a game, so they add up across restarts, while the stuck, mission and stall clocks
// begin again with each start. All of the soak's random choices come from one generator, so
// adding, removing or reordering a draw changes everything that follows for a given seed.
class FaultSoak {
public:
    // Members are initialised in the order of their declaration, so options_ must stay declared
    // before random_, which takes its seed from it.
    explicit FaultSoak(Options options) : options_(std::move(options)), random_(options_.seed) {}

    int Run() {
        // Status 2 means the soak could not be set up and no mission was played; 1 is kept for a
        // soak that ran and found something.
        if (!Prepare()) return 2;
        while (missions_ < options_.missions) {
            StartGame();
            PlayUntilRestart();
        }
        // The report comes before the game is released because it reads the last coins and levels
        // from the game's store.
        Report();
        game_.reset();
        return breaches_ == 0 && stuck_ == 0 && stalled_ == 0 ? 0 : 1;
    }

private:
    // The remote configurations a run may start with: the embedded one, a
    // server that refuses the connection, and a copy whose files are broken.
    bool Prepare() {
        data_ = options_.work / "data";
        const std::filesystem::path broken = options_.work / "broken-remote";
        std::error_code error;
        std::filesystem::create_directories(broken / "categoryxmls", error);
        if (error) {
            std::cerr << "commando_fault_soak: cannot make " << broken << ": " << error.message() << '\n';
            return false;
        }
        // Both files are malformed: this one stops inside open elements and the next has no
        // markup. Each stream is a temporary that closes at the end of its statement, so the text
        // is on disk before a game reads it.
        std::ofstream(broken / "allcomman.xml") << "<allcomman><common><AdDelay>12";
        std::ofstream(broken / "categoryxmls" / "Action.xml") << "not xml at all";
        try {
            config_ = LoadConfig(COMMANDO_ASSETS_DIR "/commando.toml");
            // The result is not needed here. Calling it inside the try turns an exception from the
            // content into a message and status 2, before any game exists.
            Game::Content();
        } catch (const std::exception& e) {
            std::cerr << "commando_fault_soak: " << e.what() << '\n';
            return false;
        }
        // The configured address stays first in the list. The folder is made absolute because a
        // file URL cannot depend on the working directory, and --work may be relative.
        remotes_ = {config_.remote.baseUrl, "http://127.0.0.1:9/",
                    "file://" + std::filesystem::absolute(broken).string() + "/"};
        for (const std::string& remote : remotes_) {
            if (std::string problem = RemoteBaseProblem(remote); !problem.empty()) {
                std::cerr << "commando_fault_soak: " << remote << ": " << problem << '\n';
                return false;
            }
        }
        // The folder is emptied once per soak and not in StartGame, so what one game saves is
        // there for the next start to load.
        if (std::string problem = EmptyDataFolder(data_); !problem.empty()) {
            std::cerr << "commando_fault_soak: " << problem << '\n';
            return false;
        }
        return true;
    }

    void StartGame() {
        // The old game goes first, so that its store is released before another is opened on the
        // same folder.
        game_.reset();
        if (std::string problem = PrepareDataFolder(data_); !problem.empty())
            throw std::runtime_error(problem);
        RemoteSettings remote = config_.remote;
        // The three configurations are equally likely, so about two starts in three run with one
        // that differs from the configured address and are counted as a fault.
        remote.baseUrl = remotes_[Pick(remotes_.size())];
        if (remote.baseUrl != config_.remote.baseUrl) ++faults_["remote configuration unreadable"];
        auto device = std::make_unique<engine::ScriptedApplication>(config_.remote.packageIdentifier);
        // The pointer is taken before ownership moves into the game. It is valid only while that
        // game lives, and StartGame sets it again for each new one.
        device_ = device.get();
        game_ = std::make_unique<Game>(prefs::SqliteStore::Open(data_), std::move(device), remote);
        // The game's own generator is seeded from the soak's, so the single --seed value governs
        // both. The cast keeps the low 32 bits of the draw.
        game_->world().random().Seed(static_cast<std::uint32_t>(random_()));
        // Purchases that fail to initialise fail from this start on.
        if (Chance(0.15)) {
            const char* failures[] = {"purchasing_unavailable", "no_products", "app_not_known"};
            // Knobs are reached through the game, so it must exist by now, and they are set before
            // Start so that the start itself meets the failure.
            Knob("purchases", "init", failures[Pick(3)]);
        }
        if (Chance(0.15)) Knob("purchases", "restore", "fail");
        game_->Start();
        // A new bot for each start, so nothing it remembers refers to the world of the previous
        // game.
        bot_.emplace();
        stuckFor_ = 0;
        missionTime_ = 0;
        sinceMission_ = 0;
        ++starts_;
    }

    void PlayUntilRestart() {
        // The restart falls 1 to 30 missions ahead. With 40 missions begun and a pick of 4 it is
        // due at 45. The loop tests this after the frame in which that mission begins, so the last
        // mission of a start is cut off in its first moments, which also exercises a restart in
        // mid-mission.
        const long restartAt = missions_ + 1 + static_cast<long>(Pick(30));
        double nextInput = 0.5, nextFault = 1;
        double clock = 0;
        // Empty at first, so the opening scene of each start counts as a change.
        std::string scene;
        while (missions_ < options_.missions && missions_ < restartAt) {
            engine::World& world = game_->world();
            if (world.activeScene().name() != scene) {
                scene = world.activeScene().name();
                // A mission is counted when its scene appears, not when it ends, so the won and
                // lost figures need not add up to the missions.
                if (scene.starts_with("Theme")) {
                    ++missions_;
                    missionTime_ = 0;
                    sinceMission_ = 0;
                    // The final total is left out here because Run prints it.
                    if (missions_ % 500 == 0 && missions_ < options_.missions) Report();
                }
                if (scene == "LevelComplete") ++won_;
                if (scene == "LevelFailed") ++lost_;
            }
            if (clock >= nextFault) {
                InjectFault();
                // The next fault comes 1 to 8 seconds later, in whole seconds of frame time.
                nextFault = clock + 1 + Pick(8);
            }
            if (clock >= nextInput) {
                PlayerInput(world, scene);
                // A press every 0.2 to 0.9 seconds, in steps of a tenth.
                nextInput = clock + 0.2 + 0.1 * static_cast<double>(Pick(8));
            }
            if (scene.starts_with("Theme")) {
                missionTime_ += kFrameSeconds;
                // The bot acts before the frame is stepped, so that its input takes effect in that
                // frame.
                bot_->Tick(world);
            }
            game_->Frame(kFrameSeconds);
            clock += kFrameSeconds;
            ++frames_;
            // The scene name was read before the frame, so a message names the scene in which the
            // frame began. False gives up this start only: Run begins another game if missions are
            // left, and the count of stuck runs still makes the exit status 1.
            if (!CheckFrame(world, scene)) return;
            // Held up in no way the checks name, yet no mission begins.
            sinceMission_ += kFrameSeconds;
            if (sinceMission_ > kStallSeconds) {
                ++stalled_;
                std::cout << "STALLED in " << scene << ": no mission began for " << kStallSeconds << " s"
                          << std::endl;
                return;
            }
            if (device_->quitRequested) {
                ++quits_;
                return;
            }
        }
    }

    // The invariants of every frame. False when the run cannot go on.
    bool CheckFrame(engine::World& world, const std::string& scene) {
        const prefs::Store& store = world.prefs();
        const int coins = store.GetInt("TotalMoney");
        // A breach is recorded and play goes on; only a stuck game makes this function return
        // false.
        if (coins < 0) Breach("TotalMoney is " + std::to_string(coins) + " in " + scene);
        // The range applies only once the game has saved the key; a fresh data folder is no
        // breach.
        if (store.HasKey("LevelsUnlocked")) {
            const int levels = store.GetInt("LevelsUnlocked");
            if (levels < 1 || levels > 21)
                Breach("LevelsUnlocked is " + std::to_string(levels) + " in " + scene);
        }
        engine::GameObject* advertisement = world.Find("Advertisement");
        const bool held = world.time().timeScale == 0 || (advertisement && Shown(*advertisement));
        // Measures one unbroken stretch, whatever mixture of causes holds the game. A pause of 200
        // seconds that passes straight into an advertisement of 101 exceeds a bound of 300, while
        // a single free frame sets the clock back to zero.
        stuckFor_ = held ? stuckFor_ + kFrameSeconds : 0;
        if (stuckFor_ > options_.stuckSeconds) {
            ++stuck_;
            std::cout << "STUCK in " << scene << " for " << stuckFor_ << " s ("
                      << (world.time().timeScale == 0 ? "time scale 0" : "advertisement on screen")
                      << "), pressable:";
            // Lists what a player could still have pressed, which shows whether the screen offered
            // a way out.
            for (engine::Button* button : PressableButtons(world))
                std::cout << ' ' << button->gameObject().Path();
            std::cout << std::endl;
            return false;
        }
        return true;
    }

    void Breach(const std::string& what) {
        // Every breach is counted but only the first 20 are printed, since a bad saved value would
        // otherwise be reported again on each frame.
        if (++breaches_ <= 20)
            std::cout << "BREACH after " << missions_ << " missions: " << what << std::endl;
    }

    // The player: mostly on the way into the next mission, now and then any
    // button at all or the back key.
    void PlayerInput(engine::World& world, const std::string& scene) {
        ++inputs_;
        if (Chance(0.05)) {
            world.input().FeedBackKey();
            return;
        }
        engine::GameObject* advertisement = world.Find("Advertisement");
        if (advertisement && Shown(*advertisement)) {
            // While an advertisement is up nothing but its close button is tried, and only in
            // three inputs out of ten, so it often stays for a while. The buttons behind it are
            // left alone.
            if (Chance(0.3)) Press(world, "Advertisement/Close");
            return;
        }
        if (Chance(0.7) && Directed(world, scene)) return;
        // In a mission with no prompt or advertisement showing, this leaves about 19 inputs in 100
        // for a random button (0.95 times 0.2). After 120 seconds it rises to 95 in 100, which
        // helps to shake loose a mission that drags on.
        if (scene.starts_with("Theme") && missionTime_ < 120 && Chance(0.8)) return;  // let the bot fight
        std::vector<engine::Button*> buttons = PressableButtons(world);
        if (!buttons.empty()) buttons[Pick(buttons.size())]->Press();
    }

    // Presses the button that leads on from the current scene. False means nothing was pressed,
    // and PlayerInput then falls back to its other choices.
    bool Directed(engine::World& world, const std::string& scene) {
        if (scene == "Menu") return Press(world, "Canvas/Play");
        if (scene == "WeaponSelection") return Press(world, Chance(0.2) ? "Canvas/Buy" : "Canvas/Continue");
        if (scene == "LevelSelection") {
            // The saved value may be as high as 21, but the choice stops at Mission20. A value of
            // 3 gives Mission1 to Mission3 with equal chance, and a missing key gives Mission1.
            const int unlocked = std::clamp(world.prefs().GetInt("LevelsUnlocked", 1), 1, 20);
            // Whether this press succeeds does not matter: Play is tried either way and decides
            // the result.
            Press(world, "Canvas/Missions/Mission" + std::to_string(1 + Pick(static_cast<size_t>(unlocked))));
            return Press(world, "Canvas/Play");
        }
        if (scene == "LevelComplete") return Press(world, "Canvas/Buttons/Next");
        if (scene == "LevelFailed") return Press(world, "Canvas/Buttons/Retry");
        // Reached in the scenes not named above, missions among them. The paths are tried in
        // order, each with an even chance, so when both buttons of a purchase sheet can be
        // pressed, Buy is chosen half the time, Cancel a quarter, and neither a quarter.
        for (const char* path :
             {"PurchaseSheet/Buy", "PurchaseSheet/Cancel", "SignInPrompt/Accept", "SignInPrompt/Cancel"})
            if (Chance(0.5) && Press(world, path)) return true;
        return false;
    }

    // Turns one knob at random. Many cases can also draw the working value, so that a service
    // recovers and fails again within one run instead of only getting worse.
    void InjectFault() {
        static const char* networks[] = {"admob", "unity", "ironsource"};
        // Drawn even for the cases that use no network, so each call takes this draw from the
        // generator before choosing the case.
        const std::string network = networks[Pick(3)];
        switch (Pick(10)) {
            case 0:
                Knob(network, Chance(0.5) ? "fill" : "video_fill", Chance(0.7) ? "off" : "on", "no fill");
                break;
            case 1:
                Knob(network, "show_failure", Chance(0.6) ? "on" : "off", "show failure");
                break;
            // A load whose answer never comes, and a video that runs for ever.
            case 2:
                Knob(network, "latency", Chance(0.5) ? "1000000" : "1", "outcome never arrives");
                break;
            case 3:
                Knob(network, "watch", Chance(0.5) ? "1000000" : "3", "outcome never arrives");
                break;
            case 4: {
                const char* failures[] = {"cancelled",
                                          "declined",
                                          "product_unavailable",
                                          "purchasing_unavailable",
                                          "existing_pending",
                                          "duplicate",
                                          "unknown"};
                Knob("purchases", "next_purchase", failures[Pick(7)], "purchase failed");
                break;
            }
            case 5: {
                const char* answers[] = {"ask", "buy", "cancel"};
                Knob("purchases", "confirm", answers[Pick(3)], "purchase cancelled");
                break;
            }
            case 6:
                Knob("push", "token", Chance(0.6) ? "off" : "on", "no push token");
                break;
            case 7: {
                const char* answers[] = {"refuse", "accept", "ask"};
                Knob("games", "signin", answers[Pick(3)], "sign-in failed");
                break;
            }
            case 8:
                Knob(network, "interstitial_fill", Chance(0.7) ? "off" : "on", "no fill");
                break;
            // Pick(10) gives 0 to 9, so only 9 arrives here and each case has one chance in ten.
            default:
                Knob(network, "close", "now", "advertisement closed early");
                break;
        }
    }

    // An empty answer from Set means the knob was accepted. Only then is it counted, under the
    // given label or, without one, under the service and knob names, such as "purchases restore".
    // A refused setting is printed and the soak goes on.
    void Knob(const std::string& service, std::string_view knob, std::string_view value,
              const char* fault = nullptr) {
        if (std::string problem = game_->knobs().Set(service, knob, value); !problem.empty()) {
            if (knob == "close") return;  // that network shows nothing now
            std::cerr << "commando_fault_soak: " << service << ' ' << knob << ' ' << value << ": " << problem
                      << '\n';
            return;
        }
        ++faults_[fault ? fault : std::string(service) + ' ' + std::string(knob)];
    }

    // Gives 0 to n - 1. The bounds are inclusive and n is unsigned, so n must be at least 1: zero
    // would wrap round to a huge upper bound. The standard leaves the distribution's algorithm to
    // the library, so a seed repeats its choices only with the same standard library.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void Report() const {
        long faults = 0;
        // The map keeps its names sorted, so successive reports list the faults in a steady order.
        for (const auto& [name, count] : faults_)
            faults += count;
        std::cout << "fault soak: " << missions_ << " missions (" << won_ << " won, " << lost_ << " lost), "
                  << starts_ << " starts (" << quits_ << " quit by the player), " << frames_ << " frames, "
                  << inputs_ << " inputs, " << faults << " faults (";
        const char* separator = "";
        for (const auto& [name, count] : faults_) {
            std::cout << separator << name << ' ' << count;
            separator = ", ";
        }
        std::cout << "), " << breaches_ << " invariant breaches, " << stuck_ << " stuck, " << stalled_
                  << " stalled";
        if (game_) {
            std::cout << "; LevelsUnlocked " << game_->store().GetInt("LevelsUnlocked") << ", TotalMoney "
                      << game_->store().GetInt("TotalMoney");
        }
        // Wall time since the soak was constructed, unlike the frame time that the limits use.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
        std::cout << "; " << static_cast<long>(took.count()) << " s" << std::endl;
    }

    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    Options options_;
    std::mt19937_64 random_;
    Config config_;
    std::filesystem::path data_;
    std::vector<std::string> remotes_;
    std::unique_ptr<Game> game_;
    // Owned by game_, not by the soak.
    engine::ScriptedApplication* device_ = nullptr;
    std::optional<Bot> bot_;
    double stuckFor_ = 0;
    // Grows only in mission scenes and is set back when one begins; PlayerInput uses it to decide
    // how long to leave the bot undisturbed.
    double missionTime_ = 0;
    double sinceMission_ = 0;  // game-frame seconds since the last mission began
    long missions_ = 0, won_ = 0, lost_ = 0, starts_ = 0, quits_ = 0, frames_ = 0, inputs_ = 0, breaches_ = 0,
         stalled_ = 0, stuck_ = 0;
    std::map<std::string, long> faults_;
};

// The whole text must be a number that fits the type of the target. "500" passes; "10k" stops at
// the k and fails, as do an empty text, a leading plus sign and a negative seed.
bool Number(std::string_view text, auto& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool ok = true;
    // Arguments are read in pairs of name and value, and a repeated option takes its last value.
    for (int i = 1; i + 1 < argc && ok; i += 2) {
        const std::string_view arg = argv[i], value = argv[i + 1];
        if (arg == "--work") {
            options.work = value;
        } else if (arg == "--missions") {
            ok = Number(value, options.missions) && options.missions > 0;
        } else if (arg == "--seed") {
            ok = Number(value, options.seed);
        } else if (arg == "--stuck-seconds") {
            ok = Number(value, options.stuckSeconds) && options.stuckSeconds > 0;
        } else {
            ok = false;
        }
    }
    // argc includes the program name, so complete pairs make it odd. With "--work d --missions" it
    // is 4: the loop reads the first pair and stops, and this test catches the name left without a
    // value.
    if (!ok || argc % 2 == 0 || options.work.empty()) {
        std::cerr << "usage: commando_fault_soak --work DIR [--missions N] [--seed N] [--stuck-seconds S]\n";
        return 2;
    }
    // Set before any game exists. The soak's own errors go straight to std::cerr and do not pass
    // through this log.
    engine::Log::SetStderrEnabled(false);
    return FaultSoak(std::move(options)).Run();
}
