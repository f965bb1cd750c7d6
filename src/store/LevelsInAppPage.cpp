#include "store/LevelsInAppPage.h"

#include "store/InAppController.h"

LevelsInAppPage* LevelsInAppPage::instance = nullptr;

void LevelsInAppPage::Awake() {
    instance = this;
    InAppOfferPage::Awake();
}

void LevelsInAppPage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int LevelsInAppPage::FullPriceIndex(const InAppController& store) const { return store.UnlockAllLevelsIndex; }
int LevelsInAppPage::DiscountIndex(const InAppController& store) const { return store.LevelsDiscountIndex; }
