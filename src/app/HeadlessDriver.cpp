/*
 * Plays a parsed script against the game, one command at a time, and prints what happened. Run
 * echoes a command, dispatches it to the Do overload for its action and counts failures, which do
 * not stop the script; a refused start or a closed window does. At most one run of the game is
 * alive: StartRun builds it on a freshly opened store, Step advances it frame by frame, and EndRun
 * drops it with the state tied to it. Seed, clock start, frame rate and network state belong to
 * the driver and carry over from run to run. Most commands need a live run and fail without one,
 * while the saved-data commands open the store themselves between runs.
 */
#include "app/HeadlessDriver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ads/AdManager.h"
#include "ads/AdSettingsDump.h"
#include "app/DataFolder.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/desktop/UiDrawList.h"
#include "platform/desktop/UiLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/prefs/SqliteStore.h"

namespace {

// %g drops trailing zeros and keeps six significant digits: 0.5 prints as "0.5", 1.0 as "1".
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Newlines are escaped so that a label of several lines stays on one line of output; quotes inside
// the text are left as they are.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Names the kind as well as the value, so a failed expectation tells int 7 from text "7".
std::string Describe(const std::optional<prefs::Store::Value>& value) {
    if (!value) return "absent";
    if (const auto* whole = std::get_if<std::int32_t>(&*value)) return "int " + std::to_string(*whole);
    return "text " + Quoted(std::get<std::string>(*value));
}

bool Shown(const engine::GameObject& object) {
    return object.activeInHierarchy() && !object.IsDestroyed();
}

// Every shown object at or under `object` that belongs to a canvas, in hierarchy order.
void ListShown(const engine::GameObject& object, bool onCanvas, std::ostream& out, int& count) {
    // Stops the descent too, so nothing under a hidden object is listed.
    if (!Shown(object)) return;
    // Passed down to the children: one canvas anywhere above is enough for an object to be listed.
    onCanvas = onCanvas || object.GetComponent<engine::Canvas>() != nullptr;
    if (onCanvas) {
        out << "  " << object.Path();
        if (const auto* text = object.GetComponent<engine::Text>()) out << ' ' << Quoted(text->text);
        // A bar or ring shows how full it is.
        if (const auto* image = object.GetComponent<engine::Image>(); image && image->fillAmount < 1) {
            out << " fill " << Number(image->fillAmount);
        }
        if (const auto* button = object.GetComponent<engine::Button>()) {
            out << (button->Pressable() ? " [pressable]" : " [not pressable]");
        }
        out << '\n';
        ++count;
    }
    for (const engine::GameObject* child : object.children())
        ListShown(*child, onCanvas, out, count);
}

}  // namespace

// Leaves out the scenes argument, so the game gets its own scenes registered.
std::unique_ptr<Game> MakeGame(std::unique_ptr<prefs::Store> store,
                               std::unique_ptr<engine::Application> application,
                               const RemoteSettings& remote) {
    return std::make_unique<Game>(std::move(store), std::move(application), remote);
}

// Without a factory of the caller's, runs are built by MakeGame with the configured remote
// settings. The frame rate is copied out of the configuration because a script may change it
// later.
HeadlessDriver::HeadlessDriver(Config config, std::ostream& out, GameFactory makeGame)
    : config_(std::move(config)), out_(out), makeGame_(std::move(makeGame)), fps_(config_.fps) {
    if (!makeGame_) {
        makeGame_ = [this](std::unique_ptr<prefs::Store> store,
                           std::unique_ptr<engine::Application> application) {
            return MakeGame(std::move(store), std::move(application), config_.remote);
        };
    }
}

HeadlessDriver::~HeadlessDriver() = default;

