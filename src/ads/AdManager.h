#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class AdController;

namespace bridge {
class AndroidBridge;
}

namespace engine {
class GameObject;
class Scene;
struct Texture;
}  // namespace engine

namespace prefs {
class Store;
}

namespace progress {
struct TextKey;
}

// The long-lived facade of the monetisation kit. Every page reports to it
// when it opens (RunActions); it paces and rotates interstitials over the
// three networks, rotates rewarded videos, counts sessions and page visits
// for the purchase popups, schedules the rate and share popups, and starts
// the game: the first-run gift, then the menu. It sits in the boot scene on
// an object that survives every scene change; the rest of the game reaches
// it through `instance`. Its settings start at the defaults below and are
// overwritten by the remote configuration a few seconds after start-up.
//
// All its waits are delayed calls and routines on the game clock, so a paused
// game (time scale 0) holds them.
class AdManager : public engine::Component {
public:
    // ------------------------------------------------------------ enumerations
    enum class GameCategory : int { Driving, Simulation, Action, Racing, Casual, Tapping, Match3, Other };
    enum class PageType : int { Menu, LvlSelection, Upgrade, InGame, LC, LF, PreLF };
    enum class RewardType : int { WelcomeGift, Coins, DoubleCoins, Resume, WatchVideoAgain };
    enum class RewardDescType : int { WelcomeGift, WatchVideo, Sharing, Rating, Notification, Other };
    using RewardVideoCallback = std::function<void(bool rewarded)>;

    // Entries of the rotation lists; any other value is a network that is not activated.
    static constexpr int kEmptySlot = 0;  // skipped by the rotation
    static constexpr int kIronSource = 1;
    static constexpr int kAdMob = 2;
    static constexpr int kUnityAds = 3;

    static AdManager* instance;  // the boot scene's manager, null before it wakes and after it is gone

