#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Store.h"
#include "platform/services/push/SendAfter.h"
#include "platform/services/push/SimulatedPush.h"

namespace pushtest {

using namespace std::chrono_literals;
using Journal = std::vector<std::string>;

inline constexpr const char* kAppId = "5eb5a37e-b458-11e3-ac11-000c2940e62c";
// A Monday morning in UTC, where every run of a test begins unless it says otherwise.
inline const std::chrono::sys_seconds kMonday = std::chrono::sys_days{2026y / 12 / 21} + 8h;

// The push service over a store of its own that outlives it: opening the
// service again is the game starting again, at a date the test chooses.
class PushRig {
public:
    PushRig() {
        engine::Log::SetStderrEnabled(false);
        Open(kMonday);
    }
    ~PushRig() { engine::Log::SetStderrEnabled(true); }
    PushRig(const PushRig&) = delete;
    PushRig& operator=(const PushRig&) = delete;

    void Open(std::chrono::sys_seconds start) {
        service.reset();
        service.emplace(device, store, start);
    }
    // What the game does at start-up: handlers that write to the journal.
    void Initialize() {
        service->Initialize(
            kAppId, [this](const push::Notification& n) { journal.push_back("received " + n.payload.body); },
            [this](const push::OpenedResult& r) {
                journal.push_back("opened " + r.notification.payload.body + " " +
                                  push::Serialize(r.notification.payload.additionalData));
            });
        service->Tick(0);
    }
    std::string UserId() const { return service->GetSubscriptionState().userId; }

    // A request as the game builds it, to this device, due `ahead` from the device's now.
    push::Value Request(std::string text, std::chrono::seconds ahead, push::Value data = {}) const {
        push::Value request(push::Value::object());
        if (!data.is_null()) request["data"] = std::move(data);
        request["contents"] = push::Value::object({{"en", std::move(text)}});
        request["include_player_ids"] = push::Value::array({UserId()});
        request["send_after"] = push::FormatSendAfter(service->clock().Now() + ahead);
        return request;
    }
    // Posts and waits for the answer: "posted" or "refused" with the service's errors.
    std::string Post(const push::Value& request) {
        std::string answer = "no answer";
        service->PostNotification(
            request, [&](const push::Value&) { answer = "posted"; },
            [&](const push::Value& response) {
                answer = "refused " + push::Serialize(response.at("errors"));
            });
        service->Tick(0);
        return answer;
    }
    std::vector<std::string> Tray() const {
        std::vector<std::string> bodies;
        for (const push::NotificationPayload& p : service->tray())
            bodies.push_back(p.body);
        return bodies;
    }

    Journal journal;
    prefs::MemoryStore store;  // the service's own
    engine::ScriptedApplication device;
    std::optional<push::SimulatedPush> service;
};

}  // namespace pushtest
