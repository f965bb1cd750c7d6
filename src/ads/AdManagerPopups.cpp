// AdManager's popups, coins, social actions and the operations it passes on
// to other controllers; pacing and rotation are in AdManager.cpp.

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/LCMoreGames.h"
#include "ads/WebViewController.h"
#include "controllers/Registry.h"
#include "platform/address/Address.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/bridge/AndroidBridge.h"
#include "progress/Keys.h"

namespace {

constexpr float kSocialRewardDelay = 2;  // seconds from a follow or share to its coins
// With no saved count the session passes for 1, which the default DiscountPopInMenu of {2, 3} does
// not contain, so a missing key opens no discounted offer by itself.
constexpr int kSessionAbsent = 1;        // what the popup checks take a missing "SessionCount" for

// An empty list contains nothing, so a configuration that empties a popup's level or session list
// switches that list's popup off.
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Opens a purchase page in the form asked for; a run without the page logs it.
void OpenOffer(controllers::Offer* page, bool discount) {
    if (!page) {
        engine::Log::Warning("ads: the purchase page is not there to open");
        return;
    }
    page->OpenOffer(discount);
}

// Counts one more visit under `key` and returns the new count.
int CountVisit(prefs::Store& store, const progress::IntKey& key) {
    const int count = progress::Get(store, key) + 1;
    progress::Set(store, key, count);
    return count;
}

}  // namespace

// ---------------------------------------------------------------- rate and share

bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    // True means a popup has been scheduled, not that it is on screen: the page opens
    // PopUpDelayTime seconds later. Offline, neither list is consulted and the result is false.
    const prefs::Store& store = world().prefs();
    const bool online = isWifi_OR_Data_Availble();
    // Rating wins: one popup per completion at most.
    if (online && Contains(RatingPopInLevels, LvlNo) &&
        progress::Get(store, progress::IsRated) == progress::False) {
        Trace("popup", "rate in " + Seconds(PopUpDelayTime) + " s for level " + std::to_string(LvlNo));
        // The rated state is tested before the wait and not again when the call fires. The wait
        // runs on the game clock, so a game paused at time scale 0 holds the popup back.
        Invoke("ShowRatePopUp", PopUpDelayTime, [this] { ShowRatePopUp(); });
        return true;
    }
    // Reached when the level is not in the rating list or the player has already rated. A level 5
    // in both lists therefore offers rating until IsRated is set, and sharing from then on until
    // IsFBShared is set.
    if (online && Contains(SharingPopInLevels, LvlNo) &&
        progress::Get(store, progress::IsFBShared) == progress::False) {
        Trace("popup", "share in " + Seconds(PopUpDelayTime) + " s for level " + std::to_string(LvlNo));
        Invoke("ShowSharePopUp", PopUpDelayTime, [this] { ShowSharePopUp(); });
        return true;
    }
    return false;
}

void AdManager::ShowRatePopUp() {
    Trace("popup", "rate page");
    // With no page registered the trace line is the only effect.
    if (controllers::Popup* page = controllers::ratePage.get()) page->Open();
}

void AdManager::ShowSharePopUp() {
    Trace("popup", "share page");
    if (controllers::Popup* page = controllers::sharePage.get()) page->Open();
}

// ---------------------------------------------------------------- purchase popups

void AdManager::CheckUpgradeInAppPopUp(PageType CurrentPage) {
    prefs::Store& store = world().prefs();
    // Leaving here also leaves the visit uncounted: openings while offline, or once the upgrades
    // pack is owned, do not bring the next popup closer.
    if (!isWifi_OR_Data_Availble() || UpgradeUnlocked(store) == 1) return;
    SessionCount = store.GetInt(progress::SessionCount.name, kSessionAbsent);
    if (CurrentPage == PageType::Upgrade) {
        PageNavigateCount = CountVisit(store, progress::UpgradePageNavigationCount);
        // The emptiness test has to come first because the remote configuration can replace the
        // list. With the default first entry of 2, visit 1 stores 1 and opens nothing, and visit 2
        // stores 2 and opens the full-price offer.
        if (!UnlockPopIn_UP_LS.empty() && PageNavigateCount == UnlockPopIn_UP_LS[0]) {
            Trace(PageName(CurrentPage), "upgrades popup on visit " + std::to_string(PageNavigateCount));
            OpenOffer(controllers::upgradesOffer.get(), false);
            // Restarts the cycle. With an entry of 2 the offer returns on every second counted
            // visit; without the reset the count would move on to 3 and no longer equal the entry.
            progress::Set(store, progress::UpgradePageNavigationCount, 0);
        }
    } else if (CurrentPage == PageType::Menu) {
        // This flag is shared with CheckLevelsInAppPopUp, so the first offer opened on the menu by
        // either check blocks further menu offers from both. The early return skips the visit
        // count and the closing log line too.
        if (IsUpgradeShownInMenu) return;
        // The menu count goes into PageNavigateCount and the log; whether the offer opens depends
        // on the session number and the notification flag.
        PageNavigateCount = CountVisit(store, progress::MenuPageNavigationCount);
        // With the default list, sessions 2 and 3 open the discounted offer, while session 4 does
        // so only if a notification asked for it.
        if (IsOpenUpgradeDiscountFrmPush || Contains(DiscountPopInMenu, SessionCount)) {
            Trace(PageName(CurrentPage),
                  "discounted upgrades popup in session " + std::to_string(SessionCount));
            OpenOffer(controllers::upgradesOffer.get(), true);
            IsUpgradeShownInMenu = true;
            // The request is used up by this opening, even when the session list alone would have
            // caused it.
            IsOpenUpgradeDiscountFrmPush = false;
        }
    }
    // On a page other than Upgrade or Menu nothing was counted, so the number logged is the one
    // left by an earlier check.
    engine::Log::Info("---CheckUpgradeInAppPopUp SessionCount=" + std::to_string(SessionCount) +
                      ":::pageNavigationCount=" + std::to_string(PageNavigateCount));
}

