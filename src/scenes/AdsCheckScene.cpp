/*
 * Lays out a test page whose buttons each run one method of AdsCheckSamplePage. Two constant
 * tables pair captions with methods, and Column turns a table into a column of buttons. The page
 * component is added before the buttons, since they capture a reference to it. The adapter is made
 * last, on an object of its own outside the canvas.
 */
#include "scenes/AdsCheckScene.h"

#include "ads/AdsCheckSamplePage.h"
#include "ads/AdsDisplayCheck.h"
#include "scenes/BootScene.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuild.h"

namespace {

// One row of a table. The method is a pointer to member, so the tables can be constants although
// the page it runs on exists only once the scene is built.
struct CheckButton {
    const char* name;
    const char* caption;
    void (AdsCheckSamplePage::*operation)();
};

// Two columns: loads and shows of interstitials on the left, rewarded videos and the rest on the right.
constexpr CheckButton kLeft[] = {
    {"AdmobInterstitialLoad", "ADMOB INTERSTITIAL LOAD", &AdsCheckSamplePage::AdmobInterstitalLoad},
    {"AdmobInterstitialShow", "ADMOB INTERSTITIAL SHOW", &AdsCheckSamplePage::AdmobInterstitialShow},
    {"IronSourceInterstitialLoad", "IRONSOURCE INTERSTITIAL LOAD",
     &AdsCheckSamplePage::IronSourceInterstitalLoad},
    {"IronSourceInterstitialShow", "IRONSOURCE INTERSTITIAL SHOW",
     &AdsCheckSamplePage::IronSourceInterstitialShow},
    {"UnityInterstitialShow", "UNITY INTERSTITIAL SHOW", &AdsCheckSamplePage::UnityInterstitalShow},
};
constexpr CheckButton kRight[] = {
    {"AdmobRewardedLoad", "ADMOB VIDEO LOAD", &AdsCheckSamplePage::AdmobRewardedLoad},
    {"AdmobRewardedShow", "ADMOB VIDEO SHOW", &AdsCheckSamplePage::AdmobRewardedShow},
    {"IronSourceRewardedShow", "IRONSOURCE VIDEO SHOW", &AdsCheckSamplePage::IronSourceRewardedShow},
    {"UnityRewardedShow", "UNITY VIDEO SHOW", &AdsCheckSamplePage::UnityRewardedShow},
    {"IronSourceValidate", "IRONSOURCE VALIDATE", &AdsCheckSamplePage::IronSourceValidate},
};

// The array reference fixes the length at five: a table with another number of rows does not
// compile.
void Column(engine::World& world, engine::GameObject& canvas, AdsCheckSamplePage& page,
            const CheckButton (&buttons)[5], float x) {
    float y = 180;
    for (const CheckButton& b : buttons) {
        auto operation = b.operation;
        uibuild::Press(world, canvas, b.name, {x, y}, {520, 80}, "button", b.caption,
                       [&page, operation] { (page.*operation)(); });
        // Buttons 80 high and 100 apart leave gaps of 20; the five stand at 180, 80, -20, -120 and
        // -220.
        y -= 100;
    }
}

}  // namespace

void BuildAdsCheckScene(engine::World& world, const SceneServices& services) {
    engine::GameObject& canvas = uibuild::Canvas(world, "Canvas");
    canvas.AddComponent<engine::Image>("panel");
    AdsCheckSamplePage& page = canvas.AddComponent<AdsCheckSamplePage>();
    uibuild::Label(world, canvas, "Title", {0, 300}, {800, 60}, "ADS CHECK", 40);
    Column(world, canvas, page, kLeft, -300);
    Column(world, canvas, page, kRight, 300);
    uibuild::Press(world, canvas, "Back", {-540, -310}, {160, 70}, "button", "BACK",
                   [&page] { page.Back(); });

    AdsDisplayCheck& adapter = world.CreateObject("AdsDisplayCheck").AddComponent<AdsDisplayCheck>();
    // Takes the same networks and account ids as the adapter that the boot scene builds.
    adapter.networks = services.adNetworks;
    adapter.AdmobAdUnitID = adaccounts::AdmobAppId;
    adapter.AdmobRewardID = adaccounts::AdmobRewardUnit;
    adapter.UnityGameID = adaccounts::UnityGameId;
}
