#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace push {

// A request, a response or a notification's data, as the push service
// exchanges them: a JSON value. Objects keep their keys in the order they
// were set, so a request reads back the way it was built.
using Value = nlohmann::ordered_json;

// An object's member; null when it is absent or `value` is not an object.
const Value* Member(const Value& value, std::string_view key);
// The text `value` holds; null when it holds something else.
inline const std::string* Text(const Value& value) {
    return value.get_ptr<const std::string*>();
}

// JSON text, without spaces. Bytes that are not UTF-8 are written as U+FFFD
// rather than refused: a line of the log must never fail.
std::string Serialize(const Value& value);
// Nothing when the text is not one JSON value; `problem` then says what is wrong and where.
std::optional<Value> Parse(std::string_view text, std::string* problem = nullptr);

}  // namespace push