// Returns 0 when nothing failed, 1 when something did and 2 when the game refused to start.
int HeadlessDriver::Run(const std::vector<script::Command>& commands) {
    for (const script::Command& command : commands) {
        Echo(command);
        std::visit([&](const auto& action) { Do(command, action); }, command.action);
        out_.flush();
        // Leaves before the tally: after a refusal the remaining commands have no meaning.
        if (refused_) return 2;
        if (closed_) {
            out_ << "  the window was closed after line " << command.line << '\n';
            EndRun();
            // A script cut short counts as failed even if its expectations so far were met.
            ++failed_;
            break;
        }
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    return failed_ == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- runs

std::unique_ptr<prefs::Store> HeadlessDriver::OpenStore(const script::Command& command) {
    if (std::string problem = PrepareDataFolder(config_.dataDir); !problem.empty()) {
        Failure(command, problem);
        return nullptr;
    }
    try {
        return prefs::SqliteStore::Open(config_.dataDir);
    } catch (const prefs::StoreRefused& e) {
        Refuse(e.what());
        return nullptr;
    } catch (const std::runtime_error& e) {
        Failure(command, e.what());
        return nullptr;
    }
}

// A data folder the game cannot start on at all: the script stops, as a game
// on a phone would not open.
void HeadlessDriver::Refuse(const std::string& problem) {
    out_ << "commando: " << problem << '\n';
    refused_ = true;
}

// Builds a run in a fixed order: store, device, game, then seed, clock and knobs, and the first
// scene last, so that scene already meets the configured state. Callers end the previous run
// first.
void HeadlessDriver::StartRun(const script::Command& command) {
    std::unique_ptr<prefs::Store> store = OpenStore(command);
    if (!store) return;
    // The device runs the game of the configured package.
    auto device = std::make_unique<engine::ScriptedApplication>(config_.remote.packageIdentifier);
    device->reachability = reachability_;
    // The game takes ownership of the device; this plain pointer lets the driver go on setting
    // reachability and reading quitRequested. It is valid as long as game_ lives, which is why
    // EndRun clears it.
    engine::ScriptedApplication* deviceView = device.get();
    try {
        game_ = makeGame_(std::move(store), std::move(device));
    } catch (const prefs::StoreRefused& e) {
        Refuse(e.what());
        return;
    }
    device_ = deviceView;
    game_->world().random().Seed(config_.seed);
    if (clockStart_) game_->push().StartClockAt(*clockStart_, config_.seed);
    // A bad knob in the configuration stops the script, whereas one set by a script command merely
    // fails its line.
    if (std::string problem = game_->SetKnobs(config_.knobs); !problem.empty()) {
        out_ << problem << '\n';
        refused_ = true;
        return;
    }
    game_->Start();
    // The first frame belongs to the starting command, so the next line meets a game that has
    // already run one.
    Step(command, 1);
}

// Does no harm when no run is alive, so the commands that start one call it unconditionally.
void HeadlessDriver::EndRun() {
    // Replaced by a new bot rather than removed: a bot switched on stays on for the next run.
    if (bot_) bot_.emplace();  // what it held belonged to the run that ends
    desk_ = {};
    game_.reset();
    device_ = nullptr;
}

bool HeadlessDriver::NeedRun(const script::Command& command) {
    if (game_) return true;
    Failure(command, "no run of the game (fresh or start begins one)");
    return false;
}

// Runs up to `frames` frames, each of `seconds` or else 1/fps: at 50 fps that is 0.02. The bot and
// the desk act before the frame so that it sees their input. The loop checks game_ on each pass
// because a quit inside it ends the run.
void HeadlessDriver::Step(const script::Command& command, int frames, std::optional<float> seconds) {
    const float frameSeconds = seconds.value_or(1.0f / static_cast<float>(fps_));
    for (int i = 0; i < frames && game_ && !closed_; ++i) {
        if (bot_) bot_->Tick(game_->world());
        desk_.BeforeFrame(game_->world(), frameSeconds);
        game_->Frame(frameSeconds);
        desk_.AfterFrame(game_->world());
        // Sleeps a whole frame length on top of the work done, so real time runs no faster than
        // game time.
        if (realTime_) std::this_thread::sleep_for(std::chrono::duration<float>(frameSeconds));
        if (window_) {
            window_->HandleEvents(game_->world());
            window_->Present(game_->world());
            // Ends this loop; Run then reports the closed window and ends the run.
            closed_ = window_->closeRequested();
        }
        // The player closed the game: the process would end here, so the run does.
        if (device_->quitRequested) {
            out_ << "  the game quit after line " << command.line << '\n';
            EndRun();
        }
    }
}

// ---------------------------------------------------------------- outcomes

void HeadlessDriver::Echo(const script::Command& command) {
    // A say line would otherwise appear twice, and switching the echo needs no echo of its own.
    if (!echo_ || std::holds_alternative<script::Say>(command.action) ||
        std::holds_alternative<script::EchoCommands>(command.action))
        return;
    if (game_) {
        char time[32];
        std::snprintf(time, sizeof time, "[t=%.3f] ", game_->world().time().time);
        out_ << time;
    } else {
        out_ << "[no run] ";
    }
    // Flushed before the command runs, so that a --verbose log on stderr lands after the line that caused it.
    out_ << command.text << std::endl;
}

// Records the problem and lets the script go on; the count decides Run's exit code.
void HeadlessDriver::Failure(const script::Command& command, const std::string& problem) {
    out_ << "FAIL line " << command.line << ": " << problem << '\n';
    ++failed_;
}

void HeadlessDriver::Expectation(const script::Command& command, bool met, const std::string& expected,
                                 const std::string& got) {
    if (met) {
        ++passed_;
    } else {
        Failure(command, "expected " + expected + ", got " + got);
    }
}

// ---------------------------------------------------------------- runs and time

void HeadlessDriver::Do(const script::Command& c, const script::Fresh& a) {
    // The run goes first, so that its store is closed before the files under it are removed.
    EndRun();
    if (std::string problem = EmptyDataFolder(config_.dataDir); !problem.empty()) {
        Failure(c, problem);
        return;
    }
    if (!a.from.empty()) {
        // A relative source is found from the script's folder; an absolute one replaces that
        // folder in the joined path.
        if (std::string problem = CopySavedData(scriptFolder_ / a.from, config_.dataDir); !problem.empty()) {
            Failure(c, problem);
            return;
        }
    }
    StartRun(c);
}

void HeadlessDriver::Do(const script::Command&, const script::Seed& a) {
    // Takes effect at the next start, as the running game was seeded when it began.
    config_.seed = a.seed;
}

void HeadlessDriver::Do(const script::Command&, const script::Clock& a) {
    // Seconds since the Unix epoch. The running game's clock is untouched; later runs start from
    // this moment.
    clockStart_ = std::chrono::sys_seconds(std::chrono::seconds(a.start));
}

// A phone's reinstall: the app's own data and its push registration go; the
// store's receipts and the game-services account live with the player's
// accounts, so their files stay.
void HeadlessDriver::Do(const script::Command& c, const script::Reinstall&) {
    EndRun();
    // The names act as prefixes, so the journals beside these two databases are kept as well.
    if (std::string problem = EmptyDataFolder(config_.dataDir, {"purchases.sqlite3", "games.sqlite3"});
        !problem.empty()) {
        Failure(c, problem);
        return;
    }
    StartRun(c);
}

void HeadlessDriver::Do(const script::Command& c, const script::Start&) {
    // Starts again on the same saved data; the old run has to release its store before StartRun
    // opens it anew.
    EndRun();
    StartRun(c);
}

void HeadlessDriver::Do(const script::Command& c, const script::Quit&) {
    if (NeedRun(c)) EndRun();
}

void HeadlessDriver::Do(const script::Command& c, const script::Frames& a) {
    if (NeedRun(c)) Step(c, a.count);
}

void HeadlessDriver::Do(const script::Command& c, const script::Advance& a) {
    // A hair under a whole frame still counts as one, so "advance 0.5" at 60 fps is 30 frames.
    if (NeedRun(c)) Step(c, static_cast<int>(std::ceil(a.seconds * fps_ - 1e-6)));
}

void HeadlessDriver::Do(const script::Command&, const script::Fps& a) {
    fps_ = a.rate;
}

// Downloads and servers run on the clock: a script that meets them waits as a player would.
void HeadlessDriver::Do(const script::Command&, const script::RealTime& a) {
    realTime_ = a.on;
}

void HeadlessDriver::Do(const script::Command& c, const script::OneFrame& a) {
    // Gives this single frame its own length, whatever the frame rate, to play a hitch or a very
    // short frame.
    if (NeedRun(c)) Step(c, 1, a.seconds);
}

// ---------------------------------------------------------------- input and device

void HeadlessDriver::Do(const script::Command& c, const script::Press& a) {
    // Presses the button object directly, without a pointer, so something drawn over it does not
    // matter here; ExpectHittable checks that. Press comes last in the chain because it acts: it
    // is reached once the object is found, has a button and is shown.
    if (!NeedRun(c)) return;
    engine::GameObject* object = game_->world().Find(a.path);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!object) {
        Failure(c, "no object at " + a.path);
    } else if (!button) {
        Failure(c, a.path + " has no button");
    } else if (!Shown(*object)) {
        Failure(c, "the button at " + a.path + " is hidden");
    } else if (!button->Press()) {
        Failure(c, "the button at " + a.path + " is not pressable");
    }
}

void HeadlessDriver::Do(const script::Command& c, const script::Touch& a) {
    if (NeedRun(c)) game_->world().input().FeedTouch(0, {a.x, a.y}, a.phase);
}

void HeadlessDriver::Do(const script::Command& c, const script::Axis& a) {
    if (NeedRun(c)) game_->world().touchControls().SetAxis(a.control, a.axis, a.value);
}

void HeadlessDriver::Do(const script::Command& c, const script::Button& a) {
    if (NeedRun(c)) game_->world().input().FeedButton(a.name, a.down);
}

void HeadlessDriver::Do(const script::Command& c, const script::BackKey&) {
    if (NeedRun(c)) game_->world().input().FeedBackKey();
}

void HeadlessDriver::Do(const script::Command& c, const script::Desk& a) {
    if (NeedRun(c)) desk_.Apply(game_->world(), a.event);
}

// The network outlives runs: a script that cuts it keeps it cut for the next start.
void HeadlessDriver::Do(const script::Command&, const script::Net& a) {
    reachability_ = a.reachability;
    // A live device is changed at once; StartRun hands the remembered value to later ones.
    if (device_) device_->reachability = a.reachability;
}

void HeadlessDriver::Do(const script::Command& c, const script::PrefSet& a) {
    // Between runs the store is opened just for the write, as an installer or a test would.
    std::unique_ptr<prefs::Store> own = game_ ? nullptr : OpenStore(c);
    prefs::Store* store = game_ ? &game_->store() : own.get();
    // OpenStore has already reported why.
    if (!store) return;
    // The type the script wrote picks the saved kind, which ExpectPref later reads back.
    if (const int* whole = std::get_if<int>(&a.value)) {
        store->SetInt(a.key, *whole);
    } else {
        store->SetString(a.key, std::get<std::string>(a.value));
    }
}

void HeadlessDriver::Do(const script::Command& c, const script::Load& a) {
    if (!NeedRun(c)) return;
    if (!game_->world().HasScene(a.scene)) {
        Failure(c, "no scene named " + a.scene);
        return;
    }
    game_->world().LoadScene(a.scene);
}

void HeadlessDriver::Do(const script::Command& c, const script::Service& a) {
    if (!NeedRun(c)) return;
    if (std::string problem = game_->knobs().Set(a.name, a.knob, a.value); !problem.empty())
        Failure(c, problem);
}

void HeadlessDriver::Do(const script::Command& c, const script::DumpConfig&) {
    if (!NeedRun(c)) return;
    // The ad manager is a global the game's scenes bring up, so a live run alone does not
    // guarantee one.
    if (!AdManager::instance) {
        Failure(c, "no ad manager is running");
        return;
    }
    std::istringstream lines(DescribeAdSettings(*AdManager::instance));
    for (std::string line; std::getline(lines, line);)
        out_ << "  " << line << '\n';
}

void HeadlessDriver::Do(const script::Command&, const script::Bot& a) {
    // The bot lets go of what it holds in the world while it still exists; after the reset below
    // nothing could do so.
    if (!a.on && bot_ && game_) bot_->Release(game_->world());
    if (a.on) {
        // Also replaces a bot already on, which then starts over.
        bot_.emplace();
    } else {
        bot_.reset();
    }
}

void HeadlessDriver::Do(const script::Command&, const script::Say& a) {
    out_ << a.text << '\n';
}

void HeadlessDriver::Do(const script::Command&, const script::EchoCommands& a) {
    echo_ = a.on;
}

void HeadlessDriver::Do(const script::Command& c, const script::Screen&) {
    if (!NeedRun(c)) return;
    int count = 0;
    for (const engine::GameObject* root : game_->world().RootObjects())
        ListShown(*root, false, out_, count);
    if (count == 0) out_ << "  (no UI shown)\n";
}

void HeadlessDriver::Do(const script::Command& c, const script::Screenshot& a) {
    if (!NeedRun(c)) return;
    if (!window_) {
        Failure(c, "a screenshot needs the window; this script plays --headless");
        return;
    }
    // Screenshot fills `problem` when it returns false.
    if (std::string problem; !window_->Screenshot(game_->world(), a.file, problem)) Failure(c, problem);
}

// ---------------------------------------------------------------- expectations

void HeadlessDriver::Do(const script::Command& c, const script::ExpectScene& a) {
    if (!NeedRun(c)) return;
    // An empty name means that no scene is active, which the message spells out.
    const std::string& scene = game_->world().activeScene().name();
    Expectation(c, scene == a.name, "scene " + a.name, scene.empty() ? "no scene" : "scene " + scene);
}

// A missing object is neither shown nor hidden: the path is more likely wrong than the game.
void HeadlessDriver::Do(const script::Command& c, const script::ExpectShown& a) {
    if (!NeedRun(c)) return;
    const engine::GameObject* object = game_->world().Find(a.path);
    const std::string expected = a.path + (a.shown ? " shown" : " hidden");
    if (!object) {
        Expectation(c, false, expected, "no object at " + a.path);
    } else {
        // Asks about the whole chain of parents: an active object under an inactive one counts as
        // hidden.
        bool shown = Shown(*object);
        Expectation(c, shown == a.shown, expected, a.path + (shown ? " shown" : " hidden"));
    }
}

void HeadlessDriver::Do(const script::Command& c, const script::ExpectText& a) {
    if (!NeedRun(c)) return;
    const engine::GameObject* object = game_->world().Find(a.path);
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    const std::string expected = "text " + Quoted(a.text) + " at " + a.path;
    if (!object) {
        Expectation(c, false, expected, "no object at " + a.path);
    } else if (!text) {
        Expectation(c, false, expected, "no text label at " + a.path);
    } else {
        // The whole label must match exactly, case and spaces included.
        Expectation(c, text->text == a.text, expected, Quoted(text->text));
    }
}

// Works with or without a run: the live store is asked first, else one is opened for the question.
void HeadlessDriver::Do(const script::Command& c, const script::ExpectPref& a) {
    std::optional<prefs::Store::Value> value;
    if (game_) {
        value = game_->store().Peek(a.key);
    } else if (std::unique_ptr<prefs::Store> store = OpenStore(c)) {
        value = store->Peek(a.key);
    } else {
        // OpenStore has counted this failure already; an Expectation here would count it twice.
        return;
    }
    // The kind of the saved value says how to read what the script wrote: "7" is 7 for an integer key.
    bool met = false;
    // No value in the script means the key must be absent; a value given for an absent key leaves
    // `met` false.
    if (!a.value) {
        met = !value;
    } else if (value) {
        if (const auto* whole = std::get_if<std::int32_t>(&*value)) {
            // Compared as text, so "7" matches a saved 7 but "07" does not.
            met = *a.value == std::to_string(*whole);
        } else {
            met = *a.value == std::get<std::string>(*value);
        }
    }
    Expectation(c, met, "pref " + a.key + (a.value ? " " + *a.value : " absent"), Describe(value));
}

void HeadlessDriver::Do(const script::Command& c, const script::ExpectLog& a) {
    int found = log_.Find(a.text, logMark_);
    // Counted before the mark moves, so a miss reports how many lines were searched: 10 lines with
    // the mark at 4 give 6.
    size_t fresh = log_.Lines().size() - logMark_;
    if (found >= 0) logMark_ = static_cast<size_t>(found) + 1;
    Expectation(c, found >= 0, "a log line containing " + Quoted(a.text),
                "none among " + std::to_string(fresh) + " new log lines");
}

void HeadlessDriver::Do(const script::Command& c, const script::ExpectFill& a) {
    if (!NeedRun(c)) return;
    const engine::GameObject* object = game_->world().Find(a.path);
    const engine::Image* image = object ? object->GetComponent<engine::Image>() : nullptr;
    const std::string expected = "fill " + Number(a.fill) + " at " + a.path;
    // A missing object and an object without an image both end here; `object` tells which message
    // fits.
    if (!image) {
        Expectation(c, false, expected, object ? "no image at " + a.path : "no object at " + a.path);
    } else {
        // Fills are drawn from fractions, so half a percent is tolerated: 0.504 passes for 0.5 and
        // 0.506 does not.
        Expectation(c, std::fabs(image->fillAmount - a.fill) < 0.005f, expected,
                    "fill " + Number(image->fillAmount));
    }
}

void HeadlessDriver::Do(const script::Command& c, const script::ExpectTimescale& a) {
    if (!NeedRun(c)) return;
    float scale = game_->world().time().timeScale;
    // Much tighter than the fill check, so a slow-motion scale of 0.01 is still told from a pause
    // at 0.
    Expectation(c, std::fabs(scale - a.scale) < 1e-4f, "timescale " + Number(a.scale),
                "timescale " + Number(scale));
}

void HeadlessDriver::Do(const script::Command& c, const script::ExpectAxis& a) {
    if (!NeedRun(c)) return;
    const float value = game_->world().touchControls().GetAxis(a.control, a.axis);
    Expectation(c, std::fabs(value - a.value) < 0.005f, a.control + " " + a.axis + " " + Number(a.value),
                a.control + " " + a.axis + " " + Number(value));
}

void HeadlessDriver::Do(const script::Command& c, const script::ExpectHittable& a) {
    if (!NeedRun(c)) return;
    const engine::GameObject* object = game_->world().Find(a.path);
    const std::string expected = a.path + " pressed by a pointer at its centre";
    if (!object) {
        Expectation(c, false, expected, "no object at " + a.path);
        return;
    }
    // Judged on the interface as collected for drawing now, so objects covering the target count.
    // An empty text means that the pointer reaches it.
    const std::string problem = desktop::HitProblem(desktop::UiDrawList::Collect(game_->world()), *object);
    Expectation(c, problem.empty(), expected, problem);
}

// Each fault is a line of its own under the count of them.
void HeadlessDriver::Do(const script::Command& c, const script::ExpectNoOverlap&) {
    if (!NeedRun(c)) return;
    // The running tweens are passed along with the draw list, so the layout check knows what is
    // still in motion.
    const std::vector<std::string> faults =
        desktop::LayoutFaults(desktop::UiDrawList::Collect(game_->world()), game_->world().tweens());
    Expectation(c, faults.empty(), "no overlap", std::to_string(faults.size()) + " faults");
    for (const std::string& fault : faults)
        out_ << "  " << fault << '\n';
}
