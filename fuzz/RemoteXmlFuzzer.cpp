// The game's own boot scene reading the remote configuration from a copy of
// the one shipped under assets/remote/, where the file COMMANDO_FUZZ_REMOTE_FILE
// ("allcomman.xml" or the category file) is the fuzzer's input: each input is
// fetched, parsed and applied, and the pictures it names are asked for, as at
// a real start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Config.h"
#include "app/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Store.h"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    std::string name = (fs::temp_directory_path() / "commando-remote-XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    Folder() = name;
    std::atexit(RemoveFolder);
    // The XML files only: decoding the same pictures again would take most of each run and test
    // nothing of the file, so every picture link leads nowhere, as a dead link would.
    const fs::path remote = fs::path(COMMANDO_ASSETS_DIR) / "remote";
    fs::copy(remote / "allcomman.xml", Folder());
    fs::copy(remote / "categoryxmls", Folder() / "categoryxmls");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(Folder() / COMMANDO_FUZZ_REMOTE_FILE, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RemoteSettings remote;
    remote.baseUrl = "file://" + Folder().string() + "/";
    Game game(std::make_unique<prefs::MemoryStore>(), std::make_unique<engine::ScriptedApplication>(),
              remote);
    game.Start();
    // Local files arrive at the first poll: both files, then the pictures they name.
    for (int frame = 0; frame < 5 || (game.downloads().pendingCount() > 0 && frame < 60); ++frame)
        game.Frame(1.0f / 60);
    return 0;
}
