#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Store.h"
#include "platform/services/push/SendAfter.h"
#include "platform/services/push/SimulatedPush.h"
#include "store/NotificationController.h"

namespace notificationtest {

using namespace std::chrono;
using Reward = NotificationController::RewardType;

inline constexpr const char* kAppId = "0a1b2c3d-0000-4000-8000-00000000abcd";
// A Monday morning in UTC; the device's clock starts here in every run.
inline const sys_seconds kStart = sys_days(2026y / December / 21) + 8h + 37min + 38s;

// The simulated service, with every request and tray clearing written down.
class RecordingPush : public push::PushClient {
public:
    explicit RecordingPush(push::SimulatedPush& service) : service_(service) {}

    void SetLogLevel(push::LogLevel level) override { service_.SetLogLevel(level); }
    void Initialize(std::string_view appId, ReceivedHandler received, OpenedHandler opened) override {
        service_.Initialize(appId, std::move(received), std::move(opened));
    }
    void SetInFocusDisplaying(push::DisplayType display) override { service_.SetInFocusDisplaying(display); }
    void AddSubscriptionObserver(SubscriptionObserver observer) override {
        service_.AddSubscriptionObserver(std::move(observer));
    }
    push::SubscriptionState GetSubscriptionState() const override { return service_.GetSubscriptionState(); }
    void IdsAvailable(IdsHandler handler) override { service_.IdsAvailable(std::move(handler)); }
    void PostNotification(const push::Value& request, ResponseHandler onSuccess,
                          ResponseHandler onFailure) override {
        requests.push_back(request);
        service_.PostNotification(request, std::move(onSuccess), std::move(onFailure));
    }
    void ClearNotifications() override {
        ++clears;
        service_.ClearNotifications();
    }

    std::vector<push::Value> requests;
    int clears = 0;

private:
    push::SimulatedPush& service_;
};

struct Entry {
    const char* text;
    Reward reward;
    int coins = 0;
};

// Runs of the kit with a notification controller over the simulated push
// service; the device's store and clock setting last across runs, like the game's store.
class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() { engine::Log::SetStderrEnabled(false); }
    ~NotificationTest() override {
        run.reset();
        engine::Log::SetStderrEnabled(true);
    }

    // A new run with these entries; the push client is not initialised yet.
    NotificationController& StartRun(std::vector<Entry> entries, NotificationController::Culture culture =
                                                                     NotificationController::Culture::EnUS) {
        run.reset();
        recorder.reset();
        service = std::make_unique<push::SimulatedPush>(device, pushStore, kStart);
        recorder = std::make_unique<RecordingPush>(*service);
        run = std::make_unique<adstest::AdsRun>(store, [&](adstest::AdsRun& r) {
            controller =
                &r.world.CreateObject("NotificationController").AddComponent<NotificationController>();
            for (const Entry& e : entries) {
                controller->LocalNotifications.push_back(e.text);
                controller->RewardTypeList.push_back(e.reward);
                controller->RewardCoins.push_back(e.coins);
            }
            controller->pushClient = recorder.get();
            controller->deviceClock = &service->clock();
            controller->culture = culture;
        });
        return *controller;
    }
    // What the remote configuration does at the end of the category file.
    void Init() {
        controller->initOneSignalWithDisID(kAppId, "");
        Frames(4);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            service->Tick(adstest::kFrame);
            run->world.Step(adstest::kFrame);
        }
    }
    NotificationController::LocalTime LocalNow() const {
        return NotificationController::LocalTime(service->clock().Now().time_since_epoch());
    }
    // The send time a request asks for, as the service reads it.
    sys_seconds SendAfter(const push::Value& request) const {
        const push::Value* when = push::Member(request, "send_after");
        const std::string* text = when ? push::Text(*when) : nullptr;
        std::optional<sys_seconds> time = text ? push::ParseSendAfter(*text) : std::nullopt;
        EXPECT_TRUE(time.has_value()) << push::Serialize(request);
        return time.value_or(sys_seconds{});
    }
    int Coins() const { return progress::Get(store, progress::TotalMoney); }
    size_t Count(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : sink.Lines())
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    engine::CapturingSink sink;
    prefs::MemoryStore store;      // the game's
    prefs::MemoryStore pushStore;  // the service's
    engine::ScriptedApplication device;
    std::unique_ptr<push::SimulatedPush> service;  // outlive the run, whose controller holds them
    std::unique_ptr<RecordingPush> recorder;
    std::unique_ptr<adstest::AdsRun> run;
    NotificationController* controller = nullptr;
};

}  // namespace notificationtest
