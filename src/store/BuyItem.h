#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

// A buy button of a store panel: shows its product's saved price, starts its
// purchase through AdManager and, for a non-consumable product, reflects
// ownership. It prepares itself each time it is shown.
class BuyItem : public engine::Component {
public:
    enum class InAppCategory : int { Consumable, NonConsumable };

    int Index = 0;                     // position of the product in its category's list (scene)
    engine::Text* PriceTxt = nullptr;  // the price label; the first label among the children when unset
    bool ShowPrice = true;             // whether the price is shown
    int DiscountIndex = -1;            // position of the discounted twin of an unlock-all product, when known
    InAppCategory inAppCategory = InAppCategory::Consumable;  // (scene)

    // ------------------------------------------------------------ button handlers
    void BuyClicked(int InAppIndex);
    // ------------------------------------------------------------ the purchase events
    void SuccessCallBack();
    void FailCallBack();

    // ------------------------------------------------------------ shared with InAppPopBuyItem
    // Steps 2 to 5 of showing a buy button: its price label, its pressable state, its price.
    static void Prepare(engine::Component& button, int index, bool nonConsumable, bool showPrice,
                        engine::Text*& priceTxt, int& discountIndex);
    // A press: subscribes the handlers of a non-consumable button, then buys through AdManager.
    template <class Item>
    static void Press(Item& item, int index, bool nonConsumable) {
        Pressed(
            item, index, nonConsumable, [&item] { item.SuccessCallBack(); },
            [&item] { item.FailCallBack(); });
    }
    static void Succeeded(engine::Component& button, bool nonConsumable);
    static void Failed(engine::Component& button);
    static void Unsubscribe(const engine::Component& button);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Pressed(engine::Component& button, int index, bool nonConsumable,
                        std::function<void()> success, std::function<void()> fail);
};
