/*
 * Supplies the shared offer page with its full-price and discount indices, read from the store at
 * each call.
 */
#include "store/UpgradesInAppPage.h"

#include "store/InAppController.h"

int UpgradesInAppPage::FullPriceIndex(const InAppController& store) const {
    return store.UnlockAllUpgradesIndex;
}
int UpgradesInAppPage::DiscountIndex(const InAppController& store) const {
    return store.UpgradesDiscountIndex;
}
