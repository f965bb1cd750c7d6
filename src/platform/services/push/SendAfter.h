#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace push {

// The send time of a request ("send_after"): a date and time in UTC, written
// in a full date-and-time pattern, weekday and month spelled out in English,
// time to the second, no time zone. The service reads two forms:
//
//   Wednesday, December 23, 2026 8:37:38 AM    month first, 12-hour clock (en-US)
//   Wednesday, 23 December 2026 08:37:38       day first, 24-hour clock (the invariant and en-GB form)
//
// The commas may be left out; the weekday must be the date's.
std::optional<std::chrono::sys_seconds> ParseSendAfter(std::string_view text);

// The first form, as the game writes it.
std::string FormatSendAfter(std::chrono::sys_seconds time);

}  // namespace push
