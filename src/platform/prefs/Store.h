#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace prefs {

// The game's saved data: a flat map from key to either a 32-bit integer or a
// text. Every read is answered from memory so the game may read on any frame;
// every write goes to memory first and then to the backend, so a backend that
// fails to save still leaves the session consistent. The game never deletes a
// key, so there is no way to.
class Store {
public:
    using Value = std::variant<std::int32_t, std::string>;

    virtual ~Store() = default;

    // A key holding the other kind reads as the default, as an absent one does.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    // The stored value of either kind, for tools that show a key without knowing it.
    std::optional<Value> Peek(std::string_view key) const;

    // Writing a key replaces whatever it held, of either kind.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);

    // Runs `writes` so that the backend keeps all of them or, after a crash
    // in the middle, none: for a grant and the record that it was granted.
    void Atomically(const std::function<void()>& writes);

protected:
    // Fills memory from what the backend already holds; nothing is written back.
    void Load(std::string key, Value value);

private:
    // Saves one write; memory already holds the value when this is called.
    virtual void Persist(std::string_view key, const Value& value) = 0;
    // Around the writes of Atomically; a backend without transactions needs neither.
    virtual void BeginWrites() {}
    virtual void CommitWrites() {}

    int atomicDepth_ = 0;  // nested Atomically calls share the outermost one

    void Set(std::string_view key, Value value);

    // Looked up by string_view without building a std::string on each read.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

// Saves nothing: what tests and tools use when the run must leave no trace.
class MemoryStore final : public Store {
private:
    void Persist(std::string_view, const Value&) override {}
};

}  // namespace prefs
