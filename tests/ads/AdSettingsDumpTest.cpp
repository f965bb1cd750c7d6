/*
 * Fills an AdManager without any world or scene, changes a few settings and compares the whole
 * text that DescribeAdSettings returns. Untouched fields appear with their defaults, so a changed
 * default, a new setting or a different order fails the test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdManager.h"
#include "ads/AdSettingsDump.h"
#include "platform/engine/Ui.h"

namespace {

TEST(AdSettingsDump, WritesEveryRemoteSettingOnItsOwnLine) {
    AdManager manager;
    manager.RatingPopInLevels = {3, 5};
    // The quotes and the line break must come out escaped, or this one setting would spread over
    // two lines.
    manager.RateDesc = "Say \"hi\"\nthen go";
    // Has to print as 1.2; widened to double with full digits, the float would read
    // 1.2000000476837158.
    manager.LcAdDelay = 1.2f;
    manager.LastAdShownTime = -90;
    manager.MgImgLinkList = {"https://a.example/1.png", "https://a.example/2.png"};
    // A picture is written as its size, and a null entry as none, so list positions are kept.
    manager.MgImgList = {std::make_shared<engine::Texture>(64, 32), nullptr};
    manager.ExitLink = "https://a.example/exit";

    EXPECT_EQ(DescribeAdSettings(manager),
              "RatingPopInLevels = [3, 5]\n"
              "SharingPopInLevels = []\n"
              "RateCoins = 0\n"
              "ShareCoins = 0\n"
              "DiscountPopInMenu = [2, 3]\n"
              "UnlockPopIn_UP_LS = [2, 3]\n"
              "RotationAdsList = [1, 2, 3]\n"
              "RotationVideoAdsList = [1, 2, 3]\n"
              "AdIndexAtRAdsList = 0\n"
              "AdIndexAtVideoRAdsList = 0\n"
              "RateDesc = \"Say \\\"hi\\\"\\nthen go\"\n"
              "ShareDesc = \"\"\n"
              "LcAdDelay = 1.2\n"
              "LfAdDelay = 0\n"
              "PreLfAdDelay = 0\n"
              "LsAdDelay = 0\n"
              "UpgradeAdDelay = 0\n"
              "AdDelay = 90\n"
              "LastAdShownTime = -90\n"
              "ShareUrl = \"\"\n"
              "AdInPages = [1, 0, 0, 4, 0, 6]\n"
              "MgImgLinkList = [\"https://a.example/1.png\", \"https://a.example/2.png\"]\n"
              "MgLinkToList = []\n"
              "MgImgList = [64 x 32, none]\n"
              "MenuAdImgLink = \"\"\n"
              "MenuAdLinkTo = \"\"\n"
              "MgLink = \"\"\n"
              "ExitLink = \"https://a.example/exit\"\n"
              "menuAdImg = none\n");
}

}  // namespace
