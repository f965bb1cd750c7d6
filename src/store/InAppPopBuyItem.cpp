/*
 * Runs an offer page's buy button on BuyItem's shared steps, after translating its product type
 * into a list position. The translation is repeated at every showing.
 */
#include "store/InAppPopBuyItem.h"

#include "store/BuyItem.h"
#include "store/InAppController.h"

void InAppPopBuyItem::OnEnable() {
    // With None, the category and Index keep the values they had.
    if (TypeOfProduct != InAppType::None) {
        inAppCategory = InAppCategory::NonConsumable;
        // Without a controller Index keeps its earlier value, 0 at first, though the category is
        // already set.
        if (const InAppController* store = InAppController::instance()) {
            switch (TypeOfProduct) {
                case InAppType::UnlockAllUpgradsType:
                    Index = store->UnlockAllUpgradesIndex;
                    break;
                case InAppType::UnlockAllUpgradesDiscountType:
                    Index = store->UpgradesDiscountIndex;
                    break;
                case InAppType::UnlockAllLevelsType:
                    Index = store->UnlockAllLevelsIndex;
                    break;
                case InAppType::UnlockAllLevelsDiscountType:
                    Index = store->LevelsDiscountIndex;
                    break;
                case InAppType::None:
                    break;
            }
        }
    }
    // Index and category must be settled by now, because Prepare looks up both ownership and price
    // with them.
    BuyItem::Prepare(*this, Index, NonConsumable(), ShowPrice, PriceTxt, DiscountIndex);
}

void InAppPopBuyItem::OnDisable() {
    BuyItem::Unsubscribe(*this);
}

void InAppPopBuyItem::BuyClicked(int InAppIndex) {
    BuyItem::Press(*this, InAppIndex, NonConsumable());
}

void InAppPopBuyItem::SuccessCallBack() {
    BuyItem::Succeeded(*this, NonConsumable());
}

void InAppPopBuyItem::FailCallBack() {
    BuyItem::Failed(*this);
}
