#pragma once

#include <string>

#include "ads/AdNetworkAdapter.h"

// The adapter over the three advertisement networks. AdManager picks the
// network; each show operation here takes that network when it has an
// advertisement ready and otherwise falls back to the others in a fixed
// order. It tracks the rewarded video on screen and whether it earned its
// reward, and reports every video's outcome to AdManager. Created in the boot
// scene, alive for the whole run, reached through `instance`.
class AdController : public AdNetworkAdapter {
public:
    static AdController* instance;  // the boot scene's adapter, null before it wakes and after it is gone

    // ------------------------------------------------------------ loads
    void RequestAdmobInterstitial();  // unless one is loading or loaded
    void RequestAdmobRewardBasedVideo() override;

    // ------------------------------------------------------------ interstitials, named network first
    void ShowAdmobInterstitial();
    void ShowIronSourceInterstitial();
    void ShowUnityAd();

    // ------------------------------------------------------------ rewarded videos, named network first
    void ShowAdmobRewardBasedVideo();
    void ShowIronSourceRewardVideo();
    void ShowUnityRewardedVideoAd();

    // ------------------------------------------------------------ questions
    bool IsIronSourceInterstitialAvailable() const;
    bool IsIronSourceRewardVideoAvailable() const;

    // ------------------------------------------------------------ Unity Ads results
    void AdCallbackhandler(ads::ShowResult result);       // of an interstitial
    void VideoAdCallbackhandler(ads::ShowResult result);  // of a rewarded video

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool AdmobInterstitialLoaded() const;
    bool AdmobVideoLoaded() const;
    bool UnityReady() const;
    void ShowLoadedAdmobInterstitial();
    void ShowReadyIronSourceInterstitial();
    void ShowLoadedAdmobVideo();
    void ShowAvailableIronSourceVideo();
    void DropInterstitial(const ads::InterstitialAd* which);
    void SubscribeAdmobVideo() override;
    void SubscribeIronSource() override;
    static void ReportOutcome(bool rewarded);
    static void Toast(const std::string& text);
};
