#include "store/LevelsInAppPage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "store/InAppController.h"

LevelsInAppPage* LevelsInAppPage::instance = nullptr;

namespace {

constexpr float kSlideHeight = 1000;  // local units above its place the panel slides in from
constexpr float kSlideTime = 0.4f;
constexpr float kCloseGrowTime = 0.5f;
constexpr float kCloseGrowDelay = 0.5f;

// The saved price of a non-consumable product, into `label`, when one is saved.
void ShowPrice(const prefs::Store& store, int index, engine::Text* label) {
    const progress::NumberedTextKey key = progress::NonConsumableProductPrice(index);
    if (label && progress::Has(store, key)) label->text = progress::Get(store, key);
}

}  // namespace

void LevelsInAppPage::Awake() {
    instance = this;
    gameObject().SetActive(false);
}

void LevelsInAppPage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelsInAppPage::Open() {
    gameObject().SetActive(true);
    if (UnlockAllPop) UnlockAllPop->SetActive(false);
    if (DiscountPop) DiscountPop->SetActive(false);
    if (IsShowDiscountPop) {
        if (DiscountPop) DiscountPop->SetActive(true);
        if (DiscountDesc) DiscountDesc->text = "Unlock All Levels with 50% Discount";
        if (const InAppController* store = InAppController::instance()) {
            ShowPrice(world().prefs(), store->UnlockAllLevelsIndex, OriginalPrice);
            ShowPrice(world().prefs(), store->LevelsDiscountIndex, DiscountPrice);
        }
        IsShowDiscountPop = false;
    } else {
        if (UnlockAllDesc) UnlockAllDesc->text = "Unlock All Levels And Get More Fun!";
        if (UnlockAllPop) UnlockAllPop->SetActive(true);
        IsShowDiscountPop = true;
    }
    engine::TweenSystem& tweens = world().tweens();
    if (PopUp) {
        PopUp->transform().localPosition = {};
        tweens.MoveFrom(*PopUp, {.y = kSlideHeight},
                        {.time = kSlideTime, .ease = engine::Ease::Spring, .space = engine::Space::Local});
    }
    if (CloseBtn) {
        tweens.ScaleFrom(*CloseBtn, {.x = 0, .y = 0},
                         {.time = kCloseGrowTime, .delay = kCloseGrowDelay, .ease = engine::Ease::Spring});
    }
}

void LevelsInAppPage::Close() {
    gameObject().SetActive(false);
}

void LevelsInAppPage::OpenDiscountPop() {
    Open();
}
