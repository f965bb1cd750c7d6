#pragma once

#include <memory>
#include <string>

#include "ads/AdController.h"
#include "platform/engine/Component.h"
#include "platform/services/ads/AdMobClient.h"
#include "platform/services/ads/UnityAdsClient.h"

// The test copy of the advertisement adapter, for the ads-check page: the
// same fields and start-up as AdController and the event handlers that keep
// its flags, but each show tries its own network only and otherwise names it
// in a toast, so that a tester sees which network has nothing.
//
// The boot scene's adapter listens to the same AdMob and ironSource clients
// and already reports each of their videos' outcomes to AdManager, so this
// copy keeps its flags but reports only what nobody else hears: the result of
// its own Unity Ads shows. Reporting the others again would pay twice.
class AdsDisplayCheck : public AdNetworkAdapter {
public:
    static AdsDisplayCheck* instance;  // the page's adapter, null before it wakes and after it is gone

    // ------------------------------------------------------------ loads
    void RequestAdmobInterstitial();
    void RequestAdmobRewardBasedVideo() override;

    // ------------------------------------------------------------ shows, each on its own network only
    void ShowAdmobInterstitial();
    void ShowIronSourceInterstitial();
    void ShowUnityAd();
    void ShowAdmobRewardBasedVideo();
    void ShowIronSourceRewardVideo();
    void ShowUnityRewardedVideoAd();

    // ------------------------------------------------------------ Unity Ads results
    void AdCallbackhandler(ads::ShowResult result);
    void VideoAdCallbackhandler(ads::ShowResult result);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SubscribeAdmobVideo() override;
    void SubscribeIronSource() override;
    static void Toast(const std::string& text);
};
