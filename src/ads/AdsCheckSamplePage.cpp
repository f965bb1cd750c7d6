/*
 * Connects each button of the ads-check page to one operation of the current AdsDisplayCheck. The
 * network buttons hand their label and a small lambda to Run, which logs the label and calls the
 * lambda on the adapter. The page keeps no ad state itself; whether a request is refused or a
 * toast appears is decided in the adapter.
 */
#include "ads/AdsCheckSamplePage.h"

#include "ads/AdsDisplayCheck.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

// LoadScene gets a position here rather than a name, so the menu must keep this place in the scene
// order.
constexpr int kMenuBuildIndex = 1;

// Logs the button, then runs it on the page's adapter when there is one.
template <class Operation>
void Run(const char* name, Operation operation) {
    engine::Log::Info(name);
    // Looked up at each press, because the adapter clears this pointer when it is destroyed.
    if (AdsDisplayCheck::instance) {
        operation(*AdsDisplayCheck::instance);
    } else {
        engine::Log::Warning("AdsCheckSamplePage: no AdsDisplayCheck on the page");
    }
}

}  // namespace

void AdsCheckSamplePage::AdmobInterstitalLoad() {
    Run("---- AdmobInterstitalLoad", [](AdsDisplayCheck& a) { a.RequestAdmobInterstitial(); });
}

// Needs a finished load from the button above; before that, the adapter answers with a toast.
void AdsCheckSamplePage::AdmobInterstitialShow() {
    Run("---- AdmobInterstitialShow", [](AdsDisplayCheck& a) { a.ShowAdmobInterstitial(); });
}

void AdsCheckSamplePage::AdmobRewardedLoad() {
    Run("---- AdmobRewardedlLoad", [](AdsDisplayCheck& a) { a.RequestAdmobRewardBasedVideo(); });
}

void AdsCheckSamplePage::AdmobRewardedShow() {
    Run("---- AdmobRewardedShow", [](AdsDisplayCheck& a) { a.ShowAdmobRewardBasedVideo(); });
}

// Unity Ads has no load button: the adapter asks the client whether its default placement is ready
// at the moment of the show.
void AdsCheckSamplePage::UnityInterstitalShow() {
    Run("---- UnityInterstitalShow", [](AdsDisplayCheck& a) { a.ShowUnityAd(); });
}

void AdsCheckSamplePage::UnityRewardedShow() {
    Run("----UnityRewardedShow ", [](AdsDisplayCheck& a) { a.ShowUnityRewardedVideoAd(); });
}

void AdsCheckSamplePage::IronSourceInterstitalLoad() {
    Run("---- IronSourceInterstitalLoad", [](AdsDisplayCheck& a) { a.LoadIronSourceInterstitial(); });
}

void AdsCheckSamplePage::IronSourceInterstitialShow() {
    Run("---- IronSourceInterstitialShow", [](AdsDisplayCheck& a) { a.ShowIronSourceInterstitial(); });
}

void AdsCheckSamplePage::IronSourceRewardedShow() {
    Run("---- IronSourceRewardedShow", [](AdsDisplayCheck& a) { a.ShowIronSourceRewardVideo(); });
}

void AdsCheckSamplePage::IronSourceValidate() {
    Run("---- IronSourceValidate", [](AdsDisplayCheck& a) { a.ValidateIntegration(); });
}

// The kit's sample menu ("MenuSample") is not part of this game, so Back leads to the game's own menu.
void AdsCheckSamplePage::Back() {
    world().LoadScene(kMenuBuildIndex);
}
