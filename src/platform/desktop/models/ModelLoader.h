#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/models/ModelSet.h"

namespace models {

// Reads a model set on a thread of its own, from the moment it is made, so
// that the window opens and shows the menu (which draws no model) while the
// files are read; the window takes the set once it is read, before a mission
// needs it.
class ModelLoader {
public:
    ModelLoader(std::filesystem::path folder, std::vector<std::string> kinds,
                std::vector<std::string> weapons);
    ~ModelLoader();  // waits for the thread
    ModelLoader(const ModelLoader&) = delete;
    ModelLoader& operator=(const ModelLoader&) = delete;

    bool done() const;  // read, or found broken
    void Wait() const;  // until done
    // Once done: the set, or null with `problem()` naming the file and what is wrong with it.
    std::shared_ptr<const ModelSet> set() const;
    std::string problem() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable read_;
    bool done_ = false;
    std::shared_ptr<const ModelSet> set_;
    std::string problem_;
    std::thread thread_;
};

}  // namespace models
