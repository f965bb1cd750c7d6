#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Ui.h"

namespace desktop {

// Decodes the PNG files of a folder on a thread of its own, from the moment
// it is made, so that no frame waits for a picture's decoding: the window
// takes each one when it is decoded and uploads it a few at a time, before a
// screen asks for it. A picture asked for before its turn is decoded at once
// by the one who asks.
class PictureLoader {
public:
    // Every PNG file of `folder`, by name.
    explicit PictureLoader(const std::filesystem::path& folder);
    ~PictureLoader();  // lets the thread finish the file it is on, and no more
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    struct Decoded {
        std::string name;
        std::optional<engine::Texture> picture;  // empty when the file could not be read
        std::string problem;                     // why
    };
    // The picture of `name` (a file name without ".png"), decoded now if its turn has not come, waited
    // for if it is being decoded; each name is given out once, by this or by TakeReady.
    Decoded Take(const std::string& name);
    // The pictures decoded and not yet taken, at most `most` of them.
    std::vector<Decoded> TakeReady(size_t most);
    bool done() const;  // every picture given out

private:
    void Run();

    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::deque<std::string> queue_;  // not yet started
    std::string decoding_;           // by the thread, right now
    std::map<std::string, Decoded> ready_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace desktop
