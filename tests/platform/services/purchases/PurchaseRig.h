#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/purchases/SimulatedPurchases.h"

namespace purchasetest {

using Journal = std::vector<std::string>;

inline constexpr const char* kCoins = "coins_5000";  // a consumable
inline constexpr const char* kNoAds = "no_ads";      // a non-consumable

// The game's side: writes every answer of the service into the journal.
class Shop : public purchases::StoreListener {
public:
    explicit Shop(Journal& journal) : journal_(journal) {}

    purchases::PurchaseProcessingResult answer = purchases::PurchaseProcessingResult::Complete;
    purchases::StoreController* controller = nullptr;
    purchases::ExtensionProvider* extensions = nullptr;

    void OnInitializeFailed(purchases::InitializationFailureReason error) override {
        journal_.push_back("init failed " + std::string(purchases::Name(error)));
    }
    purchases::PurchaseProcessingResult ProcessPurchase(const purchases::PurchaseEventArgs& args) override {
        journal_.push_back("bought " + args.purchasedProduct.definition.id);
        return answer;
    }
    void OnPurchaseFailed(const purchases::Product& product,
                          purchases::PurchaseFailureReason reason) override {
        journal_.push_back("failed " + product.definition.id + " " + std::string(purchases::Name(reason)));
    }
    void OnInitialized(purchases::StoreController& c, purchases::ExtensionProvider& e) override {
        controller = &c;
        extensions = &e;
        journal_.push_back("initialized");
    }

private:
    Journal& journal_;
};

// One world and the purchase service over a store of its own, which a test
// may hand in to outlive the service: closing and opening the service again
// on it is the game stopping and starting.
class PurchaseRig {
public:
    explicit PurchaseRig(prefs::Store* serviceStore = nullptr)
        : store_(serviceStore ? *serviceStore : ownStore_) {
        engine::Log::SetStderrEnabled(false);
        Open();
    }
    ~PurchaseRig() {
        service.reset();
        engine::Log::SetStderrEnabled(true);
    }
    PurchaseRig(const PurchaseRig&) = delete;
    PurchaseRig& operator=(const PurchaseRig&) = delete;

    // A start of the game: a fresh service on the same store and a fresh listener.
    void Open() {
        service.reset();
        world.Step(0.1f);  // the old sheet is gone before the new one is made
        service.emplace(world, store_);
        shop = std::make_unique<Shop>(journal);
        alive = std::make_shared<int>(0);
    }
    // Registers both products and waits for the answer.
    void Initialize() {
        purchases::ConfigurationBuilder builder;
        builder.AddProduct(kCoins, purchases::ProductType::Consumable)
            .AddProduct(kNoAds, purchases::ProductType::NonConsumable);
        service->Initialize(*shop, alive, builder);
        Ticks(1);
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            service->Tick();
    }
    std::string Knob(std::string_view knob, std::string_view value) { return service->SetKnob(knob, value); }
    const purchases::Product& Product(const char* id) const {
        const purchases::Product* product = service->products().WithID(id);
        EXPECT_NE(product, nullptr) << id;
        return *product;
    }
    bool PressSheet(const char* button) {
        engine::GameObject* object = world.Find(std::string("PurchaseSheet/") + button);
        return object && object->GetComponent<engine::Button>()->Press();
    }

    Journal journal;  // before the service: its teardown may still write
    prefs::MemoryStore gameStore;
    engine::ScriptedApplication app;
    engine::World world{gameStore, app};
    std::optional<purchases::SimulatedPurchases> service;
    std::unique_ptr<Shop> shop;
    std::shared_ptr<int> alive;  // the listener's lifetime

private:
    prefs::MemoryStore ownStore_;
    prefs::Store& store_;
};

}  // namespace purchasetest
