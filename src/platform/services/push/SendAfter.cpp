/*
 * Turns a request's send time from text into UTC seconds and back. Parsing cuts the text into
 * words, lets the second word choose between the two forms, checks the fields one by one and then
 * the date as a whole; a failed check gives an empty result. Formatting indexes the same name
 * tables, so their order serves both directions.
 */
#include "platform/services/push/SendAfter.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace push {

namespace {

using namespace std::chrono;

// Sunday comes first because the index is matched against c_encoding(), which counts Sunday as 0.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

// The words are views into `text` and last only as long as it does. Runs of spaces and commas
// count as one break, so "Wednesday, December" and "Wednesday December" give the same two words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == ','))
            ++at;
        size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != ',')
            ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

std::optional<int> Whole(std::string_view text, size_t minDigits, size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    // from_chars stops quietly at the x of "12x" and reads "-5" as a number, so the end and the
    // sign are checked too.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

template <size_t N>
std::optional<unsigned> IndexOf(const std::array<std::string_view, N>& names, std::string_view word) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == word) return static_cast<unsigned>(i);
    }
    return std::nullopt;
}

struct ClockTime {
    int hour, minute, second;
};

// "8:37:38" or "08:37:38"; the hour's range depends on the clock.
std::optional<ClockTime> TimeOfDay(std::string_view text) {
    size_t first = text.find(':');
    size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::optional<int> h = Whole(text.substr(0, first), 1, 2);
    std::optional<int> m = Whole(text.substr(first + 1, second - first - 1), 2, 2);
    std::optional<int> s = Whole(text.substr(second + 1), 2, 2);
    if (!h || !m || !s || *m > 59 || *s > 59) return std::nullopt;
    return ClockTime{*h, *m, *s};
}

}  // namespace

std::optional<sys_seconds> ParseSendAfter(std::string_view text) {
    std::vector<std::string_view> words = Words(text);
    if (words.size() != 5 && words.size() != 6) return std::nullopt;
    std::optional<unsigned> weekday = IndexOf(kWeekdays, words[0]);
    if (!weekday) return std::nullopt;

    const bool monthFirst = IndexOf(kMonths, words[1]).has_value();
    // The month-first form has a sixth word for AM or PM. Tying the count to the form keeps
    // words[5] from being read when there are only five.
    if (words.size() != (monthFirst ? 6u : 5u)) return std::nullopt;
    std::optional<unsigned> month = IndexOf(kMonths, monthFirst ? words[1] : words[2]);
    std::optional<int> day = Whole(monthFirst ? words[2] : words[1], 1, 2);
    std::optional<int> year = Whole(words[3], 4, 4);
    std::optional<ClockTime> clock = TimeOfDay(words[4]);
    if (!month || !day || !year || !clock) return std::nullopt;

    int hour = clock->hour;
    if (monthFirst) {
        // 12 AM is midnight and 12 PM is noon.
        if (hour < 1 || hour > 12 || (words[5] != "AM" && words[5] != "PM")) return std::nullopt;
        // 8 PM gives 8 + 12 = 20, 12 AM gives 0 and 12 PM gives 0 + 12 = 12.
        hour = hour % 12 + (words[5] == "PM" ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }

    year_month_day date{std::chrono::year(*year), std::chrono::month(*month + 1),
                        std::chrono::day(static_cast<unsigned>(*day))};
    // The day has only been held to two digits so far; this turns down February 30 or day 0.
    if (!date.ok()) return std::nullopt;
    sys_days days(date);
    if (std::chrono::weekday(days).c_encoding() != *weekday) return std::nullopt;
    return days + hours(hour) + minutes(clock->minute) + seconds(clock->second);
}

std::string FormatSendAfter(sys_seconds time) {
    // Rounding down, not toward zero, keeps the time of day from going negative before 1970.
    sys_days days = floor<std::chrono::days>(time);
    year_month_day date(days);
    hh_mm_ss<seconds> clock(time - days);
    int hour = static_cast<int>(clock.hours().count());
    char text[96];
    // The names are copied into strings because %s needs a terminating zero, which a string_view
    // does not promise. Hours 0 and 12 are both written as 12, and 13 becomes 1.
    std::snprintf(text, sizeof text, "%s, %s %u, %d %d:%02d:%02d %s",
                  std::string(kWeekdays[std::chrono::weekday(days).c_encoding()]).c_str(),
                  std::string(kMonths[static_cast<unsigned>(date.month()) - 1]).c_str(),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  hour % 12 == 0 ? 12 : hour % 12, static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace push
