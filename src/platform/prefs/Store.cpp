/*
 * Keeps typed values in memory and passes each write on to backend hooks that a derived class
 * supplies. Reads look only at the map. Both setters go through one path, which changes memory
 * first and then asks the backend to save. A refused single write stays in memory and is marked
 * for retry, while a refused group is undone from a record of the earlier values. Retries run
 * after a later successful save or at a checkpoint.
 */
#include "platform/prefs/Store.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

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

bool Store::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<Store::Value> Store::Peek(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Store::SetInt(std::string_view key, int value) {
    return Set(key, Value(std::in_place_type<std::int32_t>, value));
}

bool Store::SetString(std::string_view key, std::string_view value) {
    return Set(key, Value(std::in_place_type<std::string>, value));
}

bool Store::Atomically(const std::function<void()>& writes) {
    // The inner call's true only means its writes ran; a failure among them shows in the outermost
    // result.
    if (atomicDepth_ > 0) {
        ++atomicDepth_;
        writes();
        --atomicDepth_;
        return true;
    }
    if (!BeginWrites()) {
        CountLostGroup();
        return false;
    }
    atomicDepth_ = 1;
    groupFailed_ = false;
    writes();
    atomicDepth_ = 0;
    // A failed write skips the commit, so the group goes to the rollback.
    const bool kept = !groupFailed_ && CommitWrites();
    if (kept) {
        // The group saved newer values for these keys, so their older marks go before the retry
        // below.
        for (const auto& entry : undo_)
            unsaved_.erase(entry.first);
    } else {
        RollbackWrites();
        Undo();
        CountLostGroup();
    }
    undo_.clear();
    if (kept && !unsaved_.empty()) RetryUnsaved();
    return kept;
}

void Store::Checkpoint() {
    // Retrying first lets recovered values be part of what is settled; settling goes ahead even if
    // the retry fails.
    if (!unsaved_.empty()) RetryUnsaved();
    Settle();
}

bool Store::RetryUnsaved() {
    if (!BeginWrites()) return false;
    bool saved = true;
    // Each marked key is in the map, so at() finds it. Marks are cleared only after the commit, so
    // a failure halfway loses none.
    for (auto it = unsaved_.begin(); saved && it != unsaved_.end(); ++it)
        saved = Persist(*it, values_.at(*it));
    saved = saved && CommitWrites();
    if (!saved) {
        RollbackWrites();
        return false;
    }
    engine::Log::Info("prefs: saved the " + std::to_string(unsaved_.size()) +
                      " values that could not be saved before");
    unsaved_.clear();
    saveFailure_.clear();
    return true;
}

void Store::Load(std::string key, Value value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

bool Store::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (atomicDepth_ > 0) {
        // Only a key's first write in a group is recorded: going from 100 to 80 to 50 keeps 100
        // for the undo.
        const bool seen =
            std::any_of(undo_.begin(), undo_.end(), [key](const auto& entry) { return entry.first == key; });
        if (!seen)
            undo_.emplace_back(std::string(key),
                               it == values_.end() ? std::nullopt : std::optional(it->second));
    }
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (atomicDepth_ > 0) {
        // Once a write of a group failed the group is lost: the rest would only be kept without it.
        if (groupFailed_) return false;
        const bool saved = Persist(it->first, it->second);
        if (!saved) groupFailed_ = true;
        return saved;
    }
    if (!Persist(it->first, it->second)) {
        unsaved_.insert(it->first);
        ++failedSaves_;
        return false;
    }
    if (auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) unsaved_.erase(unsaved);
    // The backend takes writes again: what it refused before goes with this one.
    if (!unsaved_.empty()) RetryUnsaved();
    return true;
}

void Store::Undo() {
    // A key with no earlier value was created by the group, so it is erased rather than restored.
    for (auto& [key, before] : undo_) {
        if (before) {
            values_.insert_or_assign(key, std::move(*before));
        } else {
            values_.erase(key);
        }
    }
}

}  // namespace prefs
