#include "store/UpgradesInAppPage.h"

#include "store/InAppController.h"

UpgradesInAppPage* UpgradesInAppPage::instance = nullptr;

void UpgradesInAppPage::Awake() {
    instance = this;
    kit::upgradesOffer.Take(*this);
    InAppOfferPage::Awake();
}

void UpgradesInAppPage::OnDestroy() {
    if (instance == this) instance = nullptr;
    kit::upgradesOffer.Leave(*this);
}

int UpgradesInAppPage::FullPriceIndex(const InAppController& store) const { return store.UnlockAllUpgradesIndex; }
int UpgradesInAppPage::DiscountIndex(const InAppController& store) const { return store.UpgradesDiscountIndex; }
