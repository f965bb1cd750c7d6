/*
 * Shows one of two forms of an offer and flips IsShowDiscountPop so that the next opening shows
 * the other. Each way of opening goes through the popup queue, which calls Show; there the form is
 * chosen, its text and saved prices are filled in and the panel is animated.
 */
#include "store/InAppOfferPage.h"

#include "ads/PopupMotion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PopupQueue.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "store/InAppController.h"

namespace {

constexpr float kCloseGrowTime = 0.5f;
constexpr float kCloseGrowDelay = 0.5f;

// The saved price of a non-consumable product, into `label`, when one is saved.
void ShowPrice(const prefs::Store& store, int index, engine::Text* label) {
    const progress::NumberedTextKey key = progress::NonConsumableProductPrice(index);
    if (label && progress::Has(store, key)) label->text = progress::Get(store, key);
}

}  // namespace

void InAppOfferPage::Awake() {
    gameObject().SetActive(false);
}

void InAppOfferPage::OpenOffer(bool discount) {
    IsShowDiscountPop = discount;
    Open();
}

void InAppOfferPage::Open() {
    // The flag is read when Show runs, not here, so an OpenOffer call made while this one waits
    // still changes the form.
    engine::PopupQueue::Of(world()).Open(gameObject(), [this] { Show(); });
}

void InAppOfferPage::Show() {
    gameObject().SetActive(true);
    // The previous opening left one form active, so both go off before one is chosen.
    if (UnlockAllPop) UnlockAllPop->SetActive(false);
    if (DiscountPop) DiscountPop->SetActive(false);
    if (IsShowDiscountPop) {
        if (DiscountPop) DiscountPop->SetActive(true);
        if (DiscountDesc && DiscountText()) DiscountDesc->text = DiscountText();
        if (const InAppController* store = InAppController::instance()) {
            ShowPrice(world().prefs(), FullPriceIndex(*store), OriginalPrice);
            ShowPrice(world().prefs(), DiscountIndex(*store), DiscountPrice);
        }
        IsShowDiscountPop = false;
    } else {
        if (UnlockAllDesc && FullPriceText()) UnlockAllDesc->text = FullPriceText();
        if (UnlockAllPop) UnlockAllPop->SetActive(true);
        IsShowDiscountPop = true;
    }
    popup::SpringIn(world(), PopUp);
    popup::GrowIn(world(), CloseBtn, kCloseGrowTime, kCloseGrowDelay);
}

void InAppOfferPage::Close() {
    gameObject().SetActive(false);
}

// Shows whichever form the flag names: the discount form after a full-price opening.
void InAppOfferPage::OpenDiscountPop() {
    Open();
}
