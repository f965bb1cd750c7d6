/*
 * Runs the rating popup. Open hands Show to the popup queue, and Show resets the stars and both
 * answer buttons before the panel springs in. StarClick then reveals one of the two buttons
 * according to the pick. Either button's handler saves the rated flag, raises RateSuccessCallBack
 * and closes the page, but only RateClick opens the store and can start the coin payment.
 */
#include "store/RatePage.h"

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "ads/PopupMotion.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PopupQueue.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

InAppController::Event RatePage::RateSuccessCallBack;

namespace {

constexpr int kStoreStars = 4;    // the fewest stars that go to the store page
constexpr float kCoinsDelay = 2;  // seconds: the coins arrive while the player is in the store

}  // namespace

void RatePage::Awake() {
    instance.Take(*this);
    if (!PopUp || !RateBtn || !ThankYouBtn)
        engine::Log::Error("RatePage: PopUp, RateBtn and ThankYouBtn must be set in the scene");
    // Hidden only after Take has run, so the page can be reached through `instance` while it is
    // inactive.
    gameObject().SetActive(false);
}

void RatePage::OnDestroy() {
    instance.Leave(*this);
}

void RatePage::Open() {
    engine::PopupQueue::Of(world()).Open(gameObject(), [this] { Show(); });
}

void RatePage::Show() {
    gameObject().SetActive(true);
    for (engine::GameObject* star : FillStars) {
        if (star) star->SetActive(false);
    }
    if (ThankYouBtn) ThankYouBtn->SetActive(false);
    if (RateBtn) RateBtn->SetActive(false);
    // An empty RateDesc leaves the text the label already has.
    if (Desc && AdManager::instance && !AdManager::instance->RateDesc.empty())
        Desc->text = AdManager::instance->RateDesc;
    popup::SpringIn(world(), PopUp);
}

void RatePage::Close() {
    gameObject().SetActive(false);
}

// Stars past the pick keep what an earlier, higher pick showed: only opening the page clears them.
void RatePage::StarClick(int StarCount) {
    if (RateBtn) RateBtn->SetActive(false);
    if (ThankYouBtn) ThankYouBtn->SetActive(false);
    // The clamp keeps the loop inside FillStars: a pick of 5 with only three stars in the list
    // lights three.
    const int shown = std::clamp(StarCount, 0, static_cast<int>(FillStars.size()));
    for (int i = 0; i < shown; ++i) {
        if (engine::GameObject* star = FillStars[static_cast<size_t>(i)]) star->SetActive(true);
    }
    // Decided by the pick itself, not the clamped count: 4 shows RateBtn, 3 shows ThankYouBtn.
    engine::GameObject* next = StarCount >= kStoreStars ? RateBtn : ThankYouBtn;
    if (next) next->SetActive(true);
}

void RatePage::RateClick() {
    progress::Set(world().prefs(), progress::IsRated, progress::True);
    world().application().OpenURL("market://details?id=" + world().application().identifier());
    // The coroutine runs on the manager, not on this page, which Close deactivates at the end of
    // this call.
    if (AdManager* manager = AdManager::instance; manager && manager->RateCoins > 0) {
        manager->StartCoroutine(
            manager->AddCoinsWithDelay(kCoinsDelay, manager->RateCoins, AdManager::RewardDescType::Rating));
    }
    if (RateSuccessCallBack.HasSubscribers()) RateSuccessCallBack.Raise();
    Close();
}

void RatePage::ThankYouClick() {
    progress::Set(world().prefs(), progress::IsRated, progress::True);
    if (RateSuccessCallBack.HasSubscribers()) RateSuccessCallBack.Raise();
    Close();
}
