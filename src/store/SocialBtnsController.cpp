#include "store/SocialBtnsController.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

namespace {

constexpr int kNetworks = 4;

// Which network's page the player opened already, by BtnType.
const progress::TextKey& UsedKey(int type) {
    static const progress::TextKey* const kKeys[kNetworks] = {
        &progress::FacebookUsed, &progress::YoutubeUsed, &progress::TwitterUsed, &progress::InstagramUsed};
    return *kKeys[type];
}

void ShowCoins(engine::Text* label, int coins) {
    if (label) label->text = std::to_string(coins);
}

}  // namespace

void SocialBtnsController::Awake() {
    instance.Take(*this);
}

void SocialBtnsController::OnEnable() {
    Refresh();
}

void SocialBtnsController::OnDestroy() {
    instance.Leave(*this);
}

void SocialBtnsController::Open() {
    // Becoming visible chooses the offer; a bar that is visible already chooses again here.
    if (isActiveAndEnabled()) {
        Refresh();
    } else {
        gameObject().SetActive(true);
    }
}

void SocialBtnsController::Close() {
    gameObject().SetActive(false);
}

void SocialBtnsController::Refresh() {
    ShowCoins(FBCoinsTxt, FBRewardCoins);
    ShowCoins(YoutubeCoinsTxt, YoutubeRewardCoins);
    ShowCoins(TwitterCoinsTxt, TwitterRewardCoins);
    ShowCoins(InstagramCoinsTxt, InstagramRewardCoins);
    BtnType = progress::Get(world().prefs(), progress::ScocialBtnType);
    hideAllBtns();
    GetBtnDisplay();
}

void SocialBtnsController::hideAllBtns() {
    for (int type = 0; type < kNetworks; ++type) {
        if (engine::GameObject* button = ButtonOf(type)) button->SetActive(false);
    }
}

engine::GameObject* SocialBtnsController::ButtonOf(int type) const {
    switch (type) {
        case 0:
            return FacebookBtn;
        case 1:
            return YoutubeBtn;
        case 2:
            return TwitterBtn;
        case 3:
            return InstagramBtn;
        default:
            return nullptr;
    }
}

// The saved type is left unwrapped after an offer (4 after Instagram); the next search wraps it.
void SocialBtnsController::GetBtnDisplay() {
    prefs::Store& store = world().prefs();
    // Each pass either offers a network or moves to the next; with one network still unvisited,
    // one turn of the four finds it.
    for (int pass = 0; pass <= kNetworks; ++pass) {
        hideAllBtns();
        IsFoundPossibility = false;
        bool allUsed = true;
        for (int type = 0; type < kNetworks; ++type)
            allUsed = allUsed && progress::Get(store, UsedKey(type)) != progress::False;
        if (allUsed) return;

        BtnType = progress::Get(store, progress::ScocialBtnType);
        if (BtnType >= 0 && BtnType < kNetworks &&
            progress::Get(store, UsedKey(BtnType)) == progress::False) {
            if (engine::GameObject* button = ButtonOf(BtnType)) button->SetActive(true);
            IsFoundPossibility = true;
            progress::Set(store, progress::ScocialBtnType, BtnType + 1);
            return;
        }
        // A strange saved value (below 0, or far past 3) starts the turn again at Facebook.
        BtnType = BtnType >= 0 && BtnType < kNetworks - 1 ? BtnType + 1 : 0;
        progress::Set(store, progress::ScocialBtnType, BtnType);
    }
}

// ---------------------------------------------------------------- button handlers

void SocialBtnsController::FacebookBtnClick() {
    if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
    if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
    if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
    if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
    GetBtnDisplay();
}
