#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Config.h"
#include "app/Game.h"
#include "app/Script.h"
#include "platform/desktop/PlayerInput.h"
#include "platform/engine/Log.h"

namespace desktop {
class FrontEnd;
}

// Builds the game of one run over its store and application. The driver
// plays the real game; tests hand in one that adds scenes of their own.
using GameFactory =
    std::function<std::unique_ptr<Game>(std::unique_ptr<prefs::Store>, std::unique_ptr<engine::Application>)>;

std::unique_ptr<Game> MakeGame(std::unique_ptr<prefs::Store> store,
                               std::unique_ptr<engine::Application> application,
                               const RemoteSettings& remote);

// Plays a parsed script against the game without a window. Every command is
// echoed with the game time before it runs; expectations are counted, and a
// failed one or a command that cannot be carried out prints a FAIL line and
// the script goes on.
class HeadlessDriver {
public:
    // Without a factory, every run is the real game with the configuration's remote settings.
    HeadlessDriver(Config config, std::ostream& out, GameFactory makeGame = {});
    // Plays in a window: every frame is drawn and heard there, paced by its
    // frame cap, while the game time per frame stays the script's, so the run
    // is the same as without one. Closing the window ends the script.
    void ShowIn(desktop::FrontEnd& window) { window_ = &window; }
    // The folder that folders named by the script (`fresh from`) are found in; the working folder by default.
    void ReadFilesFrom(std::filesystem::path folder) { scriptFolder_ = std::move(folder); }
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Plays every command and prints the closing count. Returns the exit status:
    // 0 when nothing failed, 1 when something did, 2 when a run could not start
    // because a service refused a knob of the configuration.
    int Run(const std::vector<script::Command>& commands);

private:
    // Runs.
    void StartRun(const script::Command& command);
    void EndRun();
    bool NeedRun(const script::Command& command);  // a failure when there is none
    // Frames of `seconds` each, by default those of the frame rate.
    void Step(const script::Command& command, int frames, std::optional<float> seconds = std::nullopt);
    std::unique_ptr<prefs::Store> OpenStore(const script::Command& command);
    void Refuse(const std::string& problem);

    // Outcomes.
    void Echo(const script::Command& command);
    void Failure(const script::Command& command, const std::string& problem);
    void Expectation(const script::Command& command, bool met, const std::string& expected,
                     const std::string& got);

    // One operation per command.
    void Do(const script::Command& c, const script::Fresh& a);
    void Do(const script::Command& c, const script::Seed& a);
    void Do(const script::Command& c, const script::Clock& a);
    void Do(const script::Command& c, const script::Start&);
    void Do(const script::Command& c, const script::Quit&);
    void Do(const script::Command& c, const script::Reinstall&);
    void Do(const script::Command& c, const script::Frames& a);
    void Do(const script::Command& c, const script::Advance& a);
    void Do(const script::Command& c, const script::Fps& a);
    void Do(const script::Command& c, const script::OneFrame& a);
    void Do(const script::Command& c, const script::RealTime& a);
    void Do(const script::Command& c, const script::Press& a);
    void Do(const script::Command& c, const script::Touch& a);
    void Do(const script::Command& c, const script::Axis& a);
    void Do(const script::Command& c, const script::Button& a);
    void Do(const script::Command& c, const script::BackKey&);
    void Do(const script::Command& c, const script::Desk& a);
    void Do(const script::Command& c, const script::Net& a);
    void Do(const script::Command& c, const script::PrefSet& a);
    void Do(const script::Command& c, const script::Load& a);
    void Do(const script::Command& c, const script::Service& a);
    void Do(const script::Command& c, const script::Screen&);
    void Do(const script::Command& c, const script::Say& a);
    void Do(const script::Command& c, const script::EchoCommands& a);
    void Do(const script::Command& c, const script::Screenshot& a);
    void Do(const script::Command& c, const script::DumpConfig&);
    void Do(const script::Command& c, const script::Bot& a);
    void Do(const script::Command& c, const script::ExpectScene& a);
    void Do(const script::Command& c, const script::ExpectShown& a);
    void Do(const script::Command& c, const script::ExpectText& a);
    void Do(const script::Command& c, const script::ExpectPref& a);
    void Do(const script::Command& c, const script::ExpectLog& a);
    void Do(const script::Command& c, const script::ExpectFill& a);
    void Do(const script::Command& c, const script::ExpectTimescale& a);
    void Do(const script::Command& c, const script::ExpectAxis& a);
    void Do(const script::Command& c, const script::ExpectHittable& a);
    void Do(const script::Command& c, const script::ExpectNoOverlap&);

    Config config_;
    std::ostream& out_;
    GameFactory makeGame_;
    engine::CapturingSink log_;  // every line the game logged while the script ran
    size_t logMark_ = 0;         // `expect log` searches from here; a match moves it past itself

    std::unique_ptr<Game> game_;                     // the current run, null between runs; dies before log_
    engine::ScriptedApplication* device_ = nullptr;  // the current run's application, owned by game_
    engine::NetworkReachability reachability_ =      // kept across runs
        engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    desktop::PlayerInput desk_;  // the keys, mouse and fingers of the current run, as a window feeds them
    std::optional<Bot> bot_;     // plays the mission before every frame while on; kept across runs
    int fps_;                    // frames per second of `frames` and `advance`
    desktop::FrontEnd* window_ = nullptr;  // where the run is shown; none headless
    std::filesystem::path scriptFolder_;
    std::optional<std::chrono::sys_seconds> clockStart_;  // the calendar of every run's start; the system's
    bool echo_ = true;                                    // commands are echoed before they run
    bool realTime_ = false;                               // each frame also takes its time on the clock
    bool refused_ = false;  // a service refused the configuration, or a store its file: the script stops
    bool closed_ = false;   // the player closed the window: the script stops
    int passed_ = 0;        // expectations met
    int failed_ = 0;        // expectations missed and commands that could not be carried out
};
