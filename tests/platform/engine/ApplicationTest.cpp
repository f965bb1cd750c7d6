#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace {

// Whatever part of the game asks, a link the player is sent to is a web or a
// store page; anything else is refused with a line that names it.
TEST(ApplicationTest, OpenURLOpensOnlyWebAndStoreLinks) {
    engine::CapturingSink log;
    engine::ScriptedApplication app;
    const std::vector<std::string> opened = {"https://commando.example.com/more-games.html",
                                             "market://search?q=pub:Halvek Games"};
    const std::vector<std::string> refused = {"javascript:alert(1)", "file:///etc/passwd",
                                              "intent://scan/#Intent;end"};
    for (const std::string& link : {opened[0], refused[0], refused[1], opened[1], refused[2]})
        app.OpenURL(link);
    EXPECT_EQ(app.openedUrls, opened);
    for (const std::string& link : refused) {
        EXPECT_TRUE(log.Contains("Link not opened, not an http:, https: or market: link")) << link;
        EXPECT_TRUE(log.Contains(": " + link)) << link;
    }
}

}  // namespace
