#include "platform/services/purchases/PurchaseSheet.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"

namespace purchases {

namespace {

constexpr int kSortingOrder = 1100;  // the store's own window, above the game and its advertisements
constexpr engine::Color kSheet{0.96f, 0.96f, 0.97f, 1};
constexpr engine::Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr engine::Color kAccent{0.16f, 0.45f, 0.85f, 1};  // buy
constexpr engine::Color kQuiet{0.82f, 0.82f, 0.85f, 1};   // cancel

}  // namespace

PurchaseSheet::PurchaseSheet(engine::World& world) : world_(world) {}

PurchaseSheet::~PurchaseSheet() {
    // The world may have destroyed the root first. root_ would then dangle, so the lifetime token
    // decides, not the pointer.
    if (built()) world_.Destroy(*root_);
}

void PurchaseSheet::Show(const Product& product, std::function<void(bool buy)> onAnswer) {
    if (!built()) Build();
    onAnswer_ = std::move(onAnswer);
    product_->text = product.metadata.localizedTitle;
    price_->text = product.metadata.localizedPriceString;
    root_->SetActive(true);
}

bool PurchaseSheet::Answer(bool buy) {
    if (!onAnswer_) return false;
    // The handler is taken out and the member cleared before it runs, so the handler may call Show
    // for another purchase, and a second answer finds nothing and returns false.
    std::function<void(bool)> onAnswer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    if (built()) root_->SetActive(false);
    onAnswer(buy);
    return true;
}

void PurchaseSheet::Build() {
    root_ = &world_.CreateObject("PurchaseSheet");
    rootAlive_ = root_->Lifetime();
    world_.DontDestroyOnLoad(*root_);
    root_->AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    root_->AddComponent<engine::RectTransform>(engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
    root_->AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};

    // The store's sheet rises over the dimmed game, light as the store's own.
    engine::CreateUiObject(world_, *root_, "Sheet", {0, 10}, {900, 420}).AddComponent<engine::Image>().color =
        kSheet;
    engine::CreateUiObject(world_, *root_, "Title", {0, 150}, {800, 70})
        .AddComponent<engine::Text>("Confirm your purchase")
        .color = kInk;
    product_ =
        &engine::CreateUiObject(world_, *root_, "Product", {0, 60}, {800, 60}).AddComponent<engine::Text>();
    product_->color = kInk;
    price_ =
        &engine::CreateUiObject(world_, *root_, "Price", {0, -10}, {400, 60}).AddComponent<engine::Text>();
    price_->color = kInk;

    auto button = [this](const char* name, engine::Vec2 position, const char* label, bool buy) {
        engine::GameObject& object = engine::CreateUiObject(world_, *root_, name, position, {220, 80});
        object.AddComponent<engine::Image>().color = buy ? kAccent : kQuiet;
        object.AddComponent<engine::Text>(label).color = buy ? engine::Color::White() : kInk;
        // The button may outlive the sheet object; the weak copy of alive_ expires with the sheet,
        // and a late click then never touches `this`.
        object.AddComponent<engine::Button>().AddListener([this, buy, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired()) Answer(buy);
        });
    };
    button("Buy", {140, -130}, "Buy", true);
    button("Cancel", {-140, -130}, "Cancel", false);
    root_->SetActive(false);
}

}  // namespace purchases
