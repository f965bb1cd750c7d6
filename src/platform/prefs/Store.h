#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace prefs {

// The game's saved data: a flat map from key to either a 32-bit integer or a
// text. Every read is answered from memory so the game may read on any frame;
// every write goes to memory first and then to the backend, so a backend that
// fails to save still leaves the session consistent. A failed save is
// answered to its writer and remembered (`saveFailure`) for the player to be
// told; the value stays the truth in memory and is saved again with the next
// save that goes through, or at the next checkpoint. The game never deletes a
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

    // Writing a key replaces whatever it held, of either kind. False when the
    // backend could not save it: memory holds the value for this session only.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);

    // Runs `writes` so that the backend keeps all of them or, after a crash in
    // the middle, none: for a spend and what it bought, a grant and the record
    // that it was granted. False when the backend could not keep them; memory
    // then drops them as well, so the session plays on what is saved. When the
    // backend cannot even begin, `writes` does not run. A call inside another
    // joins the outer one, which alone answers for the whole.
    bool Atomically(const std::function<void()>& writes);

    // Why the latest save failed, e.g. "the disk is full"; empty again once
    // everything in memory has been saved.
    const std::string& saveFailure() const { return saveFailure_; }
    int failedSaves() const { return failedSaves_; }    // single saves and groups that failed, this run
    int failedGroups() const { return failedGroups_; }  // groups (purchases and the like) not kept, this run
    // Keys whose value in memory has not reached the backend yet.
    size_t unsavedCount() const { return unsaved_.size(); }

    // A moment that costs the player nothing (a scene change, the end of a
    // mission): the values a failed save left in memory are tried again, and
    // the backend settles what it has kept into its main file.
    void Checkpoint();

protected:
    // Fills memory from what the backend already holds; nothing is written back.
    void Load(std::string key, Value value);
    // A backend says why a save of its own failed, in words for the player.
    void SaveFailed(std::string reason) { saveFailure_ = std::move(reason); }

private:
    // Saves one write; memory already holds the value when this is called.
    // False, after SaveFailed, when the backend could not.
    virtual bool Persist(std::string_view key, const Value& value) = 0;
    // Around the writes of Atomically; a backend without transactions needs
    // none. After a failed begin nothing is written; after a failed write or
    // commit RollbackWrites drops whatever the group left behind.
    virtual bool BeginWrites() { return true; }
    virtual bool CommitWrites() { return true; }
    virtual void RollbackWrites() {}
    // Copies what the backend has kept into its main file, for Checkpoint.
    virtual void Settle() {}

    bool Set(std::string_view key, Value value);
    // Puts memory back as it was before the group began.
    void Undo();
    // Saves every unsaved key in one group; false when the backend still refuses.
    bool RetryUnsaved();
    void CountLostGroup() {
        ++failedSaves_;
        ++failedGroups_;
    }

    int atomicDepth_ = 0;       // nested Atomically calls share the outermost one
    bool groupFailed_ = false;  // a write of the open group failed: the rest is not sent
    // Each key the open group wrote, with what it held before (nothing: absent).
    std::vector<std::pair<std::string, std::optional<Value>>> undo_;
    std::set<std::string, std::less<>> unsaved_;  // written to memory, refused by the backend
    std::string saveFailure_;
    int failedSaves_ = 0;
    int failedGroups_ = 0;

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
    bool Persist(std::string_view, const Value&) override { return true; }
};

}  // namespace prefs
