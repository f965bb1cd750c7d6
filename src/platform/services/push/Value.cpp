#include "platform/services/push/Value.h"

namespace push {

namespace {

// Deeper than any request of ours; a hostile text must not run the stack out
// when it is written again.
constexpr int kMaxDepth = 64;

}  // namespace

const Value* Member(const Value& value, std::string_view key) {
    if (!value.is_object()) return nullptr;
    auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

std::string Serialize(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::optional<Value> Parse(std::string_view text, std::string* problem) {
    bool tooDeep = false;
    const Value::parser_callback_t depth = [&tooDeep](int level, Value::parse_event_t event, Value&) {
        if ((event == Value::parse_event_t::object_start || event == Value::parse_event_t::array_start) &&
            level >= kMaxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    try {
        Value value = Value::parse(text, depth);
        if (!tooDeep) return value;
        if (problem) *problem = "values nested deeper than " + std::to_string(kMaxDepth);
    } catch (const Value::parse_error& e) {
        // Its text starts with the library's own tag, of no use to a reader of the log.
        if (problem) {
            const std::string_view what = e.what();
            const size_t tag =
                what.starts_with("[json.exception.") ? what.find("] ") : std::string_view::npos;
            *problem = tag == std::string_view::npos ? what : what.substr(tag + 2);
        }
    }
    return std::nullopt;
}

}  // namespace push
