/*
 * Runs LoadModelSet on a background thread and publishes its outcome under one mutex. The thread
 * reads into locals and takes the lock only to store the set, the problem and the done flag
 * together. A caller that has seen done() return true, or come back from Wait(), therefore finds
 * the final set and problem.
 */
#include "platform/desktop/models/ModelLoader.h"

#include <sys/resource.h>
#include <unistd.h>

#include <utility>

namespace models {

// `thread_` is the last member declared, so the mutex, the condition and the flags exist before
// the thread that uses them starts.
ModelLoader::ModelLoader(std::filesystem::path folder, std::vector<std::string> kinds,
                         std::vector<std::string> weapons)
    : thread_([this, folder = std::move(folder), kinds = std::move(kinds), weapons = std::move(weapons)] {
          // Behind the drawing on a machine of few cores: the window's frames come first.
          setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
          std::string problem;
          std::optional<ModelSet> set = LoadModelSet(folder, kinds, weapons, problem);
          {
              const std::lock_guard lock(mutex_);
              if (set) set_ = std::make_shared<const ModelSet>(std::move(*set));
              problem_ = std::move(problem);
              done_ = true;
          }
          read_.notify_all();
      }) {}

ModelLoader::~ModelLoader() {
    thread_.join();
}

bool ModelLoader::done() const {
    const std::lock_guard lock(mutex_);
    return done_;
}

void ModelLoader::Wait() const {
    std::unique_lock lock(mutex_);
    read_.wait(lock, [this] { return done_; });
}

std::shared_ptr<const ModelSet> ModelLoader::set() const {
    const std::lock_guard lock(mutex_);
    return set_;
}

std::string ModelLoader::problem() const {
    const std::lock_guard lock(mutex_);
    return problem_;
}

}  // namespace models
