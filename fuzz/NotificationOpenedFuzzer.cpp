// A notification the player opens from the tray, read back from what the
// push service kept of it (its id, send time, text, "data" and state as JSON):
// the record is read, the notification opened and its "data" granted by the
// game's handler. Coins granted never make the balance negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NotificationKit.h"
#include "platform/engine/Log.h"
#include "progress/Keys.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prefs::MemoryStore pushStore;
    pushStore.SetInt("notifications", 1);
    pushStore.SetString("notification.1", std::string(reinterpret_cast<const char*>(data), size));
    fuzzkit::NotificationKit kit(pushStore, NotificationController::Culture::EnUS);
    // What the remote configuration does once it has read the category file.
    kit.controller->initOneSignalLocally();
    kit.push.Open(1);
    kit.Frames(2);
    if (progress::Get(kit.store, progress::TotalMoney) < 0) std::abort();
    return 0;
}
