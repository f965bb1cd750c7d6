#include <charconv>
#include <filesystem>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/Config.h"
#include "app/DataFolder.h"
#include "app/HeadlessDriver.h"
#include "app/Script.h"
#include "app/WindowPlay.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/engine/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: commando [--headless] [--data DIR] [--config FILE] [--seed N] [--remote URL] [--script FILE|-]\n"
    "                [--record FILE] [--verbose] [--trace]\n"
    "  (no --headless) play in a window; with --script, the window shows the script's run\n"
    "  --headless     run without a window, playing a script\n"
    "  --data DIR     folder of the saved data (overrides the configuration)\n"
    "  --config FILE  configuration file (default: assets/commando.toml)\n"
    "  --seed N       seed of the game's chance, 0..4294967295 (overrides the configuration)\n"
    "  --remote URL   folder address of the advertisement configuration (overrides the configuration)\n"
    "  --script FILE  the script to play; - reads it from standard input (required with --headless)\n"
    "  --record FILE  play in the window and write what the player did to FILE, a script that\n"
    "                 replays the game headless (the saved data it started from goes to FILE.data)\n"
    "  --verbose      also write the game's log to standard error\n"
    "  --trace        print each advertisement decision as it is taken\n";

// The window cannot open (no display, no font, no OpenGL): `make run` plays headless instead.
constexpr int kNoWindow = 3;

struct Arguments {
    bool headless = false;
    bool verbose = false;
    bool trace = false;
    std::optional<std::string> data;
    std::optional<std::string> config;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> remote;
    std::optional<std::string> script;
    std::optional<std::string> record;
};

// Nothing when the arguments make no sense; the caller prints the usage.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            args.headless = true;
        } else if (arg == "--verbose") {
            args.verbose = true;
        } else if (arg == "--trace") {
            args.trace = true;
        } else if (arg == "--data" && hasValue) {
            args.data = argv[++i];
        } else if (arg == "--config" && hasValue) {
            args.config = argv[++i];
        } else if (arg == "--remote" && hasValue) {
            args.remote = argv[++i];
        } else if (arg == "--script" && hasValue) {
            args.script = argv[++i];
        } else if (arg == "--record" && hasValue) {
            args.record = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            std::string_view text = argv[++i];
            std::uint32_t seed;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
            args.seed = seed;
        } else {
            return std::nullopt;
        }
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Arguments> args = ParseArguments(argc, argv);
    if (!args || (args->headless && !args->script) || (args->record && (args->headless || args->script))) {
        std::cerr << kUsage;
        return 2;
    }

    Config config;
    try {
        config = LoadConfig(args->config ? *args->config : COMMANDO_ASSETS_DIR "/commando.toml");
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
        for (const script::Error& error : parsed.errors) {
            std::cerr << scriptName << ':' << error.line << ": " << error.message << '\n';
        }
        if (!parsed.errors.empty()) return 2;
    }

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
        engine::Log::AddSink([](engine::LogLevel, std::string_view line) {
            if (line.starts_with("ads: ")) std::cout << "  " << line << '\n';
        });
    }
    std::unique_ptr<desktop::FrontEnd> window;
    if (!args->headless) {
        std::string problem;
        window = desktop::FrontEnd::Open(config.window, COMMANDO_ASSETS_DIR, problem);
        if (!window) {
            std::cerr << "commando: " << problem << '\n';
            return kNoWindow;
        }
        if (args->record) {
            const Recording recording{*args->record, args->config.value_or("")};
            return PlayInWindow(config, *window, &recording);
        }
        if (!args->script) return PlayInWindow(config, *window);
        window->playerInput = false;
    }
    HeadlessDriver driver(std::move(config), std::cout);
    if (args->script && *args->script != "-") driver.ReadFilesFrom(std::filesystem::path(*args->script).parent_path());
    if (!window) return driver.Run(parsed.commands);
    driver.ShowIn(*window);
    const int status = driver.Run(parsed.commands);
    engine::Log::Info("window: " + window->statistics());
    return status;
}
