#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/ads/AdMobClient.h"
#include "platform/services/ads/IronSourceClient.h"
#include "platform/services/ads/UnityAdsClient.h"

// The adapter over the three advertisement networks. AdManager picks the
// network; each show operation here takes that network when it has an
// advertisement ready and otherwise falls back to the others in a fixed
// order. It tracks the rewarded video on screen and whether it earned its
// reward, and reports every video's outcome to AdManager. Created in the boot
// scene, alive for the whole run, reached through `instance`.
//
// The network clients outlive the world, so every handler subscribed to them
// does nothing once this component is gone.
class AdController : public engine::Component {
public:
    // The three clients, given by the scene wiring; none is owned.
    struct AdNetworks {
        ads::AdMobClient* admob = nullptr;
        ads::UnityAdsClient* unity = nullptr;
        ads::IronSourceClient* ironSource = nullptr;
    };

    static AdController* instance;  // the boot scene's adapter, null before it wakes and after it is gone

    // ------------------------------------------------------------ fields
    AdNetworks networks;                                       // set by the scene before the adapter wakes
    std::shared_ptr<ads::InterstitialAd> AdmobInterstitial;    // from its request until it fails or closes
    ads::RewardBasedVideoAd* AdmobRewardBasedVideo = nullptr;  // the client's one video object, from Start on
    std::string AdmobAdUnitID;                       // AdMob id of initialisation and interstitials (scene)
    std::string AdmobRewardID;                       // AdMob rewarded-video unit (scene)
    std::string UnityGameID;                         // Unity Ads game (scene)
    std::string IronSourceID = "c0de5eed";           // ironSource application key
    std::string UnityPlacementId = "rewardedVideo";  // Unity Ads placement of rewarded videos
    bool IsUnityVideoRequested = false;              // a Unity Ads rewarded video is on screen
    bool IsUnityAdRequested = false;                 // a Unity Ads interstitial is on screen
    bool IsRequestedAdmobRewardBasedVideo = false;   // an AdMob video asked for, not yet used: no second load
    bool IsRewardVideoRequested = false;    // a rewarded video of any network is on screen: no second show
    bool IsVideoRewarded = false;           // the video on screen has earned its reward
    bool IsEnableUnityInterstital = false;  // Unity Ads may serve interstitials (set by AdManager)
    bool IsEnableUnityReward = false;       // Unity Ads may serve rewarded videos (set by AdManager)
    int RequestCount = 0;                   // automatic reloads of a failed AdMob video so far, 0 or 1

    // ------------------------------------------------------------ loads
    void RequestAdmobInterstitial();  // unless one is loading or loaded
    void LoadIronSourceInterstitial();
    void RequestAdmobRewardBasedVideo();  // unless one was asked for and not yet used

    // ------------------------------------------------------------ interstitials, named network first
    void ShowAdmobInterstitial();
    void ShowIronSourceInterstitial();
    void ShowUnityAd();

    // ------------------------------------------------------------ rewarded videos, named network first
    void ShowAdmobRewardBasedVideo();
    void ShowIronSourceRewardVideo();
    void ShowUnityRewardedVideoAd();

    // ------------------------------------------------------------ questions and diagnostics
    bool IsIronSourceInterstitialAvailable() const;
    bool IsIronSourceRewardVideoAvailable() const;
    void ValidateIntegration();
    static ads::AdRequest CreateAdRequest() { return {}; }
    // The clients' start-up, shared with the ads-check page's copy: AdMob
    // starts and its one video is handed to `listenToVideo`; ironSource's
    // events are listened to (`listenToIronSource`) before Unity Ads and
    // ironSource start, so that none of their first answers is missed.
    static void StartNetworks(const AdNetworks& networks, const std::string& admobId, const std::string& unityId,
                              const std::string& ironSourceKey,
                              const std::function<void(ads::RewardBasedVideoAd&)>& listenToVideo,
                              const std::function<void()>& listenToIronSource);

    // ------------------------------------------------------------ Unity Ads results
    void AdCallbackhandler(ads::ShowResult result);       // of an interstitial
    void VideoAdCallbackhandler(ads::ShowResult result);  // of a rewarded video

protected:
    void Awake() override;
    void Start() override;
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
    void SubscribeAdmobVideo();
    void SubscribeIronSource();
    static void ReportOutcome(bool rewarded);
    static void Toast(const std::string& text);
};
