#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/ads/AdMobClient.h"
#include "platform/services/ads/IronSourceClient.h"
#include "platform/services/ads/UnityAdsClient.h"

// What the advertisement adapter (AdController) and the ads-check page's copy
// of it (AdsDisplayCheck) share: the three network clients, the fields that
// track their advertisements, and the clients' start-up.
//
// The network clients outlive the world, so every handler subscribed to them
// does nothing once the component is gone.
class AdNetworkAdapter : public engine::Component {
public:
    // The three clients, given by the scene wiring; none is owned.
    struct AdNetworks {
        ads::AdMobClient* admob = nullptr;
        ads::UnityAdsClient* unity = nullptr;
        ads::IronSourceClient* ironSource = nullptr;
    };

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

    static ads::AdRequest CreateAdRequest() { return {}; }
    void LoadIronSourceInterstitial();                // unless one is ready
    void ValidateIntegration();                       // ironSource's check of its set-up, in the log
    virtual void RequestAdmobRewardBasedVideo() = 0;  // unless one was asked for and not yet used

protected:
    // The clients' start-up: AdMob starts and its one video is listened to
    // (SubscribeAdmobVideo); ironSource's events are listened to
    // (SubscribeIronSource) before Unity Ads and ironSource start, so that
    // none of their first answers is missed.
    void Start() override;
    virtual void SubscribeAdmobVideo() = 0;
    virtual void SubscribeIronSource() = 0;

    // What both keep of the AdMob video's events; each says itself what it logs and reports.
    void AdmobVideoFailedToLoad();  // one automatic retry until a video is rewarded or closed
    void AdmobVideoUsed();          // rewarded or closed: the next video may be asked for and shown
};
