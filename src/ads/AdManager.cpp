/*
 * Decides when interstitials and rewarded videos are shown and which network is tried first, and
 * takes the game from the boot scene to the menu. Pages report to RunActions, which loads an
 * interstitial on the menu and in a mission and schedules its showing on the pages that follow.
 * RequestAd and ShowAd read the same rotation position, and each show attempt moves it on, so a
 * load has to come before the show it is meant for. LastAdShownTime and AdDelay space out both
 * loads and shows. AdController does the work with the networks, and a video's outcome comes back
 * through VideoWatchedSuccessfully.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "ads/AdController.h"
#include "ads/CallbacksController.h"
#include "ads/MenuAdPage.h"
#include "ads/WelcomeGiftPage.h"
#include "controllers/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

AdManager* AdManager::instance = nullptr;

namespace {

// Used both to load the menu and to recognise it in OnSceneLoaded, so it must match the build
// index the menu scene is registered with.
constexpr int kMenuBuildIndex = 1;
constexpr float kMenuPictureWait = 8;      // seconds the boot scene waits for the menu picture at most
constexpr double kLoadShareOfPause = 0.5;  // a load lands half-way through what is left of AdDelay
constexpr int kMaxRotationSteps = 3;  // an advance skips empty slots, but never takes more steps than this
constexpr std::string_view kNoAdsLog = "----NoAds purchased so returning..";

const char* Flag(bool value) {
    return value ? "true" : "false";
}

// The entry at a rotation position; a position off the list counts as an empty slot.
int EntryAt(const std::vector<int>& list, int position) {
    if (position < 0 || position >= static_cast<int>(list.size())) return AdManager::kEmptySlot;
    return list[static_cast<size_t>(position)];
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// For log text only; a code outside the three networks, the empty slot included, is printed with
// its number.
std::string NetworkName(int code) {
    switch (code) {
        case AdManager::kIronSource:
            return "ironSource";
        case AdManager::kAdMob:
            return "AdMob";
        case AdManager::kUnityAds:
            return "Unity Ads";
        default:
            return "no network (code " + std::to_string(code) + ")";
    }
}

}  // namespace

// ---------------------------------------------------------------- set-up and lifetime

void AdManager::Awake() {
    instance = this;
    // The object has to survive the change to the menu, because its timers, positions and pending
    // callback are used for the rest of the run.
    world().DontDestroyOnLoad(gameObject());
    // Makes the first due time LastAdShownTime + AdDelay = 0, which the clock has already reached.
    LastAdShownTime = -AdDelay;  // the first interstitial is not held back
    // Loading may be destroyed while this object lives on, so its lifetime is kept beside it for
    // SetLoadingShown to test.
    if (Loading) loadingAlive_ = Loading->Lifetime();

    const std::string_view file = CategoryFile(Game_Category);
    const size_t folderEnd = AllCommonUrl.rfind('/');
    if (file.empty()) {
        engine::Log::Warning("AdManager: game category " + std::to_string(static_cast<int>(Game_Category)) +
                             " has no category file");
    } else if (folderEnd == std::string::npos) {
        engine::Log::Warning("AdManager: AllCommonUrl \"" + AllCommonUrl +
                             "\" names no folder, so the category file has no address");
    } else {
        // Replaces the file name in AllCommonUrl and keeps the slash: "base/allcomman.xml" with
        // the Action category gives "base/categoryxmls/Action.xml". In the two warning cases
        // above, MenuAdUrl keeps the value it had.
        MenuAdUrl = AllCommonUrl.substr(0, folderEnd + 1) + std::string(file);
    }
}

void AdManager::OnEnable() {
    // The handler captures this, so its id is kept for OnDisable to remove it before the object
    // goes.
    sceneLoadedHandler_ = world().OnSceneLoaded([this](const engine::Scene& scene) { OnSceneLoaded(scene); });
}

void AdManager::OnDisable() {
    // An id of 0 means no subscription; setting it back to 0 keeps a second OnDisable from
    // removing a handler twice.
    if (sceneLoadedHandler_ != 0) world().RemoveSceneLoaded(sceneLoadedHandler_);
    sceneLoadedHandler_ = 0;
}

void AdManager::OnDestroy() {
    // Another AdManager may have taken over `instance` in its own Awake; that one must stay
    // registered.
    if (instance == this) instance = nullptr;
}

void AdManager::Start() {
    SetLoadingShown(true);
    LoadFirstScene();

    // The first run is stored as session 1; the popup checks read the key back and see 1, 2, 3 ...
    prefs::Store& store = world().prefs();
    // The member keeps the count from before this run while the store gets the new one: with 4
    // stored, SessionCount stays 4 and the key becomes 5.
    SessionCount = progress::Get(store, progress::SessionCount);
    progress::Set(store, progress::SessionCount, SessionCount + 1);

    gameObject().name = "AdManager";
    // Needs the rotation lists in place: a list that is empty now leaves its position at -1, which
    // the show methods treat as nothing to show.
    SetInitialAdIndex();
}

// On a first run this is passed twice: the first pass opens the gift page and returns, and the
// second, when that page closes, finds the key stored and goes on to the menu.
void AdManager::LoadFirstScene() {
    SetLoadingShown(false);
    prefs::Store& store = world().prefs();
    if (!progress::Has(store, progress::IsGotWelcomeGift)) {
        // Stored before the page opens, so that the call made on closing it does not open the gift
        // again.
        progress::Set(store, progress::IsGotWelcomeGift, progress::True);
        Trace("start", "first run, IsGotWelcomeGift stored");
        // The gift comes before anything; closing its page comes back here.
        if (WelcomeGiftPage::instance) {
            WelcomeGiftPage::instance->Open();
            return;
        }
    }
    if (IsMenuLoaded) return;
    SetLoadingShown(true);
    Trace("start",
          menuAdImg ? "menu now, its picture is here" : "menu in 8 s unless its picture arrives first");
    // Without the picture the menu waits 8 seconds at most; with it the wait is 0.
    StartCoroutine(OpenMenuScene(menuAdImg ? 0 : kMenuPictureWait, false));
}

// Several of these routines may be waiting at once. IsMenuLoaded is tested after the wait, so the
// first to wake loads the menu and the later ones end without loading it again. IsFromXml only
// goes into the log.
engine::Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    co_await engine::WaitForSeconds(waitTime);
    if (IsMenuLoaded) co_return;
    engine::Log::Info(std::string("-------- CallToOpenMenuScene IsFromXml=") + Flag(IsFromXml));
    world().LoadScene(kMenuBuildIndex);
    IsMenuLoaded = true;
}

// Runs for each scene loaded while this object is enabled, so all but the menu are turned away
// first. IsMenuAdOpened keeps the advertisement from opening again when the player returns to the
// menu.
void AdManager::OnSceneLoaded(const engine::Scene& scene) {
    if (scene.buildIndex() != kMenuBuildIndex) return;
    SetLoadingShown(false);
    if (PageOn(0) && menuAdImg && !IsMenuAdOpened) {
        Trace("Menu", "menu advertisement");
        IsMenuAdOpened = true;
        if (MenuAdPage::instance) MenuAdPage::instance->Open();
    }
}

void AdManager::SetLoadingShown(bool shown) {
    // Covers both a Loading that was not set and one whose object has since been destroyed.
    if (Loading && !loadingAlive_.expired()) Loading->SetActive(shown);
}

// The views refer to string literals, so callers may keep them. A value outside the enumeration
// gives an empty view, which Awake reports.
std::string_view AdManager::CategoryFile(GameCategory category) {
    switch (category) {
        case GameCategory::Driving:
            return "categoryxmls/Driving.xml";
        case GameCategory::Simulation:
            return "categoryxmls/Simulation.xml";
        case GameCategory::Action:
            return "categoryxmls/Action.xml";
        case GameCategory::Racing:
            return "categoryxmls/Racing.xml";
        case GameCategory::Casual:
            return "categoryxmls/Casual.xml";
        case GameCategory::Tapping:
            return "Tapping.xml";
        case GameCategory::Match3:
            return "categoryxmls/Match3.xml";
        case GameCategory::Other:
            return "categoryxmls/Innovative.xml";
    }
    return {};
}

const char* AdManager::PageName(PageType page) {
    switch (page) {
        case PageType::Menu:
            return "Menu";
        case PageType::LvlSelection:
            return "LvlSelection";
        case PageType::Upgrade:
            return "Upgrade";
        case PageType::InGame:
            return "InGame";
        case PageType::LC:
            return "LC";
        case PageType::LF:
            return "LF";
        case PageType::PreLF:
            return "PreLF";
    }
    return "page?";
}

// ---------------------------------------------------------------- page reports

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    const char* page = PageName(CurrentPage);
    engine::Log::Info(std::string("---- RunActions CurrentPage=") + page + " LvlNo=" + std::to_string(LvlNo) +
                      " score=" + std::to_string(score));
    // The PageOn switches are 0 for the menu's own advertisement, 1 for level selection, 2 for
    // upgrade, 3 for LC, 4 for PreLF and 5 for LF. The last two do not follow the order of the
    // cases below.
    switch (CurrentPage) {
        case PageType::Menu:
            if (controllers::GameServices* services = controllers::gameServices.get())
                services->CheckAutoSignIn();
            // A flag set from a push notification puts the level offer on the menu in place of the
            // upgrade offer; only one of the two is checked per visit.
            if (IsOpenLevelDiscountFrmPush) {
                CheckLevelsInAppPopUp(PageType::Menu);
            } else {
                CheckUpgradeInAppPopUp(PageType::Menu);
            }
            // Level selection and upgrade show what the menu loaded; they never load their own.
            if (PageOn(1) || PageOn(2)) {
                Trace(page, "load for level selection and upgrade");
                RequestAd();
            } else {
                Trace(page, "no load, level selection and upgrade show none");
            }
            // Asked for whatever the interstitial switches say, since videos do not depend on
            // them.
            RequestRewardVideo();
            break;
        case PageType::LvlSelection:
            RequestRewardVideo();
            CheckLevelsInAppPopUp(PageType::LvlSelection);
            if (PageOn(1)) ScheduleShowAd(CurrentPage, LsAdDelay);
            break;
        case PageType::Upgrade:
            RequestRewardVideo();
            CheckUpgradeInAppPopUp(PageType::Upgrade);
            // Upgrade shares its delay with level selection.
            if (PageOn(2)) ScheduleShowAd(CurrentPage, LsAdDelay);
            break;
        case PageType::InGame:
            RequestRewardVideo();
            // The result pages show what the mission loaded; they never load their own.
            if (PageOn(3) || PageOn(4) || PageOn(5)) {
                Trace(page, "load for the result pages");
                RequestAd();
            } else {
                Trace(page, "no load, the result pages show none");
            }
            break;
        case PageType::LC:
            // The result is only recorded here; an open popup does not hold back the interstitial
            // scheduled next.
            isPopUpOpened = CheckAndDisplayPopUp(LvlNo);
            if (PageOn(3)) ScheduleShowAd(CurrentPage, LcAdDelay);
            UnlockAchievements(LvlNo);
            // A score of zero or less is not submitted.
            if (score >= 1) SubmitScore(score);
            break;
        case PageType::LF:
            if (PageOn(5)) ScheduleShowAd(CurrentPage, LfAdDelay);
            break;
        case PageType::PreLF:
            if (PageOn(4)) ScheduleShowAd(CurrentPage, PreLfAdDelay);
            break;
    }
}

void AdManager::ScheduleShowAd(PageType page, float delay) {
    // The log line is a forecast made now. ShowAd tests everything again when it fires, so a NoAds
    // purchase during the delay still stops the advertisement.
    Trace(PageName(page), PredictShow(delay));
    Invoke("ShowAd", delay, [this] { ShowAd(); });
}

std::string AdManager::PredictShow(double delay) const {
    if (NoAdsBought()) return "no interstitial, NoAds bought";
    if (AdIndexAtRAdsList < 0 || RotationAdsList.empty()) return "no interstitial, the rotation is empty";
    // With the last show at 100 s, AdDelay 40 and the time now 120 s, a delay of 2 gives 122
    // against a due time of 140, so the answer is "wait 18 s of AdDelay". These tests must stay in
    // step with those in ShowAd, or the log will promise something else.
    const double due = LastAdShownTime + AdDelay;
    const double at = Now() + delay;
    if (at < due) return "wait " + Seconds(due - at) + " s of AdDelay";
    return "show in " + Seconds(delay) + " s on " + NetworkName(EntryAt(RotationAdsList, AdIndexAtRAdsList));
}

// ---------------------------------------------------------------- interstitials

void AdManager::RequestAd() {
    if (NoAdsBought()) {
        engine::Log::Info(kNoAdsLog);
        Trace("load", "none, NoAds bought");
        return;
    }
    if (!isWifi_OR_Data_Availble()) {
        Trace("load", "none, no network");
        return;
    }
    // Drops a load still waiting from an earlier page, so that at most one is pending and its time
    // is worked out afresh.
    CancelInvoke("RequestAdWithDelay");
    const double due = LastAdShownTime + AdDelay;
    const double now = Now();
    if (now < due) {
        // With the last show at 100 s, AdDelay 40 and the time now 120 s, 20 s are left, so the
        // load starts in 10 s, at 130 s, and has another 10 s to finish before a show is allowed.
        const double wait = (due - now) * kLoadShareOfPause;
        Trace("load", "in " + Seconds(wait) + " s, half of the " + Seconds(due - now) + " s of AdDelay left");
        Invoke("RequestAdWithDelay", wait, [this] { RequestAdWithDelay(); });
    } else {
        RequestAdWithDelay();
    }
}

void AdManager::RequestAdWithDelay() {
    const std::vector<int>& list = RotationAdsList;
    // Read when the load runs, not when it was asked for, so a show in between makes this load for
    // the new position.
    const int code = EntryAt(list, AdIndexAtRAdsList);
    AdController* adapter = Adapter();
    std::string asked;
    // Being at the current position is not enough: AdMob also needs the second slot of the list
    // filled, and ironSource below needs the first. With AdMob first and the second slot empty, no
    // AdMob load is made.
    if (list.size() >= 2 && list[1] != kEmptySlot && code == kAdMob) {
        asked = "AdMob interstitial";
        if (adapter) adapter->RequestAdmobInterstitial();
    }
    if (!list.empty() && list[0] != kEmptySlot && code == kIronSource) {
        asked = "ironSource interstitial";
        if (adapter) adapter->LoadIronSourceInterstitial();
    }
    // Unity Ads loads by itself; the flag only lets the adapter use it.
    if (Contains(list, kUnityAds)) {
        // Unity Ads is allowed wherever it stands in the list, so it can join another network's
        // load in the same log line.
        asked += asked.empty() ? "Unity Ads allowed" : ", Unity Ads allowed";
        if (adapter) adapter->IsEnableUnityInterstital = true;
    }
    Trace("load", asked.empty() ? "nothing at position " + std::to_string(AdIndexAtRAdsList) : asked);
}

void AdManager::ShowAd() {
    if (NoAdsBought()) {
        engine::Log::Info(kNoAdsLog);
        Trace("show", "none, NoAds bought");
        return;
    }
    // Read once, so that the test against the due time and the new LastAdShownTime use the same
    // moment.
    const double now = Now();
    const double due = LastAdShownTime + AdDelay;
    // Returning here leaves both the rotation and the pause as they were, so the advertisement
    // already loaded stays the next in turn. The error text is the same for both reasons; the
    // trace tells them apart.
    if (AdIndexAtRAdsList < 0 || RotationAdsList.empty() || now < due) {
        engine::Log::Error("------- Wait for addelay or Ads Not Activated");
        Trace("show",
              now < due ? "wait " + Seconds(due - now) + " s of AdDelay" : "none, the rotation is empty");
        return;
    }
    const int code = EntryAt(RotationAdsList, AdIndexAtRAdsList);
    Trace("show", "on " + NetworkName(code));
    AdController* adapter = Adapter();
    switch (code) {
        case kIronSource:
            if (adapter) adapter->ShowIronSourceInterstitial();
            break;
        case kAdMob:
            if (adapter) adapter->ShowAdmobInterstitial();
            break;
        case kUnityAds:
            if (adapter) adapter->ShowUnityAd();
            break;
        // An empty slot ends up here. It still starts a new pause and moves the rotation on, like
        // a real attempt.
        default:
            engine::Log::Error("----------- Ads Not Activated");
            break;
    }
    // The pause is charged for the attempt, whether or not a network had anything ready.
    LastAdShownTime = now;
    // Advance counts up to its limit and does not reset the count itself, so without this line it
    // would soon stop skipping empty slots.
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
}

// ---------------------------------------------------------------- rewarded videos

void AdManager::RequestRewardVideo() {
    AdController* adapter = Adapter();
    if (!adapter) return;
    // ironSource and Unity Ads load their videos by themselves.
    for (int code : RotationVideoAdsList) {
        // Every entry is looked at, not just the current position, so an AdMob video is requested
        // whichever network is next.
        if (code == kAdMob) adapter->RequestAdmobRewardBasedVideo();
    }
    if (Contains(RotationVideoAdsList, kUnityAds)) adapter->IsEnableUnityReward = true;
}

void AdManager::ShowRewardVideo(int coins, RewardType type) {
    // Set before the show, so that they are in place when the outcome arrives.
    // VideoWatchedSuccessfully goes to the default reward only when no callback is stored.
    VideoRewardCoins = coins;
    VideoRewardType = type;
    ShowRewardVideoAtPosition();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    // Stored before the show, so an outcome reported during the show call already finds it. It
    // replaces any callback still waiting.
    RewardSuccessEvent = std::move(SuccessCallback);
    ShowRewardVideoAtPosition();
}

// Videos ignore NoAds and AdDelay: the player asked for this one.
void AdManager::ShowRewardVideoAtPosition() {
    if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) {
        Trace("video", "none, the rotation is empty");
        return;
    }
    const int code = EntryAt(RotationVideoAdsList, AdIndexAtVideoRAdsList);
    Trace("video", "on " + NetworkName(code));
    if (AdController* adapter = Adapter()) {
        switch (code) {
            case kIronSource:
                adapter->ShowIronSourceRewardVideo();
                break;
            case kAdMob:
                adapter->ShowAdmobRewardBasedVideo();
                break;
            case kUnityAds:
                adapter->ShowUnityRewardedVideoAd();
                break;
            default:
                break;
        }
    }
    // The position moves on at once, without waiting for the video's outcome, and also when there
    // is no adapter.
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    // A stored callback takes the outcome alone: it is used for one video, and the default reward
    // is then skipped.
    if (RewardSuccessEvent) {
        Trace("video", std::string("ended, rewarded ") + Flag(isRewarded) + ", to the caller");
        // Taken before the call, so that a callback asking for the next video keeps that one's callback.
        RewardVideoCallback callback = std::exchange(RewardSuccessEvent, nullptr);
        callback(isRewarded);
        return;
    }
    Trace("video", std::string("ended, rewarded ") + Flag(isRewarded) + ", to the default reward");
    if (CallbacksController::instance) CallbacksController::instance->VideoRewardCallback(isRewarded);
}

// ---------------------------------------------------------------- rotation

void AdManager::SetInitialAdIndex() {
    // Starting at -1 lets the first step of Advance land on slot 0. With an empty slot first and
    // AdMob second, the position goes 0, then 1, and stops there.
    AdIndexAtRAdsList = -1;
    AdIndexAtVideoRAdsList = -1;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::setNextInterstitialAdIndex() {
    Advance(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
}

void AdManager::setNextVideoAdIndex() {
    Advance(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

// Skips empty slots; a list of nothing but empty slots ends on one, which the
// show then reports as not activated.
void AdManager::Advance(const std::vector<int>& list, int& position, int& steps) {
    // An empty list leaves the position unchanged, and indexing it below would be out of bounds.
    if (list.empty()) return;
    const int size = static_cast<int>(list.size());
    // Moves at least one step, even off a filled slot, so that networks take turns. The limit
    // counts steps, not slots: starting at -1 in a list whose first four slots are empty, it stops
    // at position 2, on an empty slot, without reaching the fifth.
    do {
        ++steps;
        ++position;
        // Wraps past the end, and also brings back a position left outside a list that has become
        // shorter.
        if (position < 0 || position >= size) position = 0;
    } while (list[static_cast<size_t>(position)] == kEmptySlot && steps < kMaxRotationSteps);
}

// ---------------------------------------------------------------- helpers

bool AdManager::isWifi_OR_Data_Availble() const {
    // Any kind of connection counts, since only NotReachable is ruled out.
    return world().application().internetReachability() != engine::NetworkReachability::NotReachable;
}

bool AdManager::NoAdsBought() const {
    return progress::IsTrue(world().prefs(), progress::NoAds);
}

double AdManager::Now() const {
    // LastAdShownTime and the due times are on this same clock, in seconds, so they can be
    // compared directly.
    return world().time().time;
}

AdController* AdManager::Adapter() const {
    // The result may be null, so callers test it before use; the warning is repeated at each call.
    if (!AdController::instance) engine::Log::Warning("AdManager: the boot scene has no AdController");
    return AdController::instance;
}

void AdManager::Trace(std::string_view subject, std::string_view decision) const {
    engine::Log::Info("ads: " + std::string(subject) + " at " + Seconds(Now()) +
                      " s: " + std::string(decision));
}

std::string AdManager::Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    std::string out = text;
    // Whole numbers lose their decimal: 8 prints as "8", while 7.46 prints as "7.5". A tiny
    // negative such as -0.04 rounds to "-0.0", is cut to "-0" and comes out as "0".
    if (out.ends_with(".0")) out.resize(out.size() - 2);
    return out == "-0" ? "0" : out;
}
