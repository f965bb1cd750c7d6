#pragma once

#include "store/InAppOfferPage.h"

// The offer page of the unlock-all-weapons product.
class UpgradesInAppPage : public InAppOfferPage {
public:
    static UpgradesInAppPage* instance;  // set when the page is created, null once it is gone

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int FullPriceIndex(const InAppController& store) const override;
    int DiscountIndex(const InAppController& store) const override;
};
