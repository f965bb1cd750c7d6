/*
 * Decodes a folder's PNG files in name order on a background thread. A name moves from `queue_` to
 * `decoding_`, and its result then goes into `ready_`; each move is made under `mutex_`, while the
 * decoding itself runs unlocked. Take and TakeReady remove results from `ready_`, and Take can
 * also pull a name out of the queue and decode it on the caller's thread.
 */
#include "platform/desktop/PictureLoader.h"

#include <algorithm>
#include <system_error>

#include "platform/desktop/PngFile.h"

namespace desktop {

namespace {

PictureLoader::Decoded Decode(const std::filesystem::path& folder, const std::string& name) {
    PictureLoader::Decoded decoded{name, std::nullopt, {}};
    decoded.picture = ReadPng(folder / (name + ".png"), decoded.problem);
    return decoded;
}

}  // namespace

PictureLoader::PictureLoader(const std::filesystem::path& folder) : folder_(folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened yields no entries instead of an exception, and the
    // queue stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    queue_.assign(names.begin(), names.end());
    // Started last, so the queue is filled before Run can look at it and needs no lock here.
    thread_ = std::thread([this] { Run(); });
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    thread_.join();
}

void PictureLoader::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_ && !queue_.empty()) {
        decoding_ = queue_.front();
        queue_.pop_front();
        lock.unlock();
        // Only this thread changes `decoding_`, so it may read it unlocked.
        Decoded decoded = Decode(folder_, decoding_);
        lock.lock();
        ready_.emplace(decoding_, std::move(decoded));
        decoding_.clear();
        decoded_.notify_all();
    }
}

PictureLoader::Decoded PictureLoader::Take(const std::string& name) {
    std::unique_lock lock(mutex_);
    if (auto queued = std::find(queue_.begin(), queue_.end(), name); queued != queue_.end()) {
        queue_.erase(queued);
        lock.unlock();
        return Decode(folder_, name);
    }
    // Run stores the result before it clears `decoding_`, so a name waited for here is in `ready_`
    // afterwards unless TakeReady got it first.
    decoded_.wait(lock, [&] { return decoding_ != name; });
    auto found = ready_.find(name);
    if (found == ready_.end()) {
        // Not in the folder, or given out already: read as it is now.
        lock.unlock();
        return Decode(folder_, name);
    }
    Decoded decoded = std::move(found->second);
    ready_.erase(found);
    return decoded;
}

std::vector<PictureLoader::Decoded> PictureLoader::TakeReady(size_t most) {
    std::vector<Decoded> taken;
    std::lock_guard lock(mutex_);
    while (!ready_.empty() && taken.size() < most) {
        taken.push_back(std::move(ready_.begin()->second));
        ready_.erase(ready_.begin());
    }
    return taken;
}

bool PictureLoader::done() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && decoding_.empty() && ready_.empty();
}

}  // namespace desktop
