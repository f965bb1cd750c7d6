#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace push {

// A request, a response or a notification's data, as the push service
// exchanges them: a JSON value. Objects keep their keys in the order they
// were set, so a request reads back the way it was built.
class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;

    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(bool flag) : data_(flag) {}
    Value(double number) : data_(number) {}
    Value(int number) : data_(static_cast<double>(number)) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(Array items) : data_(std::move(items)) {}
    Value(Object members) : data_(std::move(members)) {}

    // Reading: null when the value is of another kind.
    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(data_); }
    const bool* AsBool() const { return std::get_if<bool>(&data_); }
    const double* AsNumber() const { return std::get_if<double>(&data_); }
    const std::string* AsText() const { return std::get_if<std::string>(&data_); }
    const Array* AsArray() const { return std::get_if<Array>(&data_); }
    const Object* AsObject() const { return std::get_if<Object>(&data_); }
    const Value* Find(std::string_view key) const;  // an object's member; null when absent or not an object

    // Writing an object's member: replaces it or appends it. A value that is not an object becomes one.
    Value& Set(std::string key, Value value);

    bool operator==(const Value& other) const { return data_ == other.data_; }

    // JSON text, without spaces.
    std::string Serialize() const;
    // Nothing when the text is not one JSON value; `problem` then says what is wrong and where.
    static std::optional<Value> Parse(std::string_view text, std::string* problem = nullptr);

private:
    void Write(std::string& out) const;

    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data_{nullptr};
};

}  // namespace push
