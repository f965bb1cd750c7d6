#include "platform/desktop/FrontEnd.h"

#ifndef COMMANDO_FRONT_END_BUILT_IN
#include <dlfcn.h>
#endif

#include <system_error>
#include <vector>

namespace desktop {

namespace {

const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

using OpenFunction = FrontEnd* (*)(const WindowSettings&, const std::filesystem::path&, std::string&);

}  // namespace

#ifdef COMMANDO_FRONT_END_BUILT_IN
}  // namespace desktop

// A program with no modules (the browser's) carries the window's code itself.
extern "C" desktop::FrontEnd* commando_open_front_end(const desktop::WindowSettings&,
                                                      const std::filesystem::path&, std::string&);

namespace desktop {
namespace {

OpenFunction LoadModule(std::string&) {
    return commando_open_front_end;
}

}  // namespace
#else
namespace {

constexpr const char* kModule = "commando-window.so";
constexpr const char* kEntry = "commando_open_front_end";

// The module sits under lib/commando beside the program in a build, and
// under ../lib/commando from the program's bin folder once installed.
std::vector<std::filesystem::path> ModulePlaces() {
    std::error_code ec;
    // The link names the running program itself, so the working directory does not matter.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path folder = program.parent_path();
    // For a program in /opt/game/bin this gives /opt/game/bin/lib/commando first, then
    // /opt/game/lib/commando.
    return {folder / "lib" / "commando" / kModule, folder.parent_path() / "lib" / "commando" / kModule};
}

// Loaded once and kept: the front ends it makes run its code until the end.
OpenFunction LoadModule(std::string& problem) {
    // Set only on success, so a call after a failure searches again.
    static OpenFunction open = nullptr;
    if (open) return open;
    std::string tried;
    for (const std::filesystem::path& place : ModulePlaces()) {
        std::error_code ec;
        // Only a missing file moves the search on. A module that exists but does not load ends it,
        // so its own error is the one reported.
        if (!std::filesystem::exists(place, ec)) {
            tried += (tried.empty() ? "" : ", ") + place.string();
            continue;
        }
        // RTLD_NOW resolves the module's functions here, so a missing one fails now and not in the
        // middle of play.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            problem = std::string("no window: cannot load its module: ") + dlerror();
            return nullptr;
        }
        // Looked up by its plain name, so the module must export it with C linkage; the cast
        // cannot check that the signature matches OpenFunction.
        open = reinterpret_cast<OpenFunction>(dlsym(module, kEntry));
        if (!open) problem = "no window: " + place.string() + " is not the window's module: " + dlerror();
        return open;
    }
    problem = std::string("no window: its module ") + kModule + " is in none of " +
              (tried.empty() ? "the places looked in" : tried);
    return nullptr;
}

}  // namespace
#endif

std::chrono::steady_clock::time_point FrontEnd::ProgramStart() {
    return kProgramStart;
}

std::unique_ptr<FrontEnd> FrontEnd::Open(const WindowSettings& settings, const std::filesystem::path& assets,
                                         std::string& problem) {
    OpenFunction open = LoadModule(problem);
    // The caller takes ownership of the raw pointer the module returns.
    return std::unique_ptr<FrontEnd>(open ? open(settings, assets, problem) : nullptr);
}

}  // namespace desktop
