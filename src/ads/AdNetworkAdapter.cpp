/*
 * Starts the ad networks that the scene supplied and keeps the request flags that control when an
 * AdMob video may be loaded or shown again. A client left null is skipped, so each network can run
 * without the others.
 */
#include "ads/AdNetworkAdapter.h"

#include "platform/engine/Log.h"

void AdNetworkAdapter::Start() {
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    if (networks.admob) {
        networks.admob->Initialize(AdmobAdUnitID);
        AdmobRewardBasedVideo = &networks.admob->rewardBasedVideo();
        SubscribeAdmobVideo();
    }
    if (networks.ironSource) SubscribeIronSource();
    if (networks.unity && networks.unity->isSupported()) networks.unity->Initialize(UnityGameID);
    if (networks.ironSource) {
        networks.ironSource->Init(IronSourceID, ads::IronSourceAdUnit::RewardedVideo);
        networks.ironSource->Init(IronSourceID, ads::IronSourceAdUnit::Interstitial);
        networks.ironSource->ShouldTrackNetworkState(true);
    }
}

void AdNetworkAdapter::LoadIronSourceInterstitial() {
    if (!networks.ironSource || networks.ironSource->IsInterstitialReady()) return;
    networks.ironSource->LoadInterstitial();
}

void AdNetworkAdapter::ValidateIntegration() {
    engine::Log::Info("---- IronSource Validate Integration");
    if (networks.ironSource) networks.ironSource->ValidateIntegration();
}

void AdNetworkAdapter::AdmobVideoFailedToLoad() {
    // Cleared before the retry, because RequestAdmobRewardBasedVideo asks for nothing while it is
    // set. RequestCount then stays 1, so a second failure starts no further load until
    // AdmobVideoUsed puts it back to 0.
    IsRequestedAdmobRewardBasedVideo = false;
    if (RequestCount == 0) {
        RequestAdmobRewardBasedVideo();
        RequestCount = 1;
    }
}

void AdNetworkAdapter::AdmobVideoUsed() {
    RequestCount = 0;
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
}
