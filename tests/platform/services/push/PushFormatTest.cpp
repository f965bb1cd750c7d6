/*
 * Checks the two text formats of a push request: the send time, read by ParseSendAfter and written
 * by FormatSendAfter, and the JSON value, read by Parse and written by Serialize. Both are tested
 * in each direction, so what one function writes the other must read back unchanged. Input that
 * does not fit gives an empty optional instead of a guess, and Parse can also say where the text
 * broke.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/push/SendAfter.h"
#include "platform/services/push/Value.h"

namespace {

using namespace std::chrono_literals;
using push::Value;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

TEST(PushSendAfter, ReadsBothFullPatternsAsUtc) {
    const sys_seconds morning = sys_days{2026y / 12 / 23} + 8h + 37min + 38s;
    // In the 12-hour pattern 12 counts as hour 0 before PM adds its twelve: 12:00:00 AM is the
    // start of the day and 12:00:00 PM is noon. The 24-hour pattern puts the day before the month
    // and takes no AM or PM.
    const std::vector<std::pair<std::string, std::optional<sys_seconds>>> cases = {
        {"Wednesday, December 23, 2026 8:37:38 AM", morning},
        {"Wednesday, December 23, 2026 08:37:38 PM", morning + 12h},
        {"Wednesday December 23 2026 8:37:38 AM", morning},
        {"Wednesday, 23 December 2026 08:37:38", morning},
        {"Wednesday, 23 December 2026 20:37:38", morning + 12h},
        {"Wednesday, December 23, 2026 12:00:00 AM", sys_days{2026y / 12 / 23}},
        {"Wednesday, December 23, 2026 12:00:00 PM", sys_days{2026y / 12 / 23} + 12h},
        {"Tuesday, February 29, 2028 1:02:03 AM", sys_days{2028y / 2 / 29} + 1h + 2min + 3s},
        {"Thursday, December 23, 2026 8:37:38 AM", std::nullopt},  // not that date's weekday
        {"Wednesday, December 23, 2026 8:37:38", std::nullopt},    // a 12-hour time without AM or PM
        {"Wednesday, December 23, 2026 13:37:38 PM", std::nullopt},
        {"Wednesday, 23 December 2026 24:00:00", std::nullopt},
        {"Wednesday, December 23, 2026 8:37 AM", std::nullopt},
        {"Wednesday, December 23, 2026 8:37:60 AM", std::nullopt},
        {"Thursday, February 29, 2027 8:37:38 AM", std::nullopt},  // no such day
        {"Wednesday, Dec 23, 2026 8:37:38 AM", std::nullopt},
        {"2026-12-23T08:37:38Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(push::ParseSendAfter(text), expected) << text;
}

// The reader takes the hour with or without a leading zero, but the writer has one form: no
// padding, commas and AM or PM.
TEST(PushSendAfter, WritesTheFormItReads) {
    const std::vector<std::pair<sys_seconds, std::string>> cases = {
        {sys_days{2026y / 12 / 23} + 8h + 37min + 38s, "Wednesday, December 23, 2026 8:37:38 AM"},
        {sys_days{2026y / 12 / 23}, "Wednesday, December 23, 2026 12:00:00 AM"},
        {sys_days{2027y / 1 / 1} + 23h + 59min + 59s, "Friday, January 1, 2027 11:59:59 PM"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(push::FormatSendAfter(time), text);
        EXPECT_EQ(push::ParseSendAfter(text), time) << text;
    }
}

TEST(PushValue, ARequestReadsBackAsItWasBuilt) {
    Value request(Value::object());
    // The members are expected in the order they are added here, not sorted by name: "data" comes
    // out before "contents".
    request["data"] = Value::object({{"coins", "50"}});
    request["contents"] = Value::object({{"en", "Tab\there, \"quoted\", caf\xC3\xA9"}});
    request["include_player_ids"] = Value::array({"a-b-c"});
    request["send_after"] = "Wednesday, December 23, 2026 8:37:38 AM";
    request["extra"] = Value::array({true, false, Value(), 1.5, -2});
    const std::string json = push::Serialize(request);
    EXPECT_EQ(json,
              R"({"data":{"coins":"50"},"contents":{"en":"Tab\there, \"quoted\", café"},)"
              R"("include_player_ids":["a-b-c"],"send_after":"Wednesday, December 23, 2026 8:37:38 AM",)"
              R"("extra":[true,false,null,1.5,-2]})");
    EXPECT_EQ(push::Parse(json), request);
    EXPECT_EQ(push::Parse(R"( {"s" : "\u00e9\ud83d\ude00\n"} )")->at("s"), "\xC3\xA9\xF0\x9F\x98\x80\n");
}

TEST(PushValue, TextThatIsNotUtf8IsWrittenWithReplacementsNotRefused) {
    // A lone E9 byte begins a UTF-8 sequence that never ends, so U+FFFD, the bytes EF BF BD, takes
    // its place.
    EXPECT_EQ(push::Serialize(Value::object({{"en", "caf\xE9"}})), "{\"en\":\"caf\xEF\xBF\xBD\"}");
}

TEST(PushValue, MembersAndTextsAreFoundOnlyWhereTheyAre) {
    const Value data = Value::object({{"coins", "50"}, {"count", 3}});
    ASSERT_NE(push::Member(data, "coins"), nullptr);
    EXPECT_EQ(*push::Text(*push::Member(data, "coins")), "50");
    // A number is not turned into text: the member exists, yet Text gives null.
    EXPECT_EQ(push::Text(*push::Member(data, "count")), nullptr);
    EXPECT_EQ(push::Member(data, "discount"), nullptr);
    EXPECT_EQ(push::Member(Value::array({"coins"}), "coins"), nullptr);
    EXPECT_EQ(push::Member(Value("coins"), "coins"), nullptr);
}

TEST(PushValue, BrokenTextIsRefusedWithWhereItBroke) {
    // Columns count from 1 and name the character that could not be accepted. Text that ends too
    // early is reported one past its end: {"a":1 has six characters and breaks at column 7.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "column 1"},          {"{\"a\":1", "column 7"},
        {"{\"a\" 1}", "column 6"}, {"[1,]", "column 4"},
        {"\"open", "column 6"},    {"\"\\q\"", "column 3"},
        {"{} {}", "column 4"},     {std::string(100, '[') + std::string(100, ']'), "nested deeper than 64"},
    };
    for (const auto& [text, where] : cases) {
        std::string said;
        EXPECT_EQ(push::Parse(text, &said), std::nullopt) << text;
        EXPECT_NE(said.find(where), std::string::npos) << text << " gave: " << said;
    }
    // Sixty levels stay under the limit of 64, so it is the depth, not the brackets, that refuses
    // the hundred above.
    EXPECT_NE(push::Parse(std::string(60, '[') + std::string(60, ']')), std::nullopt);
}

}  // namespace