void AdManager::CheckLevelsInAppPopUp(PageType CurrentPage) {
    prefs::Store& store = world().prefs();
    // Only the levels pack matters here; owning the upgrades pack does not suppress this offer.
    if (!isWifi_OR_Data_Availble() || LevelsUnlocked(store) == 1) return;
    SessionCount = store.GetInt(progress::SessionCount.name, kSessionAbsent);
    if (CurrentPage == PageType::LvlSelection) {
        PageNavigateCount = CountVisit(store, progress::LevelsPageNavigationCount);
        // Entry 1 belongs to levels, so two entries are needed. A configured list of {4} keeps the
        // upgrades popup on visit 4 and turns the levels popup off.
        if (UnlockPopIn_UP_LS.size() >= 2 && PageNavigateCount == UnlockPopIn_UP_LS[1]) {
            Trace(PageName(CurrentPage), "levels popup on visit " + std::to_string(PageNavigateCount));
            OpenOffer(controllers::levelsOffer.get(), false);
            progress::Set(store, progress::LevelsPageNavigationCount, 0);
        }
    } else if (CurrentPage == PageType::Menu) {
        // If an upgrades offer has already opened on the menu in this run, a pending levels
        // notification stays pending, as its flag is cleared only below.
        if (IsUpgradeShownInMenu) return;
        PageNavigateCount = CountVisit(store, progress::MenuPageNavigationCount);
        // Levels have no session list: only a discount notification opens their offer here.
        if (IsOpenLevelDiscountFrmPush) {
            Trace(PageName(CurrentPage), "discounted levels popup from a notification");
            OpenOffer(controllers::levelsOffer.get(), true);
            IsUpgradeShownInMenu = true;
            IsOpenLevelDiscountFrmPush = false;
        }
    }
    engine::Log::Info("---CheckLevelsInAppPopUp SessionCount=" + std::to_string(SessionCount) +
                      ":::pageNavigationCount=" + std::to_string(PageNavigateCount));
}

int AdManager::UpgradeUnlocked(const prefs::Store& store) {
    return progress::Get(store, progress::UpgradeUnlockedA);
}

void AdManager::UpgradeUnlocked(prefs::Store& store, int value) {
    progress::Set(store, progress::UpgradeUnlockedA, value);
}

int AdManager::LevelsUnlocked(const prefs::Store& store) {
    return progress::Get(store, progress::LevelsUnlockedA);
}

void AdManager::LevelsUnlocked(prefs::Store& store, int value) {
    progress::Set(store, progress::LevelsUnlockedA, value);
}

// ---------------------------------------------------------------- coins, social, sharing

engine::Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    // The controller is looked up after the wait, not before, so one that disappears in the
    // meantime is not touched. With none present at that moment the coins are not granted.
    co_await engine::WaitForSeconds(waitTime);
    if (CallbacksController::instance)
        CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

// This and the three methods below differ only in the link and the saved key they hand to
// SocialVisit, which does the work.
void AdManager::YoutubeSubscribe(int rewardCoins) {
    SocialVisit("YouTube", youtubeLink, progress::YoutubeUsed, rewardCoins);
}

void AdManager::TwitterFollow(int rewardCoins) {
    SocialVisit("Twitter", twitterLink, progress::TwitterUsed, rewardCoins);
}

void AdManager::FBLike(int rewardCoins) {
    SocialVisit("Facebook", facebookLink, progress::FacebookUsed, rewardCoins);
}

void AdManager::InstagramFollow(int rewardCoins) {
    SocialVisit("Instagram", instagramLink, progress::InstagramUsed, rewardCoins);
}

