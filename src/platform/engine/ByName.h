#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A few values by name, kept in the order they were first named. A lookup
// passes over the names of another length at a glance: the game asks after a
// few dozen names a frame, most of them never given a value.
template <class T>
class ByName {
public:
    const T* Find(std::string_view name) const { return FindIn(*this, name); }
    T* Find(std::string_view name) { return FindIn(*this, name); }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The value of the name, made when missing.
    T& operator[](std::string_view name) {
        if (T* value = Find(name)) return *value;
        return entries_.emplace_back(std::string(name), T{}).second;
    }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    template <class Self>
    static auto* FindIn(Self& self, std::string_view name) {
        decltype(&self.entries_.front().second) found = nullptr;
        for (auto& [known, value] : self.entries_) {
            if (known.size() == name.size() && known == name) {
                found = &value;
                break;
            }
        }
        return found;
    }

    std::vector<std::pair<std::string, T>> entries_;
};

}  // namespace engine
