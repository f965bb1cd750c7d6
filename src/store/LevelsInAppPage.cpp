/*
 * Points the shared offer page at the two store indices of the levels product.
 */
#include "store/LevelsInAppPage.h"

#include "store/InAppController.h"

int LevelsInAppPage::FullPriceIndex(const InAppController& store) const {
    return store.UnlockAllLevelsIndex;
}
int LevelsInAppPage::DiscountIndex(const InAppController& store) const {
    return store.LevelsDiscountIndex;
}
