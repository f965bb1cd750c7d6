#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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

    const fs::path folder = fs::temp_directory_path() / "commando-remote-script";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "run.play") << "fresh\n"
                                          "frames 60\n"
                                          "press WelcomeGiftPage/PopUp/Claim\n"
                                          // The script runs faster than the clock the server
                                          // answers by: the menu may come by its 8-second rule.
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
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    int status = pclose(pipe);
    fs::remove_all(folder);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("RotationAdsList = [0, 2, 0]"), std::string::npos) << output;
    EXPECT_NE(output.find("AdInPages = [1, 2, 0, 4, 0, 6]"), std::string::npos) << output;
    // Level selection now loads an interstitial, and the only network in the rotation is AdMob.
    EXPECT_NE(output.find("ads: LvlSelection"), std::string::npos) << output;
    EXPECT_EQ(output.find("no load, level selection and upgrade show none"), std::string::npos) << output;
    EXPECT_NE(output.find("AdMob interstitial"), std::string::npos) << output;
}

}  // namespace
