#include "platform/prefs/Store.h"

#include <utility>

namespace prefs {

int Store::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<Store::Value> Store::Peek(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Store::SetInt(std::string_view key, int value) { Set(key, Value(std::in_place_type<std::int32_t>, value)); }

void Store::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::in_place_type<std::string>, value));
}

void Store::Atomically(const std::function<void()>& writes) {
    if (atomicDepth_++ == 0) BeginWrites();
    writes();
    if (--atomicDepth_ == 0) CommitWrites();
}

void Store::Load(std::string key, Value value) { values_.insert_or_assign(std::move(key), std::move(value)); }

void Store::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    Persist(it->first, it->second);
}

}  // namespace prefs
