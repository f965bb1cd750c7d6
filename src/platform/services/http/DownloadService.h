#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/http/ImageDownload.h"
#include "platform/services/http/Limits.h"
#include "platform/services/http/TextDownload.h"

namespace http {

// Text and picture downloads over http:, https: and file: addresses, moved on
// by Poll on the main thread once a frame; no thread of its own. Other schemes
// are refused, redirects go to http and https only, and HTTPS certificates
// are always verified. A file: address is read only when it names a regular
// file, opened without blocking: a named pipe or a device never holds up the
// frame. Destroying the service ends pending downloads with an error.
class DownloadService {
public:
    explicit DownloadService(Limits limits = {});
    ~DownloadService();
    DownloadService(const DownloadService&) = delete;
    DownloadService& operator=(const DownloadService&) = delete;

    // Starting. A bad or refused address gives a download that is already done, with its error.
    std::shared_ptr<TextDownload> DownloadText(std::string url);
    std::shared_ptr<ImageDownload> DownloadImage(std::string url);

    // Per frame: moves every transfer on without waiting for the network and
    // finishes the downloads that ended.
    void Poll();

    // State.
    const Limits& limits() const { return limits_; }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    friend class Download;
    struct Multi;

    void Start(Download& download, std::size_t maxBytes);
    void Remove(Download& download);  // called by the download when it leaves early

    Limits limits_;
    std::unique_ptr<Multi> multi_;
    std::vector<Download*> pending_;  // each removes itself before it goes
};

}  // namespace http
