#pragma once

#include "controllers/Registry.h"
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class InAppController;

// An offer page of an unlock-all product, in a full-price form and a discount
// form shown one at a time. AdManager chooses the form and opens it; each
// opening switches the form the next one shows. Hidden from its creation
// until opened. LevelsInAppPage and UpgradesInAppPage differ only in their
// product and their texts.
class InAppOfferPage : public engine::Component, public controllers::Offer {
public:
    engine::GameObject* PopUp = nullptr;         // the panel that slides in (scene)
    engine::GameObject* CloseBtn = nullptr;      // grows in after the panel (scene)
    engine::Text* UnlockAllDesc = nullptr;       // description of the full-price form (scene)
    engine::Text* DiscountDesc = nullptr;        // description of the discount form (scene)
    engine::Text* OriginalPrice = nullptr;       // the full price, on the discount form (scene)
    engine::Text* DiscountPrice = nullptr;       // the discounted price (scene)
    engine::GameObject* UnlockAllPop = nullptr;  // the full-price form (scene)
    engine::GameObject* DiscountPop = nullptr;   // the discount form (scene)
    bool IsShowDiscountPop = false;              // the form the next opening shows

    // ------------------------------------------------------------ called by AdManager and buttons
    void Open();  // as soon as no other popup is up
    void Close();
    void OpenDiscountPop();
    void OpenOffer(bool discount) override;  // sets IsShowDiscountPop, then opens

protected:
    void Awake() override;

private:
    void Show();
    // The offered product and its discounted twin, as positions in the non-consumable list.
    virtual int FullPriceIndex(const InAppController& store) const = 0;
    virtual int DiscountIndex(const InAppController& store) const = 0;
    // What each form says; null leaves the scene's text.
    virtual const char* FullPriceText() const { return nullptr; }
    virtual const char* DiscountText() const { return nullptr; }
};

// What makes `Page` one offer page of its own: its instance, kept in the registry's `slot`.
template <class Page, controllers::Slot<controllers::Offer>& slot>
class OfferPageOf : public InAppOfferPage {
public:
    // Set when the page is created, null once it is gone.
    static inline controllers::Instance<Page, controllers::Offer> instance{slot};

protected:
    void Awake() override {
        instance.Take(static_cast<Page&>(*this));
        InAppOfferPage::Awake();
    }
    void OnDestroy() override { instance.Leave(static_cast<const Page&>(*this)); }
};
