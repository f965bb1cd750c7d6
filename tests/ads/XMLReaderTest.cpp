/*
 * Runs the reading of the remote configuration end to end: a loopback HTTP server hands out the
 * XML and pictures, a small boot scene holds the manager, the reader and the pages, and the
 * outcome is compared as text lines of the settings dump. A test serves its files and sets limits,
 * reachability and stored keys first, then calls Boot, which builds the download service and
 * starts the scene, then Settle, which lets the downloads finish while game time stands still.
 * Changed then gives what differs from the lines Boot recorded, and SceneAt moves the clock on for
 * the cases that wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdSettingsDump.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/WebViewController.h"
#include "ads/WelcomeGiftPage.h"
#include "ads/XMLReader.h"
#include "app/Config.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/bridge/AndroidBridge.h"
#include "platform/services/http/DownloadService.h"
#include "platform/services/http/HttpFixture.h"
#include "progress/Keys.h"

namespace {

using Lines = std::vector<std::string>;

// The two paths belong together. Boot gives the manager only the address of the common file, and
// the category file is then asked for beside it, under the name that goes with the Action
// category. A test that points AllCommonUrl elsewhere therefore moves both files.
constexpr const char* kCommonPath = "/allcomman.xml";
constexpr const char* kCategoryPath = "/categoryxmls/Action.xml";
// Serves both as the reader's package identifier and as the element name in the category file; the
// reader finds the game's own element because the two are equal.
constexpr const char* kGame = "com.commando.game";
// The log texts must match what the reader writes, since Count searches for them as plain
// fragments. Each unreadable file writes one, so a run where both files fail counts two.
constexpr const char* kDownloadError = "---------- error DoSomething";
constexpr const char* kParseError = "----------------Error loading :\n";

// Every row of the common file, each with a value that differs from the manager's default.
const std::string kCommon = R"(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="3_5_8" ShareInLvls="4_9"/>
  <Coins RateCoins="150" ShareCoins="120"/>
  <DiscountPop Menu="1_4" UPLS="5_6"/>
  <AdType RotationType="0_1_2" RotationRewardType="0_0_3"/>
  <Desc RateDesc="Rate us" ShareDesc="Tell a friend"/>
  <Addelay lcaddelay="1.5" lfaddelay="2.25" prelfdelay="0.5" upldelay="2.5" Addelay="45"/>
  <shareLink urlFB="https://share.example/commando"/>
  <AdIn pages="1_2_3_0_5_0"/>
  <Notification onesignal="common-app_common-project"/>
</GameData>
)";

// What kCommon changes, in reading order, as the settings dump and the push identifiers show it.
const Lines kCommonApplied = {
    "RatingPopInLevels = [3, 5, 8]",
    "SharingPopInLevels = [4, 9]",
    "RateCoins = 150",
    "ShareCoins = 120",
    "DiscountPopInMenu = [1, 4]",
    "UnlockPopIn_UP_LS = [5, 6]",
    "RotationAdsList = [0, 1, 2]",
    "RotationVideoAdsList = [0, 0, 3]",
    "AdIndexAtRAdsList = 1",  // the rotation starts over on the new lists, skipping empty slots
    "AdIndexAtVideoRAdsList = 2",
    "RateDesc = \"Rate us\"",
    "ShareDesc = \"Tell a friend\"",
    "LcAdDelay = 1.5",
    "LfAdDelay = 2.25",
    "PreLfAdDelay = 0.5",
    "LsAdDelay = 2.5",
    "UpgradeAdDelay = 2.5",
    "AdDelay = 45",
    "LastAdShownTime = -45",
    "ShareUrl = \"https://share.example/commando\"",
    "AdInPages = [1, 2, 3, 0, 5, 0]",
    "OneSignalAppID = \"common-app\"",
    "GoogleProjectID = \"common-project\"",
};

// Builds a category file with an element for one game and the shared one, with different links in
// each, so a test can tell from a single value which element was read. Only the shared element has
// push identifiers and its picture is empty; a test that wants identifiers on the game's element
// edits them in.
std::string Category(const std::string& gameElement, const std::string& mimg) {
    return "<games>\n"
           "  <" +
           gameElement + " mimg=\"" + mimg +
           "\" linkto=\"market://details?id=com.own.pick\""
           " MgLink=\"https://own.example/more\" exitLink=\"https://own.example/exit\"/>\n"
           "  <common onesignal=\"shared-app_shared-project\" mimg=\"\" "
           "linkto=\"market://details?id=com.shared\""
           " MgLink=\"https://shared.example/more\" exitLink=\"https://shared.example/exit\"/>\n"
           "</games>\n";
}

// Every `from` in `text` made `to`; a test whose edit finds nothing fails.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The text to find must not be empty: an empty one matches wherever the search resumes, and
    // the loop would not end.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The search resumes behind the inserted text, so a replacement may contain what it replaces.
    // Tests rely on this when they turn "</GameData>" into "<moregames .../></GameData>"; resuming
    // at the same place would find the new closing tag again and insert without end.
    for (; at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Reads the file in binary mode so that no byte of the picture is translated on the way. A file
// that cannot be opened gives empty bytes as well, so the check below reports a wrong name too.
std::string Picture(const char* name) {
    std::ifstream file(std::string(COMMANDO_ASSETS_DIR) + "/remote/pictures/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << name;
    return bytes.str();
}

// Serves each test's files by path from a real HTTP server on loopback and counts the requests.
class RemoteFiles {
public:
    RemoteFiles() {
        // The handler runs on the server's side while the test thread calls Serve and Hits, so
        // both maps are touched only under the mutex. The pattern takes in all paths, and the
        // request is counted before the lookup, so one answered with 404 counts as a hit too.
        loopback_.server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++hits_[request.path];
            auto found = replies_.find(request.path);
            if (found == replies_.end()) {
                response.status = 404;
                return;
            }
            response.status = found->second.status;
            response.set_content(found->second.body, "application/octet-stream");
        });
        loopback_.Start();
    }
    // A second call for the same path replaces the first reply. The lock lets files be added while
    // the server is already running, which it is from the constructor on.
    void Serve(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        replies_[path] = {status, std::move(body)};
    }
    // Looks the path up without adding it, so a path that was never requested reads as 0 and the
    // map stays as the server filled it.
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto found = hits_.find(path);
        return found == hits_.end() ? 0 : found->second;
    }
    // Includes requests that got a 404, so a test can count how often the game went to the network
    // at all, whether or not a file was there.
    int AllHits() const {
        std::lock_guard lock(mutex_);
        int all = 0;
        for (const auto& [path, count] : hits_)
            all += count;
        return all;
    }
    std::string Url(const std::string& path) const { return loopback_.Url(path); }

private:
    struct Reply {
        int status;
        std::string body;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    httptest::LoopbackServer loopback_;  // last: its thread stops before the replies go
};

// The web-view activity as a list of the calls it got: "Method arg ...".
class RecordingBridge : public bridge::AndroidBridge {
public:
    void CallStatic(std::string_view, std::string_view method,
                    const std::vector<std::string>& args) override {
        std::string call(method);
        for (const std::string& arg : args)
            call += " " + arg;
        calls.push_back(call);
    }
    Lines calls;
};

// The boot scene's long-lived kit as far as the remote configuration reaches it: one surviving
// object with the ad manager and the reader, the pages it hands pictures and links to, and an
// empty menu at build position 1. The welcome gift was given in an earlier run.
class XMLReaderTest : public ::testing::Test {
protected:
    // Errors are provoked on purpose in many cases, so the log is kept off stderr; the capturing
    // sink still collects it for Count. The switch is not part of the fixture object, which is why
    // the destructor turns it back on for the tests that follow. A test may overwrite the gift key
    // afterwards, as long as it does so before Boot.
    XMLReaderTest() {
        engine::Log::SetStderrEnabled(false);
        progress::Set(store, progress::IsGotWelcomeGift, progress::True);
    }
    ~XMLReaderTest() override { engine::Log::SetStderrEnabled(true); }

    // Order matters here. The download service is built from the limits as they stand now, so a
    // test changes them earlier. beforeWake runs at the end of the scene builder, when the kit and
    // pages exist, and is the place to change addresses, category or package. It is copied into
    // the builder because the world keeps that function after this call has returned.
    void Boot(const std::function<void(AdManager&, XMLReader&)>& beforeWake = {}) {
        downloads = std::make_unique<http::DownloadService>(limits);
        world.RegisterScene("Boot", 0, [this, beforeWake](engine::World& w) {
            engine::GameObject& kit = w.CreateObject("AdManager");
            manager = &kit.AddComponent<AdManager>();
            manager->AllCommonUrl = files.Url(kCommonPath);
            manager->Game_Category = AdManager::GameCategory::Action;
            reader = &kit.AddComponent<XMLReader>();
            reader->downloads = downloads.get();
            reader->packageIdentifier = kGame;
            BuildPages(w);
            if (beforeWake) beforeWake(*manager, *reader);
        });
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.LoadScene(0);
        world.Step(0);
        // Taken before Settle first polls the downloads, so these lines hold the starting values
        // that Changed compares against.
        defaults = Snapshot();
    }

    // Wires only the parts the reader's results reach: an image for the menu picture, a strip for
    // the more-games pictures, the recording bridge for the links, and the gift page that can hold
    // up the change to the menu.
    void BuildPages(engine::World& w) {
        engine::GameObject& menuAd = w.CreateObject("MenuAdPage");
        menuAdPicture = &w.CreateObject("MenuAdImg", &menuAd).AddComponent<engine::Image>();
        MenuAdPage& page = menuAd.AddComponent<MenuAdPage>();
        page.MenuAdImg = menuAdPicture;
        page.CloseBtn = &w.CreateObject("Close", &menuAd);

        engine::GameObject& stripObject = w.CreateObject("LCMoreGames");
        strip = &stripObject.AddComponent<LCMoreGames>();
        // Three entries, as many as the largest more-games list the tests send, each with a child
        // that holds the picture. The strip is expected to report the same number once it is
        // built.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& entry = w.CreateObject("Entry" + std::to_string(i), &stripObject);
            w.CreateObject("Picture", &entry).AddComponent<engine::Image>();
            strip->MGList.push_back(&entry);
        }

        w.CreateObject("WebViewController").AddComponent<WebViewController>().androidBridge = &bridge;

        engine::GameObject& gift = w.CreateObject("WelcomeGiftPage");
        WelcomeGiftPage& giftPage = gift.AddComponent<WelcomeGiftPage>();
        giftPage.PopUp = &w.CreateObject("PopUp", &gift);
        giftPage.ClaimBtn = &w.CreateObject("Claim", giftPage.PopUp).AddComponent<engine::Button>();
    }
    // Keeps only the calls that prepare a web page, in the order made, so other calls to the
    // bridge do not disturb the comparison.
    Lines PagesPrepared() const {
        Lines prepared;
        for (const std::string& call : bridge.calls) {
            if (call.starts_with("LoadDummy")) prepared.push_back(call);
        }
        return prepared;
    }

    // Polls and steps with the game clock held still until no download is left and every routine
    // has gone on from what it waited for, so no test depends on how fast the network is.
    void Settle() {
        // One idle round is not enough: a routine woken by a finished file may go on to request a
        // picture in the next step. Any pending download sets the count back to 0, and three idle
        // rounds in a row end the loop. The sleep happens only while something is pending, so
        // 20000 rounds give a stuck download at least 20 seconds before the check fails.
        int quiet = 0;
        for (int i = 0; i < 20000 && quiet < 3; ++i) {
            downloads->Poll();
            world.Step(0);
            quiet = downloads->pendingCount() == 0 ? quiet + 1 : 0;
            if (quiet == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(quiet, 3) << "downloads still pending";
    }
    // Steps in quarters of a second until the clock reaches the given time; the small tolerance
    // avoids one step too many if the sum falls a hair short. The clock only goes forward, so
    // calls in one test must ask for rising times. From 0, SceneAt(7.75) takes 31 steps and a
    // following SceneAt(8.5) three more, which puts the manager's 8 seconds between them.
    std::string SceneAt(double gameSeconds) {
        while (world.time().time + 1e-9 < gameSeconds)
            world.Step(0.25f);
        return world.activeScene().name();
    }

    // The settings dump, then the push identifiers the reader holds.
    Lines Snapshot() const {
        // The dump is cut into lines so that settings compare one by one. The two push identifiers
        // stay at the end, and the expected lists count on that place.
        Lines lines;
        std::istringstream dump(DescribeAdSettings(*manager));
        for (std::string line; std::getline(dump, line);)
            lines.push_back(line);
        lines.push_back("OneSignalAppID = \"" + reader->OneSignalAppID + "\"");
        lines.push_back("GoogleProjectID = \"" + reader->GoogleProjectID + "\"");
        return lines;
    }
    // The lines that differ from the defaults the run started with.
    Lines Changed() const {
        // A line counts as changed when its exact text is not among the defaults, and the order of
        // the dump is kept. A setting that is written with its default value does not show up
        // here, so test values have to differ from the defaults.
        Lines changed;
        for (const std::string& line : Snapshot()) {
            if (std::find(defaults.begin(), defaults.end(), line) == defaults.end()) changed.push_back(line);
        }
        return changed;
    }
    // Counts log lines that contain the fragment, not occurrences, so a line holding it twice adds
    // one.
    size_t Count(std::string_view fragment) const {
        return static_cast<size_t>(
            std::count_if(sink.Lines().begin(), sink.Lines().end(),
                          [&](const auto& line) { return line.text.find(fragment) != std::string::npos; }));
    }

    // The order of these members is also the order of their lifetimes: the world is declared after
    // the sink, bridge, downloads, store and application, so it is destroyed before them and its
    // objects can still use them while they go.
    engine::CapturingSink sink;
    RecordingBridge bridge;
    RemoteFiles files;
    http::Limits limits;
    std::unique_ptr<http::DownloadService> downloads;  // outlives the world, whose routines await it
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    // Null until the scene builder inside Boot has run, and owned by the world. Snapshot reads
    // through manager and reader, so it cannot be called before Boot.
    AdManager* manager = nullptr;
    XMLReader* reader = nullptr;
    engine::Image* menuAdPicture = nullptr;
    LCMoreGames* strip = nullptr;
    Lines defaults;
};

// ---------------------------------------------------------------- both files in full

TEST_F(XMLReaderTest, AppliesEveryRowOfBothFilesAndOpensTheMenuWhenItsPictureArrives) {
    files.Serve(kCommonPath, kCommon);
    // The picture link is relative to the file it stands in: "../pictures/menu.png" in
    // "/categoryxmls/Action.xml" leads to "/pictures/menu.png", where the next line serves it.
    files.Serve(kCategoryPath, Category(kGame, "../pictures/menu.png"));
    files.Serve("/pictures/menu.png", Picture("menuad.png"));
    Boot();
    Settle();

    const Lines category = {
        "MenuAdImgLink = \"" + files.Url("/pictures/menu.png") + "\"",  // relative to the category file
        "MenuAdLinkTo = \"market://details?id=com.own.pick\"",
        "MgLink = \"https://own.example/more\"",
        "ExitLink = \"https://own.example/exit\"",
        "menuAdImg = 512 x 256",
    };
    // The game's element has no onesignal attribute here, so the identifiers of the common file
    // stay and remain the last two lines. The category values go in just ahead of them, which
    // matches their place in the dump.
    Lines expected = kCommonApplied;
    expected.insert(expected.end() - 2, category.begin(), category.end());  // before the push identifiers
    EXPECT_EQ(Changed(), expected);
    EXPECT_EQ(PagesPrepared(), (Lines{"LoadDummyExitView https://own.example/exit",
                                      "LoadDummyMoreGamesView https://own.example/more"}));
    // The page must show the very picture the manager holds, not merely one of the same size.
    EXPECT_EQ(menuAdPicture->texture, manager->menuAdImg);
    EXPECT_EQ(world.activeScene().name(), "Menu");
    EXPECT_EQ(world.time().time, 0);  // at once, not after the 8 seconds the manager allows
    EXPECT_EQ(Count("------------------------XML Reader Start"), 1u);
    EXPECT_EQ(Count("------------------------MenuAdXML Reader Start"), 1u);
    EXPECT_EQ(Count("------------------------ loaded"), 2u);
    EXPECT_EQ(Count("---------- OpenMenuScene from XML Reader is Menuloaded=false"), 1u);
}

// ---------------------------------------------------------------- the common file, value by value

struct CommonCase {
    const char* name;
    // The text must occur in kCommon, or Replaced fails the test, and each occurrence is changed.
    // AnotherRoot uses this: one edit renames both the opening and the closing tag, so the file
    // still parses and only its root is wrong.
    std::string from, to;     // one edit of kCommon
    const char* appliedUpTo;  // last line of kCommonApplied still applied; "" for none
    Lines instead;            // lines that come out otherwise than kCommonApplied says
};

void PrintTo(const CommonCase& c, std::ostream* out) {
    *out << c.name;
}

class XMLReaderCommonFile : public XMLReaderTest, public ::testing::WithParamInterface<CommonCase> {};

// The expected lines are worked out from kCommonApplied instead of being written out for each
// case. For MissingAttribute, which ends at RateCoins, the lines up to and including "RateCoins =
// 150" are expected and nothing after them.
TEST_P(XMLReaderCommonFile, AppliesInOrderAndStopsAtTheFirstProblem) {
    const CommonCase& c = GetParam();
    files.Serve(kCommonPath, Replaced(kCommon, c.from, c.to));
    Boot();
    Settle();

    Lines expected;
    bool applied = *c.appliedUpTo != '\0';
    for (const std::string& line : kCommonApplied) {
        if (!applied) break;
        const std::string name = line.substr(0, line.find(" = "));
        // The " = " is part of the match so that a setting is found by its whole name, not by a
        // longer name that begins the same way.
        auto other = std::find_if(c.instead.begin(), c.instead.end(),
                                  [&](const std::string& o) { return o.starts_with(name + " = "); });
        expected.push_back(other == c.instead.end() ? line : *other);
        // Set after the line has been added, so the last applied setting is itself expected.
        applied = name != c.appliedUpTo;
    }
    // What is left over belongs to the setting where reading stopped halfway. With "4_x_9" the
    // loop ends after RatingPopInLevels, and "SharingPopInLevels = [4]" is added here; being the
    // next setting in the dump, it belongs at the end.
    for (const std::string& line : c.instead) {
        if (std::find(expected.begin(), expected.end(), line) == expected.end()) expected.push_back(line);
    }
    EXPECT_EQ(Changed(), expected);
}

// Settings with a fixed number of slots keep old values in the slots a short list does not reach:
// pages "1_2" gives [1, 2, 0, 4, 0, 6]. A list that is too long fills the slots and then ends the
// reading. Restarting a rotation picks the first slot that is not 0, so "0_2_0" gives index 1. The
// pause may be 86400 but not 86401, and the last-shown time becomes its negative. The Notification
// element may be left out, but if it is there it needs both identifiers; either way the earlier
// settings stay.
INSTANTIATE_TEST_SUITE_P(
    XMLReaderRows, XMLReaderCommonFile,
    ::testing::Values(
        // Edge values.
        CommonCase{"RotationWithEmptySlots",
                   "RotationType=\"0_1_2\"",
                   "RotationType=\"0_2_0\"",
                   "GoogleProjectID",
                   {"RotationAdsList = [0, 2, 0]", "AdIndexAtRAdsList = 1"}},
        CommonCase{"FewerPagesThanSlots",
                   "pages=\"1_2_3_0_5_0\"",
                   "pages=\"1_2\"",
                   "GoogleProjectID",
                   {"AdInPages = [1, 2, 0, 4, 0, 6]"}},
        CommonCase{
            "OneUplsValue", "UPLS=\"5_6\"", "UPLS=\"7\"", "GoogleProjectID", {"UnlockPopIn_UP_LS = [7, 3]"}},
        CommonCase{"UpgradeDelayFollowsLevelSelection",
                   "upldelay=\"2.5\"",
                   "upldelay=\"3\"",
                   "GoogleProjectID",
                   {"LsAdDelay = 3", "UpgradeAdDelay = 3"}},
        CommonCase{
            "NoNotification", "<Notification onesignal=\"common-app_common-project\"/>", "", "AdInPages", {}},
        // The first problem ends the reading.
        CommonCase{
            "MissingElement", "<Coins RateCoins=\"150\" ShareCoins=\"120\"/>", "", "SharingPopInLevels", {}},
        CommonCase{"MissingAttribute", " ShareCoins=\"120\"", "", "RateCoins", {}},
        CommonCase{"UnparsableWhole", "RateCoins=\"150\"", "RateCoins=\"ten\"", "SharingPopInLevels", {}},
        CommonCase{"WholeWithSpace", "Addelay=\"45\"", "Addelay=\" 45\"", "UpgradeAdDelay", {}},
        CommonCase{"DecimalComma", "lcaddelay=\"1.5\"", "lcaddelay=\"1,5\"", "ShareDesc", {}},
        CommonCase{"DecimalNotANumber", "lfaddelay=\"2.25\"", "lfaddelay=\"nan\"", "LcAdDelay", {}},
        // A list is cleared before its pieces go in, so a bad piece leaves the good ones before it;
        // the rotation is not restarted, as that comes after both lists.
        CommonCase{"EmptyPiece",
                   "RotationType=\"0_1_2\"",
                   "RotationType=\"2__1\"",
                   "UnlockPopIn_UP_LS",
                   {"RotationAdsList = [2]"}},
        CommonCase{"BadPiece",
                   "ShareInLvls=\"4_9\"",
                   "ShareInLvls=\"4_x_9\"",
                   "RatingPopInLevels",
                   {"SharingPopInLevels = [4]"}},
        CommonCase{"EmptyList", "Menu=\"1_4\"", "Menu=\"\"", "ShareCoins", {"DiscountPopInMenu = []"}},
        CommonCase{"MoreUplsThanSlots", "UPLS=\"5_6\"", "UPLS=\"5_6_7\"", "UnlockPopIn_UP_LS", {}},
        CommonCase{"MorePagesThanSlots",
                   "pages=\"1_2_3_0_5_0\"",
                   "pages=\"1_2_3_4_5_6_7\"",
                   "ShareUrl",
                   {"AdInPages = [1, 2, 3, 4, 5, 6]"}},
        CommonCase{
            "NotificationWithoutIdentifiers", "onesignal=\"common-app_common-project\"", "", "AdInPages", {}},
        CommonCase{"OneIdentifierOnly", "common-app_common-project", "common-app", "AdInPages", {}},
        CommonCase{"AnotherRoot", "GameData", "games", "", {}},
        // A number outside what its field can mean ends the reading like one that does not parse.
        CommonCase{"PauseOfADay",
                   "Addelay=\"45\"",
                   "Addelay=\"86400\"",
                   "GoogleProjectID",
                   {"AdDelay = 86400", "LastAdShownTime = -86400"}},
        CommonCase{"PauseOfMoreThanADay", "Addelay=\"45\"", "Addelay=\"86401\"", "UpgradeAdDelay", {}},
        CommonCase{"PauseNegative", "Addelay=\"45\"", "Addelay=\"-1\"", "UpgradeAdDelay", {}},
        CommonCase{"PauseLowestInt", "Addelay=\"45\"", "Addelay=\"-2147483648\"", "UpgradeAdDelay", {}},
        CommonCase{"PauseHighestInt", "Addelay=\"45\"", "Addelay=\"2147483647\"", "UpgradeAdDelay", {}},
        CommonCase{"PausePastInt", "Addelay=\"45\"", "Addelay=\"99999999999\"", "UpgradeAdDelay", {}},
        CommonCase{"DelayNegative", "lcaddelay=\"1.5\"", "lcaddelay=\"-0.5\"", "ShareDesc", {}},
        CommonCase{"DelayHuge", "lfaddelay=\"2.25\"", "lfaddelay=\"1e30\"", "LcAdDelay", {}},
        CommonCase{"DelayPastFloat", "prelfdelay=\"0.5\"", "prelfdelay=\"1e39\"", "LfAdDelay", {}},
        CommonCase{"DelayInfinite", "upldelay=\"2.5\"", "upldelay=\"inf\"", "PreLfAdDelay", {}},
        CommonCase{"CoinsNegative", "RateCoins=\"150\"", "RateCoins=\"-150\"", "SharingPopInLevels", {}},
        CommonCase{"CoinsHighestInt", "ShareCoins=\"120\"", "ShareCoins=\"2147483647\"", "RateCoins", {}},
        CommonCase{"LevelNegative",
                   "RateInLvls=\"3_5_8\"",
                   "RateInLvls=\"3_-5_8\"",
                   "",
                   {"RatingPopInLevels = [3]"}},
        CommonCase{"LevelZeroMatchesNone",
                   "ShareInLvls=\"4_9\"",
                   "ShareInLvls=\"0\"",
                   "GoogleProjectID",
                   {"SharingPopInLevels = [0]"}},
        CommonCase{"SessionLowestInt",
                   "Menu=\"1_4\"",
                   "Menu=\"1_-2147483648\"",
                   "ShareCoins",
                   {"DiscountPopInMenu = [1]"}},
        CommonCase{"VisitNegative",
                   "UPLS=\"5_6\"",
                   "UPLS=\"5_-6\"",
                   "DiscountPopInMenu",
                   {"UnlockPopIn_UP_LS = [5, 3]"}},
        // A code of no network is one that is not activated, and a switch not on is off: any whole
        // number means something there, but not one past the int range.
        CommonCase{"UnknownNetwork",
                   "RotationType=\"0_1_2\"",
                   "RotationType=\"0_1_-2147483648\"",
                   "GoogleProjectID",
                   {"RotationAdsList = [0, 1, -2147483648]"}},
        CommonCase{"NetworkPastInt",
                   "RotationRewardType=\"0_0_3\"",
                   "RotationRewardType=\"0_99999999999\"",
                   "RotationAdsList",
                   {"RotationVideoAdsList = [0]"}}),
    [](const ::testing::TestParamInfo<CommonCase>& info) { return info.param.name; });

// The lowest int is a telling value because the pause is negated for LastAdShownTime, as 45
// becomes -45, and this one has no positive counterpart in an int. The range has to be checked
// before that step.
TEST_F(XMLReaderTest, ANumberOutsideItsRangeIsLoggedWithTheRange) {
    files.Serve(kCommonPath, Replaced(kCommon, "Addelay=\"45\"", "Addelay=\"-2147483648\""));
    Boot();
    Settle();

    EXPECT_TRUE(
        sink.Contains("XMLReader: allcomman.xml: Addelay=\"-2147483648\" of <Addelay> is outside 0 to "
                      "86400 (seconds); the rest of the file is not read and keeps its values"));
}

// ---------------------------------------------------------------- more games

TEST_F(XMLReaderTest, MoreGamesTakeThePresentLinksInNumberOrderAndAsManyTargets) {
    // Link 3 is left out, so pictures 1, 2 and 4 close up into three slots. Targets are taken from
    // the front, as many as there are pictures, so picture 4 is paired with target 3 and target 4
    // is dropped. The links also mix relative and full addresses; "mg/a.png" is resolved against
    // the common file.
    files.Serve(kCommonPath,
                Replaced(kCommon, "</GameData>",
                         "<moregames mgImgLink1=\"mg/a.png\" mgImgLink2=\"" + files.Url("/mg/b.png") +
                             "\" mgImgLink4=\"mg/c.png\" mgLinkto1=\"market://details?id=a\""
                             " mgLinkto2=\"market://details?id=b\" mgLinkto3=\"market://details?id=c\""
                             " mgLinkto4=\"market://details?id=d\"/></GameData>"));
    files.Serve("/mg/a.png", Picture("moregames1.png"));
    files.Serve("/mg/b.png", Picture("menuad.png"));
    files.Serve("/mg/c.png", Picture("moregames3.png"));
    Boot();
    Settle();

    EXPECT_EQ(manager->MgImgLinkList,
              (Lines{files.Url("/mg/a.png"), files.Url("/mg/b.png"), files.Url("/mg/c.png")}));
    EXPECT_EQ(manager->MgLinkToList,
              (Lines{"market://details?id=a", "market://details?id=b", "market://details?id=c"}));
    // The middle picture has a different size from its neighbours, so the order of the sizes shows
    // that each download landed in its own slot.
    const std::string pictures = DescribeAdSettings(*manager);
    EXPECT_NE(pictures.find("MgImgList = [480 x 280, 512 x 256, 480 x 280]\n"), std::string::npos)
        << pictures;
}

TEST_F(XMLReaderTest, ARepeatedPictureLinkIsFetchedOnce) {
    files.Serve(kCommonPath,
                Replaced(kCommon, "</GameData>",
                         "<moregames mgImgLink1=\"mg/a.png\" mgImgLink2=\"mg/b.png\" mgImgLink3=\"mg/a.png\""
                         " mgLinkto1=\"t1\" mgLinkto2=\"t2\" mgLinkto3=\"t3\"/></GameData>"));
    files.Serve("/mg/a.png", Picture("moregames1.png"));
    files.Serve("/mg/b.png", Picture("moregames2.png"));
    Boot();
    Settle();

    EXPECT_EQ(files.Hits("/mg/a.png"), 1);
    EXPECT_EQ(files.Hits("/mg/b.png"), 1);
    ASSERT_EQ(manager->MgImgList.size(), 3u);
    EXPECT_TRUE(manager->MgImgList[0]);
    // Equal here means the same texture, so the repeated slot shares the first one's picture; the
    // line after it rules out that all slots simply hold one picture.
    EXPECT_EQ(manager->MgImgList[2], manager->MgImgList[0]);
    EXPECT_NE(manager->MgImgList[1], manager->MgImgList[0]);
    // The copy into the last slot is made inside the last download's turn, which then builds the strip.
    EXPECT_TRUE(strip->IsCreatedMGList);
    EXPECT_EQ(strip->MgListCount, 3);
}

TEST_F(XMLReaderTest, APictureWithoutATargetLinkIsNeverFetched) {
    files.Serve(kCommonPath, Replaced(kCommon, "</GameData>",
                                      "<moregames mgImgLink1=\"mg/a.png\" mgImgLink2=\"mg/b.png\""
                                      " mgLinkto1=\"t1\"/></GameData>"));
    files.Serve("/mg/a.png", Picture("moregames1.png"));
    files.Serve("/mg/b.png", Picture("moregames2.png"));
    Boot();
    Settle();

    EXPECT_EQ(files.Hits("/mg/a.png"), 1);
    EXPECT_EQ(files.Hits("/mg/b.png"), 0);
    // The picture list has a slot for each picture link, even where no target goes with it; that
    // slot just stays empty.
    ASSERT_EQ(manager->MgImgList.size(), 2u);
    EXPECT_FALSE(manager->MgImgList[1]);
    EXPECT_FALSE(strip->IsCreatedMGList);  // it waits for every picture
}

// Pictures are not checked: what did not decode is an empty picture, and the chain goes on.
TEST_F(XMLReaderTest, APictureThatIsNoImageArrivesEmpty) {
    files.Serve(kCommonPath, Replaced(kCommon, "</GameData>",
                                      "<moregames mgImgLink1=\"mg/a.png\" mgImgLink2=\"mg/b.png\""
                                      " mgLinkto1=\"t1\" mgLinkto2=\"t2\"/></GameData>"));
    files.Serve(kCategoryPath, Category(kGame, "../pictures/menu.png"));
    // The server answers 200, so the download itself succeeds and only the decoding has nothing to
    // show. The menu still opens, because it is the arrival of the picture that counts and not its
    // content.
    files.Serve("/mg/a.png", "<html>not a picture</html>");
    files.Serve("/mg/b.png", Picture("moregames2.png"));
    files.Serve("/pictures/menu.png", "<html>not a picture</html>");
    Boot();
    Settle();

    const std::string settings = DescribeAdSettings(*manager);
    EXPECT_NE(settings.find("MgImgList = [0 x 0, 480 x 280]\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("menuAdImg = 0 x 0\n"), std::string::npos) << settings;
    EXPECT_EQ(world.activeScene().name(), "Menu");
}

// ---------------------------------------------------------------- the category file

struct CategoryCase {
    const char* name;
    const char* package;  // the game's own package identifier
    const char* linkTo;   // MenuAdLinkTo read from the element chosen
    const char* appId;    // the push identifiers after reading
    const char* projectId;
};

void PrintTo(const CategoryCase& c, std::ostream* out) {
    *out << c.name;
}

class XMLReaderCategoryFile : public XMLReaderTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(XMLReaderCategoryFile, ReadsTheGamesOwnElementElseTheCommonOne) {
    const CategoryCase& c = GetParam();
    // Puts identifiers on the game's element, so both elements now have some and the result shows
    // whose were taken. For a package with no element of its own, the shared links are read while
    // "shared-app" must not appear. The common file is not served, so no identifiers can come from
    // there.
    files.Serve(kCategoryPath, Replaced(Category(kGame, ""), "<com.commando.game ",
                                        "<com.commando.game onesignal=\"own-app_own-project\" "));
    Boot([&](AdManager&, XMLReader& r) { r.packageIdentifier = c.package; });
    Settle();

    EXPECT_EQ(manager->MenuAdLinkTo, c.linkTo);
    EXPECT_EQ(reader->OneSignalAppID, c.appId);
    EXPECT_EQ(reader->GoogleProjectID, c.projectId);
    // An empty expected identifier marks the case that falls back to the shared element, so it
    // also decides whether the fallback message is due.
    EXPECT_EQ(Count("not found, reading <common>"), std::string(c.appId).empty() ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(XMLReaderElements, XMLReaderCategoryFile,
                         ::testing::Values(CategoryCase{"OwnElement", kGame,
                                                        "market://details?id=com.own.pick", "own-app",
                                                        "own-project"},
                                           // "common" serves the links but never the push identifiers.
                                           CategoryCase{"CommonElement", "com.other.game",
                                                        "market://details?id=com.shared", "", ""}),
                         [](const ::testing::TestParamInfo<CategoryCase>& info) { return info.param.name; });

TEST_F(XMLReaderTest, AnEmptyMenuPictureLeavesForTheMenuAfterEightSeconds) {
    // The common file is not served in this test. Its 404 still counts as one of the two hits
    // below, and the category file is read regardless.
    files.Serve(kCategoryPath, Category(kGame, ""));
    Boot();
    Settle();

    EXPECT_EQ(manager->MenuAdLinkTo, "market://details?id=com.own.pick");
    EXPECT_EQ(files.AllHits(), 2);  // the two files, no picture
    EXPECT_EQ(SceneAt(7.75), "Boot");
    EXPECT_EQ(SceneAt(8.5), "Menu");
}

// A file served from the web names no file on this machine: its picture links to local files are
// refused, and the boot scene goes on as without a picture.
class XMLReaderLocalPicture : public XMLReaderTest, public ::testing::WithParamInterface<const char*> {};

// The three links name the local scheme in different ways: as usual, in capitals, and with one
// slash. Each is tried both as a more-games picture and as the menu picture.
TEST_P(XMLReaderLocalPicture, AServedFileNeverReachesALocalFile) {
    const std::string local = GetParam();
    files.Serve(kCommonPath, Replaced(kCommon, "</GameData>",
                                      "<moregames mgImgLink1=\"" + local +
                                          "\" mgImgLink2=\"mg/a.png\""
                                          " mgLinkto1=\"t1\" mgLinkto2=\"t2\"/></GameData>"));
    files.Serve(kCategoryPath, Category(kGame, local));
    files.Serve("/mg/a.png", Picture("moregames1.png"));
    Boot();
    Settle();

    EXPECT_EQ(manager->MenuAdImgLink, "");
    // The refused link keeps its slot as an empty string. If it were dropped, the second picture
    // would move up and be paired with target "t1" instead of "t2".
    EXPECT_EQ(manager->MgImgLinkList, (Lines{"", files.Url("/mg/a.png")}));
    EXPECT_TRUE(sink.Contains("XMLReader: Action.xml: mimg=\"" + local +
                              "\" refused: a link in a http: document may not lead to file:"));
    EXPECT_TRUE(sink.Contains("XMLReader: allcomman.xml: mgImgLink1=\"" + local + "\" refused"));
    EXPECT_EQ(PagesPrepared().size(), 2u);  // the reading went on past the refused link
    EXPECT_EQ(SceneAt(7.75), "Boot");
    EXPECT_EQ(SceneAt(8.5), "Menu");
}

// Test names may hold only letters, digits and underscores, so the links cannot name their own
// cases. The names are matched by position and must stay in the order of the values below.
const char* const kLocalPictureNames[] = {"Passwords", "Environment", "OneSlash"};

INSTANTIATE_TEST_SUITE_P(Links, XMLReaderLocalPicture,
                         ::testing::Values("file:///etc/passwd", "FILE:///proc/self/environ",
                                           "file:/etc/passwd"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(kLocalPictureNames[info.index]);
                         });

// The attributes are applied one after another: linkto comes before MgLink and is kept, while
// exitLink comes after it and stays empty although the file has it. The web pages and the picture
// request come later still, so neither happens.
TEST_F(XMLReaderTest, AMissingCategoryAttributeStopsBeforeTheMenuPicture) {
    files.Serve(kCategoryPath, Replaced(Category(kGame, "../pictures/menu.png"),
                                        " MgLink=\"https://own.example/more\"", ""));
    files.Serve("/pictures/menu.png", Picture("menuad.png"));
    Boot();
    Settle();

    EXPECT_EQ(manager->MenuAdLinkTo, "market://details?id=com.own.pick");
    EXPECT_EQ(manager->ExitLink, "");
    EXPECT_EQ(files.Hits("/pictures/menu.png"), 0);
    EXPECT_FALSE(manager->menuAdImg);
    EXPECT_EQ(PagesPrepared(), Lines{});
}

// The picture arrives in each case; what varies is only whether the reader may open the menu at
// that moment.
struct ArrivalCase {
    const char* name;
    bool giftOnScreen;
    const char* giftKey;  // "IsGotWelcomeGift"
    const char* scene;    // right after the menu picture arrived
};

void PrintTo(const ArrivalCase& c, std::ostream* out) {
    *out << c.name;
}

class XMLReaderMenuPicture : public XMLReaderTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(XMLReaderMenuPicture, OpensTheMenuOnlyWhenTheGiftIsNotInTheWay) {
    const ArrivalCase& c = GetParam();
    // Overwrites the key the fixture's constructor set, before Boot starts the scene. Opening the
    // menu calls for the stored text "true".
    progress::Set(store, progress::IsGotWelcomeGift, c.giftKey);
    files.Serve(kCategoryPath, Category(kGame, "../pictures/menu.png"));
    files.Serve("/pictures/menu.png", Picture("menuad.png"));
    Boot();
    // The page instance exists only after Boot, and the gift has to be on screen before Settle
    // lets the picture arrive, so the call belongs between the two.
    if (c.giftOnScreen) WelcomeGiftPage::instance->Open();
    Settle();

    EXPECT_TRUE(manager->menuAdImg);
    EXPECT_EQ(world.activeScene().name(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(XMLReaderArrivals, XMLReaderMenuPicture,
                         ::testing::Values(ArrivalCase{"GiftGiven", false, "true", "Menu"},
                                           ArrivalCase{"GiftOnScreen", true, "true", "Boot"},
                                           ArrivalCase{"GiftKeyNotTrue", false, "false", "Boot"}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- failures

struct FailureCase {
    const char* name;
    int status;                                        // of both files
    std::string body;                                  // of both files
    const char* logged;                                // what the reader says
    std::optional<httptest::RawPort::Mode> port = {};  // both files at a port that refuses or stays silent
    // Takes the service's own default unless a case says otherwise, so only TooLarge, with 64
    // bytes against the much longer kCommon, runs into the limit.
    std::size_t textBytes = http::Limits{}.textBytes;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class XMLReaderFailure : public XMLReaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(XMLReaderFailure, LeavesEverySettingAsItWas) {
    const FailureCase& c = GetParam();
    files.Serve(kCommonPath, c.body, c.status);
    files.Serve(kCategoryPath, c.body, c.status);
    // Declared in the test body so that the port stays open until the downloads have failed. It is
    // created only for the cases that ask for one.
    std::optional<httptest::RawPort> port;
    if (c.port) port.emplace(*c.port);
    limits.textBytes = c.textBytes;
    limits.connectSeconds = limits.transferSeconds = 1;  // a silent server fails quickly
    // Pointing the common address at the port takes the category file there too, so in these cases
    // the bodies served above are never requested.
    Boot([&](AdManager& m, XMLReader&) {
        if (port) m.AllCommonUrl = port->Url();
    });
    Settle();

    EXPECT_EQ(Changed(), Lines{});
    // One message for each file: the failure of the first does not keep the second from being
    // tried.
    EXPECT_EQ(Count(c.logged), 2u);
    EXPECT_EQ(SceneAt(7.75), "Boot");
}

// The download cases end before there is any text to parse, while the last three arrive with
// status 200 and fail in the parser. Truncated is cut before "<Desc", so its earlier rows are
// whole and only the root is left open; that nothing changes shows the file is parsed completely
// before the first row is applied.
INSTANTIATE_TEST_SUITE_P(
    XMLReaderCases, XMLReaderFailure,
    ::testing::Values(
        FailureCase{"NotFound", 404, kCommon, kDownloadError},
        FailureCase{"ServerError", 500, kCommon, kDownloadError},
        FailureCase{"Refused", 200, kCommon, kDownloadError, httptest::RawPort::Mode::Refusing},
        FailureCase{"NeverAnswers", 200, kCommon, kDownloadError, httptest::RawPort::Mode::Silent},
        FailureCase{"TooLarge", 200, kCommon, kDownloadError, {}, 64},
        // What parsed before the break must not be applied.
        FailureCase{"Truncated", 200, kCommon.substr(0, kCommon.find("<Desc")), kParseError},
        FailureCase{"Malformed", 200, "<GameData><PopUpLvls RateInLvls=\"3\" ShareInLvls=\"4\"></GameData>",
                    kParseError},
        FailureCase{"Empty", 200, "", kParseError}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(XMLReaderTest, WithoutANetworkNothingIsFetched) {
    files.Serve(kCommonPath, kCommon);
    files.Serve(kCategoryPath, Category(kGame, "../pictures/menu.png"));
    // Set before Boot because the reader looks at the network state before it sends a request.
    // Zero hits, although both files are served, shows that the check comes first.
    app.reachability = engine::NetworkReachability::NotReachable;
    Boot();
    Settle();

    EXPECT_EQ(Count("No Internet Connection to get XML data"), 2u);
    EXPECT_EQ(files.AllHits(), 0);
    EXPECT_EQ(Changed(), Lines{});
}

// ---------------------------------------------------------------- the copy shipped with the game

class XMLReaderShippedCopy : public XMLReaderTest,
                             public ::testing::WithParamInterface<AdManager::GameCategory> {};

// Read offline through a file: address, as a game with no configured server does.
TEST_P(XMLReaderShippedCopy, EveryCategoryReadsToTheEndAndShowsItsMenuPicture) {
    Boot([](AdManager& m, XMLReader&) {
        // The file name is joined on directly, so the base address must end with its separator.
        // The category is set here as well, before the reader works out which file to ask for.
        m.AllCommonUrl = EmbeddedRemoteBase() + "allcomman.xml";
        m.Game_Category = GetParam();
    });
    Settle();

    // Only the Action file has an element for kGame. The other categories fall back to the shared
    // element, which still gives a menu picture and an exit link but no push identifier, and the
    // fallback is logged once.
    const bool ours = GetParam() == AdManager::GameCategory::Action;
    const std::string settings = DescribeAdSettings(*manager);
    EXPECT_NE(settings.find("MgImgList = [480 x 280, 480 x 280, 480 x 280]\n"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("menuAdImg = 512 x 256\n"), std::string::npos) << settings;
    EXPECT_EQ(manager->ExitLink, "https://commando.example.com/exit.html");
    EXPECT_EQ(reader->OneSignalAppID, ours ? "7c1a4e2b-3f5d-4a8e-9b61-2d0c8f4e5a17" : "");
    // No row of the shipped files may end the reading early, so each value in them has to parse
    // and lie within its range.
    EXPECT_EQ(Count("the rest of the file is not read"), 0u);
    EXPECT_EQ(Count("not found, reading <common>"), ours ? 0u : 1u);
    EXPECT_EQ(world.activeScene().name(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(XMLReaderCategories, XMLReaderShippedCopy,
                         ::testing::Values(AdManager::GameCategory::Driving,
                                           AdManager::GameCategory::Simulation,
                                           AdManager::GameCategory::Action, AdManager::GameCategory::Racing,
                                           AdManager::GameCategory::Casual, AdManager::GameCategory::Tapping,
                                           AdManager::GameCategory::Match3, AdManager::GameCategory::Other),
                         [](const ::testing::TestParamInfo<AdManager::GameCategory>& info) {
                             // "categoryxmls/Driving.xml" names the case Driving.
                             std::string file(AdManager::CategoryFile(info.param));
                             // With no slash in the name, rfind gives npos, and adding 1 wraps to
                             // 0, so the whole name is kept. The next line cuts at the first dot,
                             // which also leaves the characters a test name may have.
                             file = file.substr(file.rfind('/') + 1);
                             return file.substr(0, file.find('.'));
                         });

}  // namespace
