// The saved "NotificationTime" on any text, in both device cultures: a time
// that reads writes back as a text that reads as the same time, and the
// scheduling pass over it posts, waits or says the text is no time.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "NotificationKit.h"
#include "platform/engine/Log.h"
#include "progress/Keys.h"

namespace {

using Culture = NotificationController::Culture;

void CheckRoundTrip(std::string_view text, Culture culture) {
    const std::optional<NotificationController::LocalTime> time =
        NotificationController::ParseGeneral(text, culture);
    if (!time) return;
    const std::optional<NotificationController::LocalTime> again =
        NotificationController::ParseGeneral(NotificationController::FormatGeneral(*time, culture), culture);
    // Years before 1000 are written with fewer than four digits, which no device clock shows.
    const std::chrono::year year =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(*time)).year();
    if (year >= std::chrono::year(1000) && again != time) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(text, Culture::EnUS);
    CheckRoundTrip(text, Culture::EnGB);

    const Culture culture =
        NotificationController::ParseGeneral(text, Culture::EnGB) ? Culture::EnGB : Culture::EnUS;
    prefs::MemoryStore pushStore;
    fuzzkit::NotificationKit kit(pushStore, culture);
    progress::Set(kit.store, progress::firstTime, progress::False);
    progress::Set(kit.store, progress::NotificationTime, text);
    kit.controller->initOneSignalLocally();
    kit.Frames(2);
    kit.controller->GetFromLastTimer();
    return 0;
}