void AdManager::SocialVisit(std::string_view service, const std::string& link,
                            const progress::TextKey& usedKey, int rewardCoins) {
    if (link.empty()) {
        engine::Log::Warning("AdManager: no " + std::string(service) + " page is set, so none opens");
    } else {
        world().application().OpenURL(link);
    }
    progress::Set(world().prefs(), usedKey, progress::True);
    // The routine runs on this manager, which survives scene changes, so the coins still arrive if
    // the player leaves the page during the delay. Zero or negative coins start no routine.
    if (rewardCoins > 0)
        StartCoroutine(AddCoinsWithDelay(kSocialRewardDelay, rewardCoins, RewardDescType::Sharing));
}

void AdManager::FacebookShare(int rewardCoins) {
    Trace("share", "Facebook, link \"" + ShareUrl + "\"");
    // An empty result means the link may be used; otherwise the text gives the reason for the log.
    // The bridge is looked up only after the link passes, so a refused link does not also log a
    // missing bridge.
    if (std::string problem = http::PlayerLinkProblem(ShareUrl); !problem.empty()) {
        engine::Log::Warning("AdManager: nothing shared, " + problem + ": " + ShareUrl);
    } else if (bridge::AndroidBridge* android = Bridge()) {
        android->CallStatic(bridge::kWebViewActivity, "FBShare", {ShareUrl});
    }
    if (rewardCoins > 0)
        StartCoroutine(AddCoinsWithDelay(kSocialRewardDelay, rewardCoins, RewardDescType::Sharing));
}

void AdManager::ShareIT() {
    Trace("share", "the device's share sheet");
    if (bridge::AndroidBridge* android = Bridge()) {
        // The activity receives the enum's position as text: Sharing is third after WelcomeGift
        // and WatchVideo, so it gets "2". Reordering RewardDescType would change what is sent.
        android->CallStatic(bridge::kWebViewActivity, "shareIt",
                            {std::to_string(static_cast<int>(RewardDescType::Sharing))});
    }
}

void AdManager::ShowToast(std::string msg) {
    if (WebViewController::instance) {
        WebViewController::instance->ShowToastMsg(std::move(msg));
    } else {
        engine::Log::Info("ads: toast: " + msg);
    }
}

bridge::AndroidBridge* AdManager::Bridge() const {
    // A missing web-view controller and a controller without a bridge both end as null with one
    // warning, so callers need only test the pointer. It is read afresh on each call rather than
    // kept.
    bridge::AndroidBridge* android =
        WebViewController::instance ? WebViewController::instance->androidBridge : nullptr;
    if (!android) engine::Log::Warning("ads: no Android bridge to share through");
    return android;
}

// ---------------------------------------------------------------- passed on to other controllers

void AdManager::BuyItem(int index, bool IsNonConsumable, engine::GameObject* BuyBtn) {
    Trace("buy", std::string(IsNonConsumable ? "non-consumable " : "consumable ") + std::to_string(index));
    // Here `store` is the purchase controller, not the preferences store of the methods above.
    if (controllers::Purchases* store = controllers::purchases.get()) {
        store->BuyProductID(index, IsNonConsumable, BuyBtn);
    } else {
        engine::Log::Warning("ads: no InAppController to buy through");
    }
}

void AdManager::GoToPush() {
    world().LoadScene("PushController");
}

void AdManager::SubmitScore(int score) {
    Trace("services", "score " + std::to_string(score) + " to the leaderboard");
    // Without a game services controller the score is dropped after the trace line; nothing queues
    // it for later.
    if (controllers::GameServices* services = controllers::gameServices.get())
        services->SubmitScoreToLB(score);
}

void AdManager::ShowLeaderBoards() {
    Trace("services", "leaderboards");
    if (controllers::GameServices* services = controllers::gameServices.get()) services->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
    Trace("services", "achievements");
    if (controllers::GameServices* services = controllers::gameServices.get()) services->ShowAchievements();
}

void AdManager::UnlockAchievements(int LvlNo) {
    Trace("services", "achievement of level " + std::to_string(LvlNo));
    if (controllers::GameServices* services = controllers::gameServices.get())
        services->Check_UnlockAchievement(LvlNo);
}

void AdManager::ShowSocialBtns() {
    Trace("social", "buttons shown");
    if (controllers::Popup* bar = controllers::socialBar.get()) bar->Open();
}

void AdManager::HideSocialBtns() {
    Trace("social", "buttons hidden");
    // Closes the same registered bar that ShowSocialBtns opens; with no bar registered, both do
    // nothing beyond the trace.
    if (controllers::Popup* bar = controllers::socialBar.get()) bar->Close();
}

void AdManager::ShowMoreGames() {
    Trace("more games", "web view");
    if (WebViewController::instance) WebViewController::instance->ShowMoreGames();
}

void AdManager::ShowLCMoreGames() {
    Trace("more games", "level-complete strip shown");
    if (LCMoreGames::instance) LCMoreGames::instance->Open();
}

void AdManager::HideLCMoreGames() {
    Trace("more games", "level-complete strip hidden");
    if (LCMoreGames::instance) LCMoreGames::instance->Close();
}
