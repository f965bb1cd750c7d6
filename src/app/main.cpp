/*
 * Turns the command line into one run of the game: a person playing in the window, a script shown
 * in the window, or a script without one. Options are laid over the loaded configuration, so the
 * code that plays reads a single Config. Arguments, assets folder, configuration, content and
 * script are checked in that order, before the data folder is locked and a window opens, and each
 * step relies on the ones before it. The exit status is 2 for refused input or content, 3 when the
 * window cannot open, and otherwise what the run gives.
 */
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/Config.h"
#include "app/DataFolder.h"
#include "app/Folders.h"
#include "app/HeadlessDriver.h"
#include "app/Script.h"
#include "app/WindowPlay.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/engine/Log.h"

namespace {

// Goes to standard output for --help and to standard error after a bad argument. Parsing does not
// read it, so an option added to ParseArguments has to be added here by hand.
constexpr const char* kUsage =
    "usage: commando [--headless] [--data DIR] [--datadir DIR] [--config FILE] [--seed N] [--remote URL]\n"
    "                [--script FILE|-] [--record FILE] [--verbose] [--trace]\n"
    "       commando --help | --version\n"
    "  (no --headless) play in a window; with --script, the window shows the script's run\n"
    "  --headless     run without a window, playing a script\n"
    "  --data DIR     folder of the saved data (overrides the configuration)\n"
    "  --datadir DIR  folder of the game's assets (default: ../share/commando beside the game)\n"
    "  --config FILE  configuration file (default: $XDG_CONFIG_HOME/commando/commando.toml when it\n"
    "                 exists, else the commando.toml of the assets)\n"
    "  --seed N       seed of the game's chance, 0..4294967295 (overrides the configuration)\n"
    "  --remote URL   folder address of the advertisement configuration (overrides the configuration)\n"
    "  --script FILE  the script to play; - reads it from standard input (required with --headless)\n"
    "  --record FILE  play in the window and write what the player did to FILE, a script that\n"
    "                 replays the game headless (the saved data it started from goes to FILE.data)\n"
    "  --verbose      also write the game's log to standard error\n"
    "  --trace        print each advertisement decision as it is taken\n"
    "  --help         print this text and exit\n"
    "  --version      print the game's version and exit\n";

// The window cannot open (no display, no font, no OpenGL): `make run` plays headless instead.
constexpr int kNoWindow = 3;

// The options as typed, before any default applies. An empty optional means the option was not
// given and the configuration's value stays, so `--seed 0` still counts as a seed.
struct Arguments {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;
    bool trace = false;
    std::optional<std::string> data;
    std::optional<std::string> datadir;
    std::optional<std::string> config;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> remote;
    std::optional<std::string> script;
    std::optional<std::string> record;
};

// The arguments, or the one problem with them that the player is told (the first met).
std::variant<Arguments, std::string> ParseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. It is taken whatever it looks like, which lets `--script -`
        // through. The result is empty on success.
        const auto value = [&](std::optional<std::string>& into) -> std::string {
            if (i + 1 >= argc) return "option '" + std::string(arg) + "' needs a value";
            into = argv[++i];
            return {};
        };
        std::string problem;
        if (arg == "--help" || arg == "-h") {
            args.help = true;
        } else if (arg == "--version") {
            args.version = true;
        } else if (arg == "--headless") {
            args.headless = true;
        } else if (arg == "--verbose") {
            args.verbose = true;
        } else if (arg == "--trace") {
            args.trace = true;
        } else if (arg == "--data") {
            problem = value(args.data);
        } else if (arg == "--datadir") {
            problem = value(args.datadir);
        } else if (arg == "--config") {
            problem = value(args.config);
        } else if (arg == "--remote") {
            problem = value(args.remote);
        } else if (arg == "--script") {
            // Two scripts would have one of them silently ignored.
            if (args.script) return "option '--script' given twice";
            problem = value(args.script);
        } else if (arg == "--record") {
            problem = value(args.record);
        } else if (arg == "--seed") {
            std::optional<std::string> text;
            problem = value(text);
            if (problem.empty()) {
                std::uint32_t seed;
                // For an unsigned type from_chars accepts neither a sign nor leading spaces, so
                // "-1" fails, and 4294967296 fails as out of range. It stops at the first
                // character that is no digit: "12x" parses as 12, and only the comparison of `end`
                // with the end of the text refuses it. `seed` has no value until these tests pass.
                auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
                if (text->empty() || ec != std::errc() || end != text->data() + text->size())
                    return "--seed: '" + *text + "' is not a number 0..4294967295";
                args.seed = seed;
            }
        } else {
            return "unknown option '" + std::string(arg) + "'";
        }
        if (!problem.empty()) return problem;
    }
    // Checked after the loop because options come in any order: the script may follow --headless.
    // Help and version play nothing, so they need no script.
    if (args.headless && !args.script && !args.help && !args.version) return "--headless needs --script FILE";
    if (args.record && (args.headless || args.script))
        return "--record plays in the window, without --headless or --script";
    return args;
}

