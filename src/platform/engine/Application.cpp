/*
 * Open is reached only when the link check returns an empty problem; otherwise the call ends with
 * a warning in the log.
 */
#include "platform/engine/Application.h"

#include <string>

#include "platform/address/Address.h"
#include "platform/engine/Log.h"

namespace engine {

void Application::OpenURL(std::string_view url) {
    if (std::string problem = http::PlayerLinkProblem(url); !problem.empty()) {
        Log::Warning("Link not opened, " + problem + ": " + std::string(url));
        return;
    }
    Open(url);
}

}  // namespace engine
