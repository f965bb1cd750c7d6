/*
 * Copies a product's price from the saved preferences, not from the store, into the Text on its
 * own object, so it can show a price before the store has answered.
 */
#include "store/GetPrice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

void GetPrice::OnEnable() {
    const prefs::Store& store = world().prefs();
    const progress::NumberedTextKey key = IsNonConsumable ? progress::NonConsumableProductPrice(Index)
                                                          : progress::ConsumableProductPrice(Index);
    if (!progress::Has(store, key)) return;
    if (auto* label = gameObject().GetComponent<engine::Text>()) label->text = progress::Get(store, key);
}
