#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellRun.h"
#include "TempFolder.h"
#include "platform/services/http/HttpFixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game played from a script against a configuration server on loopback,
// as a developer tuning the remote files would run it: the served common file
// changes the interstitial rotation and turns the level-selection interstitial
// on, and the run shows both take effect.
TEST(RemoteServerScriptTest, ServedSettingsTakeEffectInARun) {
    const fs::path remote = fs::path(COMMANDO_ASSETS_DIR) / "remote";
    std::string common = ReadFile(remote / "allcomman.xml");
    auto replace = [&common](const std::string& from, const std::string& to) {
        size_t at = common.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        common.replace(at, from.size(), to);
    };
    replace("RotationType=\"1_2_3\"", "RotationType=\"0_2_0\"");
    replace("pages=\"1_0_0_4_0_6\"", "pages=\"1_2_0_4_0_6\"");

    httptest::LoopbackServer server;
    server.server.Get("/allcomman.xml", [&common](const httplib::Request&, httplib::Response& response) {
        response.set_content(common, "application/xml");
    });
    server.server.Get(R"(/(categoryxmls/\w+\.xml|pictures/\w+\.png))",
                      [&remote](const httplib::Request& request, httplib::Response& response) {
                          fs::path file = remote / request.matches[1].str();
                          if (!fs::exists(file)) {
                              response.status = 404;
                              return;
                          }
                          response.set_content(ReadFile(file), "application/octet-stream");
                      });
    server.Start();

    const testsupport::TempFolder folder("remote-script");
    // The server answers on the clock: the frames wait it out, as a player's do.
    std::ofstream(folder / "run.play") << "realtime on\n"
                                          "fresh\n"
                                          "frames 60\n"
                                          "press WelcomeGiftPage/PopUp/Claim\n"
                                          "advance 9\n"
                                          "expect scene Menu\n"
                                          "dump config\n"
                                          "press Canvas/Play\n"
                                          "advance 1\n"
                                          "press Canvas/Continue\n"
                                          "advance 2\n"
                                          "expect scene LevelSelection\n";
    std::string command = "'" COMMANDO_BINARY "' --headless --trace --config '" COMMANDO_ASSETS_DIR
                          "/commando.toml' --data '" +
                          (folder / "data").string() + "' --remote '" + server.Url("/") + "' --script '" +
                          (folder / "run.play").string() + "' 2>&1";
    const auto [status, output] = testsupport::RunShell(command);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("RotationAdsList = [0, 2, 0]"), std::string::npos) << output;
    EXPECT_NE(output.find("AdInPages = [1, 2, 0, 4, 0, 6]"), std::string::npos) << output;
    // Level selection now loads an interstitial, and the only network in the rotation is AdMob.
    EXPECT_NE(output.find("ads: LvlSelection"), std::string::npos) << output;
    EXPECT_EQ(output.find("no load, level selection and upgrade show none"), std::string::npos) << output;
    EXPECT_NE(output.find("AdMob interstitial"), std::string::npos) << output;
}

// A picture link of the configuration that names a named pipe or a system
// file: the game never opens it, and the boot scene leaves for the menu by its
// 8-second rule, as it does when a picture does not come. A configuration from
// the web may name no local file at all; the copy on disk may name its own
// files, but only regular ones.
struct LocalPictureCase {
    const char* name;
    bool served;          // over loopback; otherwise read from a copy on disk through file:
    const char* picture;  // "mimg" of the category file; PIPE stands for the named pipe
    const char* refusal;  // in the game's log
};

class RemoteLocalPictureTest : public ::testing::TestWithParam<LocalPictureCase> {};

TEST_P(RemoteLocalPictureTest, TheMenuComesOnTimeAndTheFileIsNeverRead) {
    const LocalPictureCase& c = GetParam();
    const testsupport::TempFolder folder("remote-local");
    fs::copy(fs::path(COMMANDO_ASSETS_DIR) / "remote", folder / "remote", fs::copy_options::recursive);
    const fs::path pipe = folder / "remote" / "pictures" / "pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string picture = c.picture;
    if (const size_t at = picture.find("PIPE"); at != std::string::npos)
        picture.replace(at, 4, pipe.string());
    const fs::path categoryFile = folder / "remote" / "categoryxmls" / "Action.xml";
    std::string category = ReadFile(categoryFile);
    for (size_t at; (at = category.find("../pictures/menuad.png")) != std::string::npos;)
        category.replace(at, std::string("../pictures/menuad.png").size(), picture);
    std::ofstream(categoryFile, std::ios::trunc) << category;

    httptest::LoopbackServer server;
    server.server.Get(R"(/(allcomman\.xml|categoryxmls/\w+\.xml))", [&folder](const httplib::Request& request,
                                                                              httplib::Response& response) {
        response.set_content(ReadFile(folder / "remote" / request.matches[1].str()), "application/xml");
    });
    server.Start();
    const std::string remote = c.served ? server.Url("/") : "file://" + (folder / "remote").string() + "/";

    std::ofstream(folder / "run.play") << "fresh\n"
                                          "quit\n"
                                          "pref set IsGotWelcomeGift text true\n"
                                          "start\n"
                                          "advance 7.5\n"
                                          "expect scene Boot\n"
                                          "advance 1\n"
                                          "expect scene Menu\n"
                                          // The downloads run on the clock: three seconds of
                                          // it have the served files read on a slow machine too.
                                          "realtime on\n"
                                          "advance 3\n"
                                          "expect log " +
                                              std::string(c.refusal) + "\n";
    // A game that waits on the pipe would wait for ever: the bound makes that a failure.
    const std::string command = "timeout 60 '" COMMANDO_BINARY "' --headless --data '" +
                                (folder / "data").string() + "' --remote '" + remote + "' --script '" +
                                (folder / "run.play").string() + "' 2>&1";
    const auto [status, output] = testsupport::RunShell(command);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("3 passed, 0 failed"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RemoteLocalPictureTest,
    ::testing::Values(
        LocalPictureCase{"ServedPipe", true, "file://PIPE", "may not lead to file:"},
        LocalPictureCase{"ServedPasswords", true, "file:///etc/passwd", "may not lead to file:"},
        LocalPictureCase{"ShippedCopyPipe", false, "../pictures/pipe.png", "not a regular file"}),
    [](const ::testing::TestParamInfo<LocalPictureCase>& info) { return std::string(info.param.name); });

}  // namespace
