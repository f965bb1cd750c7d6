#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

// A buy button of an offer page. It behaves as BuyItem does, but its product
// is not a scene value: the purchase controller's index of its type names it.
class InAppPopBuyItem : public engine::Component {
public:
    enum class InAppCategory : int { Consumable, NonConsumable };
    enum class InAppType : int {
        None,
        UnlockAllUpgradsType,
        UnlockAllUpgradesDiscountType,
        UnlockAllLevelsType,
        UnlockAllLevelsDiscountType,
    };

    engine::Text* PriceTxt = nullptr;  // the price label; the first label among the children when unset
    bool ShowPrice = true;             // whether the price is shown
    int DiscountIndex = -1;            // position of the discounted twin, when known
    InAppType TypeOfProduct = InAppType::None;  // which of the controller's indices names the product (scene)
    InAppCategory inAppCategory = InAppCategory::Consumable;  // NonConsumable once a type is set

    // ------------------------------------------------------------ button handlers
    void BuyClicked(int InAppIndex);
    void Clicked() { BuyClicked(Index); }  // what the button's press runs: its own product
    // ------------------------------------------------------------ the purchase events
    void SuccessCallBack();
    void FailCallBack();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool NonConsumable() const { return inAppCategory == InAppCategory::NonConsumable; }

    int Index = 0;  // position among the non-consumable products, from the purchase controller
};