// The models the window draws the missions with, read while it opens; only a window reads them.
std::shared_ptr<const models::ModelLoader> LoadModels() {
    // Needs the content loaded and the assets folder set, so main calls it after both.
    ModelNames names = ModelNamesOf(Game::Content());
    return std::make_shared<const models::ModelLoader>(AssetsDir() / "models", std::move(names.kinds),
                                                       std::move(names.weapons));
}

// A window that closed itself for a broken model stops the game as bad content does.
int Ended(const desktop::FrontEnd& window, int status) {
    // The window is passed by reference, so `stopped` is read after the run that the status
    // argument stands for. A broken model replaces even a status of 0.
    if (window.stopped.empty()) return status;
    std::cerr << "commando: " << window.stopped << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::variant<Arguments, std::string> parsedArgs = ParseArguments(argc, argv);
    if (const std::string* problem = std::get_if<std::string>(&parsedArgs)) {
        std::cerr << "commando: " << *problem << '\n' << kUsage;
        return 2;
    }
    // Points into `parsedArgs`, which must stay alive and unchanged for as long as `args` is used.
    const Arguments* args = &std::get<Arguments>(parsedArgs);
    // Answered before the assets and the configuration are looked for, so help and version work
    // without either. Help wins when both are given.
    if (args->help) {
        std::cout << kUsage;
        return 0;
    }
    if (args->version) {
        std::cout << "commando " COMMANDO_VERSION "\n";
        return 0;
    }

    // Must come before the first AssetsDir() below.
    if (std::string problem = UseAssetsDir(args->datadir, argv[0]); !problem.empty()) {
        std::cerr << "commando: " << problem << '\n';
        return 2;
    }

    // The player's own configuration, when there is one, in place of the one the game ships.
    std::filesystem::path configFile = AssetsDir() / "commando.toml";
    // A file named with --config is taken without a test, so a mistyped name does not quietly fall
    // back on another file. The player's file counts only as a regular file; the error_code
    // overload gives false instead of throwing when it cannot be examined.
    if (args->config) {
        configFile = *args->config;
    } else if (std::error_code error; std::filesystem::is_regular_file(UserConfigFile(), error)) {
        configFile = UserConfigFile();
    }
    Config config;
    try {
        config = LoadConfig(configFile);
    } catch (const ConfigError& e) {
        std::cerr << "commando: " << e.what() << '\n';
        return 2;
    }
    if (args->data) config.dataDir = *args->data;
    if (args->seed) config.seed = *args->seed;
    if (args->remote) {
        if (std::string problem = RemoteBaseProblem(*args->remote); !problem.empty()) {
            std::cerr << "commando: --remote " << *args->remote << ": " << problem << '\n';
            return 2;
        }
        config.remote.baseUrl = *args->remote;
    }
    // Checked before the window opens: the copy would be made over the data the game then plays.
    if (args->record) {
        // Comes after --data is applied, since it must judge the folder that will really be played
        // on.
        if (std::string problem = RecordingProblem(config.dataDir, *args->record); !problem.empty()) {
            std::cerr << "commando: --record " << *args->record << ": " << problem << '\n';
            return 2;
        }
    }
    try {
        Game::Content();  // bad content stops the game here, not in the middle of a run
    } catch (const ContentError& e) {
        std::cerr << "commando: " << e.what() << '\n';
        return 2;
    }

    script::Script parsed;
    if (args->script) {
        const std::string scriptName = *args->script == "-" ? "stdin" : *args->script;
        std::variant<std::string, script::Error> text = script::ReadFile(*args->script, std::cin);
        if (const auto* error = std::get_if<script::Error>(&text)) {
            if (error->line == 0) {
                std::cerr << "commando: " << scriptName << ": " << error->message << '\n';
            } else {
                std::cerr << scriptName << ':' << error->line << ": " << error->message << '\n';
            }
            return 2;
        }
        parsed = script::Parse(std::get<std::string>(text));
        // Every bad line is printed before the game gives up, so one run shows them all.
        for (const script::Error& error : parsed.errors) {
            std::cerr << scriptName << ':' << error.line << ": " << error.message << '\n';
        }
        if (!parsed.errors.empty()) return 2;
    }

    // Declared before the window and the driver, so it is destroyed after them and the folder
    // stays locked while either exists.
    DataFolderLock dataLock;  // held until the game ends
    if (std::string problem = dataLock.Take(config.dataDir); !problem.empty()) {
        std::cerr << "commando: " << problem << '\n';
        return 2;
    }

    // A script's output is its own lines; a player at a window sees the
    // warnings and errors on the terminal, and everything with --verbose.
    const bool playing = !args->headless && !args->script;
    engine::Log::SetStderrEnabled(args->verbose || playing);
    if (playing && !args->verbose) engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    // The ad pacing logs every decision with its reason; a developer tuning
    // the configuration reads them between the script's own lines.
    if (args->trace) {
        // Captures nothing, so it can go on being called after this block ends.
        engine::Log::AddSink([](engine::LogLevel, std::string_view line) {
            if (line.starts_with("ads: ")) std::cout << "  " << line << '\n';
        });
    }
    // Stays null in a headless run, which is tested again below. It is declared before the driver
    // so that it outlives it.
    std::unique_ptr<desktop::FrontEnd> window;
    if (!args->headless) {
        std::shared_ptr<const models::ModelLoader> models = LoadModels();
        // The surfaces' textures are decoded on a thread of their own while the models load and the window
        // opens.
        std::string textureProblem;
        // The thread writes `textureProblem` through a reference, so the string is declared first:
        // on an early exit the future is destroyed before it, and that waits for the thread.
        std::future<std::optional<std::vector<desktop::SurfaceTexture>>> textures =
            std::async(std::launch::async, [&textureProblem] {
                return desktop::LoadSurfaceTextures(AssetsDir() / "textures", textureProblem);
            });
        std::string problem;
        window = desktop::FrontEnd::Open(config.window, AssetsDir(), problem);
        // Waits for the thread, even when the window failed to open; `textureProblem` may be read
        // only after this.
        std::optional<std::vector<desktop::SurfaceTexture>> surfaces = textures.get();
        if (!surfaces) {
            std::cerr << "commando: " << textureProblem << '\n';
            return 2;
        }
        if (!window) {
            // A broken model is the game's own fault, named before the machine's.
            models->Wait();
            // Status 3 is kept for a machine that cannot show a window. With a broken model the
            // status is 2, so `make run` does not go on to play headless with bad content.
            if (!models->set()) problem = models->problem();
            std::cerr << "commando: " << problem << '\n';
            return models->set() ? kNoWindow : 2;
        }
        // Handed over without waiting for the models to finish; one found broken later shows up in
        // `stopped`, which Ended reports.
        window->models = std::move(models);
        window->textures = std::make_shared<const std::vector<desktop::SurfaceTexture>>(std::move(*surfaces));
        if (args->record) {
            // Holds the configuration's name only when --config was given; when empty, the replay
            // command in the recording leaves that option out.
            const Recording recording{*args->record, args->config.value_or("")};
            return Ended(*window, PlayInWindow(config, *window, &recording));
        }
        if (!args->script) return Ended(*window, PlayInWindow(config, *window));
        window->playerInput = false;
    }
    // The configuration is moved away here, so nothing below may read it.
    HeadlessDriver driver(std::move(config), std::cout);
    // Files a script names are found from its own folder: for `scripts/a.txt` that is `scripts`. A
    // script from standard input has no folder, so none is set.
    if (args->script && *args->script != "-")
        driver.ReadFilesFrom(std::filesystem::path(*args->script).parent_path());
    if (!window) return driver.Run(parsed.commands);
    driver.ShowIn(*window);
    const int status = driver.Run(parsed.commands);
    engine::Log::Info("window: " + window->statistics());
    return Ended(*window, status);
}
