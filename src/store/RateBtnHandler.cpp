/*
 * Keeps a button in step with the saved IsRated flag: waking reads the flag, and RatePage's event
 * disables the button when a rating comes while this handler is enabled.
 */
#include "store/RateBtnHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "store/HandlerButton.h"
#include "store/RatePage.h"

void RateBtnHandler::Awake() {
    button_ = HandlerButton(*this, "RateBtnHandler");
    if (!button_) return;
    if (progress::Get(world().prefs(), progress::IsRated) == progress::True) {
        button_->interactable = false;
        // Returns before the listener is attached, so for a rated player the button has no press
        // action here.
        return;
    }
    button_->interactable = true;
    button_->AddListener([] {
        if (AdManager::instance) AdManager::instance->ShowRatePopUp();
    });
}

void RateBtnHandler::OnEnable() {
    RatePage::RateSuccessCallBack.Subscribe(*this, [this] { OnRated(); });
}

void RateBtnHandler::OnDisable() {
    RatePage::RateSuccessCallBack.Unsubscribe(*this);
}

void RateBtnHandler::OnRated() {
    engine::Log::Info("-------------- InAppSuccessCallBack");
    // Null when waking found no button.
    if (button_) button_->interactable = false;
}
