/*
 * Pins down which addresses the game will resolve, open for the player or download. The three
 * checks answer in the same way, with a problem text that is empty when the address is accepted,
 * so the tables hold a fragment of the expected refusal or nothing. ResolveLink hands that text
 * back through a parameter besides its result, while PlayerLinkProblem and AddressProblem return
 * it. FilePath turns an accepted file address into a path on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/address/Address.h"

namespace {

struct ResolveCase {
    const char* name;
    const char* document;
    const char* link;
    const char* resolved;  // empty when refused
    const char* problem;   // part of the refusal; empty when resolved
};

class ResolveLinkTest : public ::testing::TestWithParam<ResolveCase> {};

// A link stays within its document's family: the web's from the web, a file's only from a file.
TEST_P(ResolveLinkTest, ResolvesWithinTheDocumentsFamilyOnly) {
    const ResolveCase& c = GetParam();
    // Filled beforehand so that the accepted cases prove ResolveLink clears an old message.
    std::string problem = "left over";
    EXPECT_EQ(http::ResolveLink(c.document, c.link, problem), c.resolved);
    // The problem text decides, not the resolved address: an empty link is accepted and resolves
    // to an empty string, just as a refused one does.
    if (*c.problem == 0) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// A relative link replaces the document's file name and then climbs: "../pictures/menu.png" from
// /remote/categoryxmls/Action.xml leaves categoryxmls and gives /remote/pictures/menu.png.
// Climbing past the root stops there, so "/x/../../y.png" becomes /y.png. A link that starts with
// // takes over the document's scheme, which is why it works from http: but makes a bad address
// from file:, where no host may stand. The scheme is compared without regard to case, and the
// refusal names it in small letters.
INSTANTIATE_TEST_SUITE_P(
    Links, ResolveLinkTest,
    ::testing::Values(
        ResolveCase{"Relative", "http://h.example/remote/allcomman.xml", "pictures/a.png",
                    "http://h.example/remote/pictures/a.png", ""},
        ResolveCase{"UpAFolder", "https://h.example/remote/categoryxmls/Action.xml", "../pictures/menu.png",
                    "https://h.example/remote/pictures/menu.png", ""},
        ResolveCase{"AboveTheTopStaysAtTheTop", "http://h.example/r/a.xml", "/x/../../y.png",
                    "http://h.example/y.png", ""},
        ResolveCase{"OtherHostSameScheme", "http://h.example/a.xml", "//cdn.example/y.png",
                    "http://cdn.example/y.png", ""},
        ResolveCase{"HttpsFromHttp", "http://h.example/a.xml", "https://cdn.example/y.png",
                    "https://cdn.example/y.png", ""},
        ResolveCase{"EmptyStaysEmpty", "http://h.example/a.xml", "", "", ""},
        ResolveCase{"RelativeInTheShippedCopy", "file:///game/assets/remote/categoryxmls/Action.xml",
                    "../pictures/menuad.png", "file:///game/assets/remote/pictures/menuad.png", ""},
        ResolveCase{"FileFromHttp", "http://h.example/a.xml", "file:///etc/passwd", "",
                    "may not lead to file:"},
        ResolveCase{"FileFromHttpInCapitals", "https://h.example/a.xml", "FILE:///proc/self/environ", "",
                    "may not lead to file:"},
        ResolveCase{"HttpFromFile", "file:///game/a.xml", "http://h.example/y.png", "",
                    "may not lead to http:"},
        ResolveCase{"OtherSchemeFromHttp", "http://h.example/a.xml", "ftp://h.example/y.png", "",
                    "may not lead to ftp:"},
        ResolveCase{"AHostInAFileLink", "file:///game/a.xml", "//elsewhere/y.png", "", "bad address"},
        ResolveCase{"NotALink", "http://h.example/a.xml", "javascript:alert(1)", "", "bad address"}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return info.param.name; });

// What the game opens for the player: web pages and store pages, nothing else.
TEST(PlayerLinkTest, OnlyWebAndStoreLinksAreOpened) {
    struct Case {
        const char* link;
        bool opened;
    };
    // The scheme has to be written out: an address without one is refused even if it would work in
    // a browser. The space in the market: search does not get that link refused.
    const Case cases[] = {
        {"https://commando.example.com/more-games.html", true},
        {"http://commando.example.com/exit.html", true},
        {"market://details?id=com.commando.game", true},
        {"market://search?q=pub:Halvek Games", true},
        {"javascript:alert(document.cookie)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"commando.example.com/more.html", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::string problem = http::PlayerLinkProblem(c.link);
        EXPECT_EQ(problem.empty(), c.opened) << c.link << ": " << problem;
        if (!c.opened) {
            // Every refusal carries the same wording, also for an empty link and for one without a
            // scheme.
            EXPECT_NE(problem.find("not an http:, https: or market: link"), std::string::npos) << problem;
        }
    }
}

// One reading of a download address, the one curl makes: what it cannot read is refused.
TEST(DownloadAddressTest, OnlyWholeWebAndFileAddressesAreFetched) {
    struct Case {
        const char* url;
        const char* problem;  // part of the refusal; empty when fetched
    };
    // A web address needs a host, and one without spaces. The ftp: address is well formed, so it
    // is refused for its scheme and not as a bad address.
    const Case cases[] = {
        {"https://config.example/commando/", ""},
        {"http://127.0.0.1:8080/remote/allcomman.xml", ""},
        {"file:///game/assets/remote/allcomman.xml", ""},
        {"http:///", "bad address"},
        {"https://", "bad address"},
        {"https://a b/", "bad address"},
        {"ftp://files.example/", "scheme \"ftp\" not allowed"},
        {"/etc/passwd", "bad address"},
    };
    for (const Case& c : cases) {
        const std::string problem = http::AddressProblem(c.url);
        if (*c.problem == 0) {
            EXPECT_EQ(problem, "") << c.url;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.url << ": " << problem;
        }
    }
    // Escapes are decoded on the way to a path, %20 becoming a space; an address that is not a
    // file: one gives no path at all.
    EXPECT_EQ(http::FilePath("file:///game/My%20Assets/a.xml"), "/game/My Assets/a.xml");
    EXPECT_EQ(http::FilePath("https://config.example/a.xml"), std::nullopt);
}

}  // namespace
