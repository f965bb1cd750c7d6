#pragma once

#include "store/InAppOfferPage.h"

// The offer page of the unlock-all-weapons product.
class UpgradesInAppPage : public OfferPageOf<UpgradesInAppPage, controllers::upgradesOffer> {
private:
    int FullPriceIndex(const InAppController& store) const override;
    int DiscountIndex(const InAppController& store) const override;
};
