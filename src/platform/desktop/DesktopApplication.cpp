#include "platform/desktop/DesktopApplication.h"

#include "platform/desktop/FrontEnd.h"
#include "platform/engine/Log.h"

namespace desktop {

void DesktopApplication::Open(std::string_view url) {
    const std::string link(url);
    // Only web pages go to the browser: a link out of the game's configuration
    // must not start whatever program a desktop binds to some other scheme.
    if (link.starts_with("https://") || link.starts_with("http://")) {
        engine::Log::Info("window: opening " + link + " in the browser");
        if (std::string problem; !window_.OpenInBrowser(link, problem))
            engine::Log::Warning("window: cannot open " + link + ": " + problem);
        return;
    }
    engine::Log::Info("window: a phone would open " + link);
}

}  // namespace desktop
