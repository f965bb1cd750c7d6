/*
 * Drives a store buy button from showing it to the purchase's outcome. Showing it runs Prepare,
 * which settles label, pressable state and price; a press goes through Pressed to AdManager, and
 * the outcome returns through InAppController's static events to SuccessCallBack or FailCallBack.
 * The static steps take a plain Component and keep no state of their own, so InAppPopBuyItem runs
 * the same ones. Hiding the button unsubscribes it.
 */
#include "store/BuyItem.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "store/InAppController.h"

namespace {

void SetPressable(const engine::Component& button, bool pressable) {
    if (auto* widget = button.gameObject().GetComponent<engine::Button>()) widget->interactable = pressable;
}

}  // namespace

void BuyItem::OnEnable() {
    Prepare(*this, Index, inAppCategory == InAppCategory::NonConsumable, ShowPrice, PriceTxt, DiscountIndex);
}

void BuyItem::OnDisable() {
    Unsubscribe(*this);
}

void BuyItem::BuyClicked(int InAppIndex) {
    Press(*this, InAppIndex, inAppCategory == InAppCategory::NonConsumable);
}

void BuyItem::SuccessCallBack() {
    Succeeded(*this, inAppCategory == InAppCategory::NonConsumable);
}

void BuyItem::FailCallBack() {
    Failed(*this);
}

// ---------------------------------------------------------------- shared

void BuyItem::Prepare(engine::Component& button, int index, bool nonConsumable, bool showPrice,
                      engine::Text*& priceTxt, int& discountIndex) {
    // The label found is written back through the reference, so later showings skip the search; it
    // stays null when no child holds one.
    if (!priceTxt && showPrice) {
        for (engine::GameObject* child : button.gameObject().children()) {
            if ((priceTxt = child->GetComponentInChildren<engine::Text>(true))) break;
        }
    }
    if (nonConsumable) {
        // Before the store has answered, the button keeps whatever state it had.
        InAppController* store = InAppController::instance();
        if (store && store->m_StoreController) {
            SetPressable(button, true);
            if (store->IsRestorableProduct(index)) {
                engine::Log::Info("------------ It is purchased Already");
                SetPressable(button, false);
            } else {
                // Owning the discounted twin also disables the full-price button. With
                // UnlockAllLevelsIndex 1 and LevelsDiscountIndex 3, the button of product 1 gets
                // discountIndex 3 and is disabled once product 3 has a receipt; -1 means no twin
                // is known.
                if (index == store->UnlockAllLevelsIndex) {
                    discountIndex = store->LevelsDiscountIndex;
                } else if (index == store->UnlockAllUpgradesIndex) {
                    discountIndex = store->UpgradesDiscountIndex;
                }
                if (discountIndex != -1 && store->IsRestorableProduct(discountIndex))
                    SetPressable(button, false);
            }
        }
    } else {
        SetPressable(button, true);
    }
    const prefs::Store& saved = button.world().prefs();
    const progress::NumberedTextKey key =
        nonConsumable ? progress::NonConsumableProductPrice(index) : progress::ConsumableProductPrice(index);
    // With no price saved under the key, the label keeps the text it had.
    if (progress::Has(saved, key) && showPrice && priceTxt) priceTxt->text = progress::Get(saved, key);
}

void BuyItem::Pressed(engine::Component& button, int index, bool nonConsumable, std::function<void()> success,
                      std::function<void()> fail) {
    engine::Log::Info("----- BuyClicked");
    // Subscribing comes before the request, so an outcome reported during the call still finds its
    // handlers. A consumable button does not subscribe.
    if (nonConsumable) {
        InAppController::InAppSuccessCallBack.Subscribe(button, std::move(success));
        InAppController::InAppSFailCallBack.Subscribe(button, std::move(fail));
    }
    if (AdManager::instance) AdManager::instance->BuyItem(index, nonConsumable, &button.gameObject());
}

void BuyItem::Succeeded(engine::Component& button, bool nonConsumable) {
    engine::Log::Info("-------------- InAppSuccessCallBack");
    // As an event handler this runs inside Event::Raise, which walks a copy of the list, so
    // removing the subscription here does not disturb that loop.
    Unsubscribe(button);
    SetPressable(button, !nonConsumable);
}

void BuyItem::Failed(engine::Component& button) {
    engine::Log::Info("-------------- InAppFailedCallBack");
    SetPressable(button, true);
}

void BuyItem::Unsubscribe(const engine::Component& button) {
    InAppController::InAppSuccessCallBack.Unsubscribe(button);
    InAppController::InAppSFailCallBack.Unsubscribe(button);
}
