#pragma once

// The part of the boot scene that come-back notifications reach: the ad
// manager, the rewards and the notification controller, wired from the game's
// own notification content, over the simulated push service and its own store.

#include <chrono>
#include <memory>

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "app/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/push/SimulatedPush.h"
#include "store/NotificationController.h"

namespace fuzzkit {

using namespace std::chrono;

// A Monday morning in UTC: the device's clock starts here in every run.
inline const sys_seconds kStart = sys_days(2026y / December / 21) + 8h + 37min + 38s;

class NotificationKit {
public:
    // `pushStore` holds what the service kept from earlier runs; `culture` is the device's.
    NotificationKit(prefs::MemoryStore& pushStore, NotificationController::Culture culture)
        : push(device, pushStore, kStart) {
        world.RegisterScene("Boot", 0, [this, culture](engine::World& w) {
            engine::GameObject& kit = w.CreateObject("AdManager");
            kit.AddComponent<AdManager>();
            w.CreateObject("CallbacksController").AddComponent<CallbacksController>();
            controller = &w.CreateObject("NotificationController").AddComponent<NotificationController>();
            const NotificationContent& content = Game::Content().notifications;
            controller->LocalNotifications = content.texts;
            controller->RewardTypeList = content.rewards;
            controller->RewardCoins = content.coins;
            controller->duration = content.duration;
            controller->builtInAppIds = content.appIds;
            controller->pushClient = &push;
            controller->deviceClock = &push.clock();
            controller->culture = culture;
        });
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.LoadScene(0);
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            push.Tick(0.25);
            world.Step(0.25f);
        }
    }

    prefs::MemoryStore store;  // the game's
    engine::ScriptedApplication device;
    push::SimulatedPush push;  // outlives the world, whose controller holds it
    engine::World world{store, device};
    NotificationController* controller = nullptr;
};

}  // namespace fuzzkit
