#include "store/LevelsInAppPage.h"

#include "store/InAppController.h"

LevelsInAppPage* LevelsInAppPage::instance = nullptr;

void LevelsInAppPage::Awake() {
    instance = this;
    kit::levelsOffer.Take(*this);
    InAppOfferPage::Awake();
}

void LevelsInAppPage::OnDestroy() {
    if (instance == this) instance = nullptr;
    kit::levelsOffer.Leave(*this);
}

int LevelsInAppPage::FullPriceIndex(const InAppController& store) const { return store.UnlockAllLevelsIndex; }
int LevelsInAppPage::DiscountIndex(const InAppController& store) const { return store.LevelsDiscountIndex; }
