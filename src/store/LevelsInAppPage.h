/*
 * Specialises the common offer page for unlocking all levels: two overrides choose store product
 * indices, two supply the banner texts for full and discounted price.
 */
#pragma once

#include "store/InAppOfferPage.h"

// The offer page of the unlock-all-missions product.
class LevelsInAppPage : public OfferPageOf<LevelsInAppPage, controllers::levelsOffer> {
private:
    int FullPriceIndex(const InAppController& store) const override;
    int DiscountIndex(const InAppController& store) const override;
    const char* FullPriceText() const override { return "Unlock All Levels And Get More Fun!"; }
    const char* DiscountText() const override { return "Unlock All Levels with 50% Discount"; }
};
