#pragma once

#include <functional>
#include <memory>

#include "platform/engine/World.h"
#include "platform/services/purchases/PurchaseService.h"

namespace engine {
class Text;
}  // namespace engine

namespace purchases {

// The store's confirmation sheet: an object "PurchaseSheet" on its own canvas
// in the surviving set, with the product's name ("PurchaseSheet/Product"), its price
// ("PurchaseSheet/Price") and the buttons "PurchaseSheet/Buy" and
// "PurchaseSheet/Cancel". It is the store's, not the game's: the game goes on
// underneath while the player makes up their mind.
class PurchaseSheet {
public:
    explicit PurchaseSheet(engine::World& world);
    ~PurchaseSheet();
    PurchaseSheet(const PurchaseSheet&) = delete;
    PurchaseSheet& operator=(const PurchaseSheet&) = delete;

    bool shown() const { return static_cast<bool>(onAnswer_); }

    // The handler runs once, when the player (or a knob) answers.
    void Show(const Product& product, std::function<void(bool buy)> onAnswer);
    // Hides the sheet and runs the handler; false when no sheet is up.
    bool Answer(bool buy);

private:
    bool built() const { return !rootAlive_.expired(); }
    void Build();

    engine::World& world_;
    std::function<void(bool)> onAnswer_;  // set while the sheet waits for an answer

    engine::GameObject* root_ = nullptr;  // built at the first purchase, hidden between purchases
    std::weak_ptr<void> rootAlive_;       // the world may tear the object down first
    engine::Text* product_ = nullptr;
    engine::Text* price_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // button handlers outlive nothing of ours
};

}  // namespace purchases