    // ------------------------------------------------------------ fields
    // Set by the scene where marked, overwritten by the remote configuration where marked "remote".
    engine::GameObject* Loading = nullptr;  // overlay while the boot scene waits for the menu (scene)
    GameCategory Game_Category = GameCategory::Action;  // picks the category file; this game is a shooter
    float menuAdDelay = 1;                              // seconds before the menu advertisement picture shows
    std::string AllCommonUrl;             // address of "allcomman.xml" (scene, from the configuration)
    std::vector<int> RatingPopInLevels;   // levels whose completion offers the rate popup (remote)
    std::vector<int> SharingPopInLevels;  // levels whose completion offers the share popup (remote)
    std::string ShareUrl;                 // link shared to Facebook (scene, remote)
    bool IsMenuAdOpened = false;          // the menu advertisement popup was shown in this run
    bool IsUpgradeShownInMenu = false;    // a purchase popup was shown on the menu in this run
    float PopUpDelayTime = 1;             // seconds before the rate or share popup opens
    int PageNavigateCount = 0;            // navigation count the last popup check computed
    int SessionCount = 0;                 // this run's session number
    int AdIndexAtRAdsList = 0;            // position in RotationAdsList; -1 on an empty list
    int AdIndexAtVideoRAdsList = 0;       // position in RotationVideoAdsList; -1 on an empty list
    int WelcomeGiftReward = 0;            // coins of the welcome gift (scene)
    int RewardToWatchAnotherVideo = 0;    // coins of the coins popup's extra video (scene)
    std::string RateDesc, ShareDesc;      // texts of the rate and share popups (remote)
    std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};  // page switches: slot k on when it holds k + 1 (remote)
    std::vector<int> RotationAdsList{1, 2, 3};       // interstitial rotation, network codes (remote)
    std::vector<int> RotationVideoAdsList{1, 2, 3};  // rewarded-video rotation, network codes (remote)
    int AdDelay = 90;                                // seconds at least between two interstitials (remote)
    float LcAdDelay = 0;  // seconds from a page opening to its interstitial (remote)
    float LfAdDelay = 0;
    float PreLfAdDelay = 0;
    float LsAdDelay = 0;                       // serves level selection and upgrade both
    float UpgradeAdDelay = 0;                  // receives the configured LsAdDelay too
    std::vector<int> DiscountPopInMenu{2, 3};  // sessions whose menu offers discounted upgrades (remote)
    std::vector<int> UnlockPopIn_UP_LS{2, 3};  // visits opening upgrades (0), levels (1) popups (remote)
    int RateCoins = 0, ShareCoins = 0;         // coins for rating and sharing (remote)
    int VideoRewardCoins = 0;                  // coins the pending rewarded video promises
    RewardType VideoRewardType = RewardType::WelcomeGift;  // what the pending rewarded video grants
    double LastAdShownTime = 0;  // game time of the last interstitial attempt; -AdDelay at creation
    std::shared_ptr<engine::Texture> menuAdImg;  // menu advertisement picture, none until downloaded
    std::string MenuAdImgLink, MenuAdLinkTo;     // menu advertisement picture and its target (remote)
    std::string MgLink, ExitLink;                // more-games and exit pages (remote)
    bool IsMenuLoaded = false;                   // the menu scene has been requested
    bool IsOpenUpgradeDiscountFrmPush = false;   // a discount notification asked for the upgrades offer
    bool IsOpenLevelDiscountFrmPush = false;     // ...for the levels offer
    std::string MenuAdUrl;                       // category file address, from Game_Category at creation
    std::vector<std::shared_ptr<engine::Texture>> MgImgList;  // more-games pictures, one per link
    std::vector<std::string> MgImgLinkList;                   // more-games picture addresses (remote)
    std::vector<std::string> MgLinkToList;                    // more-games targets (remote)
    RewardVideoCallback RewardSuccessEvent;  // one-shot callback of the pending rewarded video
    bool isPopUpOpened = false;              // the last level completion scheduled a rate or share popup
    int RotationAdCheckCount = 0;            // steps of the current interstitial advance
    int RotationVideoAdCheckCount = 0;       // steps of the current video advance
    std::string youtubeLink, twitterLink;    // the maker's channel pages (scene)
    std::string facebookLink, instagramLink;

    // ------------------------------------------------------------ page reports
    // Called by every page when it opens, with the saved "SelectedLevel".
    void RunActions(PageType CurrentPage, int LvlNo, int score);

    // ------------------------------------------------------------ interstitials
    void RequestAd();           // loads half-way through what is left of AdDelay
    void RequestAdWithDelay();  // the load itself, on the network at the current position
    void ShowAd();              // shows when AdDelay has passed since the last attempt

    // ------------------------------------------------------------ rewarded videos
    void RequestRewardVideo();
    // The outcome goes to the default reward of `type` (coins for RewardType::Coins).
    void ShowRewardVideo(int coins, RewardType type);
    // The outcome goes to the callback, once. A scene object passes its callback
    // through its own Guard, so that an outcome arriving after it is gone does nothing.
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    void VideoWatchedSuccessfully(bool isRewarded);  // from the adapter, when a video ends

    // ------------------------------------------------------------ rotation
    void SetInitialAdIndex();
    void setNextInterstitialAdIndex();
    void setNextVideoAdIndex();

    // ------------------------------------------------------------ popups
    bool CheckAndDisplayPopUp(int LvlNo);  // schedules rate or share on a listed level
    void CheckUpgradeInAppPopUp(PageType CurrentPage);
    void CheckLevelsInAppPopUp(PageType CurrentPage);
    void ShowRatePopUp();
    void ShowSharePopUp();

    // The owned packs: 1 suppresses the matching purchase popup. Keys "UpgradeUnlockedA" and
    // "LevelsUnlockedA".
    static int UpgradeUnlocked(const prefs::Store& store);
    static void UpgradeUnlocked(prefs::Store& store, int value);
    static int LevelsUnlocked(const prefs::Store& store);
    static void LevelsUnlocked(prefs::Store& store, int value);

    // ------------------------------------------------------------ start-up
    void LoadFirstScene();
    // Waits, then loads the menu (build position 1) unless it was already requested.
    engine::Routine OpenMenuScene(float waitTime, bool IsFromXml);

    // ------------------------------------------------------------ coins, social, sharing
    // Waits, then grants the coins through CallbacksController as RewardType::Coins.
    engine::Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
    bool isWifi_OR_Data_Availble() const;
    void YoutubeSubscribe(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void FBLike(int rewardCoins);
    void InstagramFollow(int rewardCoins);
    void FacebookShare(int rewardCoins);
    void ShareIT();
    void ShowToast(std::string msg);

    // ------------------------------------------------------------ forwarded to other controllers
    void BuyItem(int index, bool IsNonConsumable, engine::GameObject* BuyBtn);
    void GoToPush();  // the scene "PushController"
    void SubmitScore(int score);
    void ShowLeaderBoards();
    void ShowAchievements();
    void UnlockAchievements(int LvlNo);
    void ShowSocialBtns();
    void HideSocialBtns();
    void ShowMoreGames();
    void ShowLCMoreGames();
    void HideLCMoreGames();

    // The category file by category, relative to the folder of "allcomman.xml"; empty outside the table.
    static std::string_view CategoryFile(GameCategory category);
    static const char* PageName(PageType page);

protected:
    void Awake() override;  // creation: before any other start-up step of the boot scene
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool PageOn(int slot) const { return AdInPages[static_cast<size_t>(slot)] == slot + 1; }
    bool NoAdsBought() const;
    double Now() const;
    // The decision line the driver's trace shows: "ads: SUBJECT at T s: DECISION".
    void Trace(std::string_view subject, std::string_view decision) const;
    bridge::AndroidBridge* Bridge() const;  // the web-view controller's, logged when there is none
    // What a ShowAd `delay` seconds from now will do, for the page's trace line.
    std::string PredictShow(double delay) const;
    void ScheduleShowAd(PageType page, float delay);
    AdController* Adapter() const;  // the adapter, or null with a warning
    void ShowRewardVideoAtPosition();
    static void Advance(const std::vector<int>& list, int& position, int& steps);
    void OnSceneLoaded(const engine::Scene& scene);
    void SetLoadingShown(bool shown);
    void SocialVisit(std::string_view service, const std::string& link, const progress::TextKey& usedKey,
                     int rewardCoins);
    static std::string Seconds(double seconds);  // "1", "0.5": short, for trace lines

    std::weak_ptr<void> loadingAlive_;  // the overlay may live in the boot scene and go with it
    int sceneLoadedHandler_ = 0;        // 0 while not listening
};
