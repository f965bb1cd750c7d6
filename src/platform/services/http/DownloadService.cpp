#include "platform/services/http/DownloadService.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/address/Address.h"
#include "platform/services/http/Transfer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace http {

#ifdef __EMSCRIPTEN__
// A page's requests are the browser's: nothing to hold for them all.
struct DownloadService::Multi {};
#else
struct DownloadService::Multi {
    Multi() : handle(curl_multi_init()) {}
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
    }
    CURLM* handle;
};
#endif

DownloadService::DownloadService(Limits limits) : limits_(limits) {}

DownloadService::~DownloadService() {
    while (!pending_.empty()) {
        Download& download = *pending_.back();
        download.Detach();
        download.Fail("download service closed", false);
    }
}

std::shared_ptr<TextDownload> DownloadService::DownloadText(std::string url) {
    auto download = std::make_shared<TextDownload>(std::move(url));
    Start(*download, limits_.textBytes);
    return download;
}

std::shared_ptr<ImageDownload> DownloadService::DownloadImage(std::string url) {
    auto download = std::make_shared<ImageDownload>(std::move(url), limits_.imagePixels);
    Start(*download, limits_.imageBytes);
    return download;
}

void DownloadService::Start(Download& download, std::size_t maxBytes) {
    if (std::string problem = AddressProblem(download.url()); !problem.empty()) {
        download.Fail(problem);
        return;
    }
    // A local file is read here rather than by curl, which would open a named
    // pipe or a device as it opens a file and wait on it.
    if (std::optional<std::string> path = FilePath(download.url())) {
        download.Attach(*this, std::make_unique<Transfer>(std::move(*path), maxBytes));
        pending_.push_back(&download);
        return;
    }
#ifdef __EMSCRIPTEN__
    auto transfer = std::make_unique<Transfer>(download.url(), limits_, maxBytes, &download);
    if (!transfer->setupProblem.empty()) {
        download.Fail(transfer->setupProblem);
        return;
    }
#else
    // curl, and the TLS library under it, set up for the first transfer that
    // needs them: a game whose remote files are local never does.
    if (!multi_) {
        // Safe to repeat; it sets up curl's process-wide state on first use only.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = std::make_unique<Multi>();
    }
    if (!multi_->handle) {
        download.Fail("could not start the download service");
        return;
    }
    auto transfer = std::make_unique<Transfer>(download.url(), limits_, maxBytes, &download);
    if (!transfer->setupProblem.empty()) {
        download.Fail(transfer->setupProblem);
        return;
    }
    if (CURLMcode code = curl_multi_add_handle(multi_->handle, transfer->easy); code != CURLM_OK) {
        download.Fail(curl_multi_strerror(code));
        return;
    }
#endif
    download.Attach(*this, std::move(transfer));
    pending_.push_back(&download);
}

void DownloadService::Poll() {
    if (pending_.empty()) return;
#ifdef __EMSCRIPTEN__
    // Local files end in the first poll; a request when the browser has ended
    // it or it went past a limit.
    const double now = emscripten_get_now() / 1000;
    std::vector<std::pair<Download*, std::string>> ended;
    for (Download* download : pending_) {
        Transfer& transfer = *download->transfer_;
        if (!transfer.fetch) {
            ended.emplace_back(download, transfer.ReadLocalFile());
        } else if (std::optional<std::string> problem = transfer.Ended(now)) {
            ended.emplace_back(download, std::move(*problem));
        }
    }
    // A download that ends may drop another of them before its turn.
    for (auto& [download, problem] : ended) {
        if (std::find(pending_.begin(), pending_.end(), download) != pending_.end()) download->End(problem);
    }
#else
    // Local files end in the first poll, as curl's file transfers did.
    std::vector<Download*> local;
    for (Download* download : pending_) {
        if (!download->transfer_->easy) local.push_back(download);
    }
    for (Download* download : local)
        download->End(download->transfer_->ReadLocalFile());
    if (!multi_) return;
    int running = 0;
    curl_multi_perform(multi_->handle, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        auto& download = *static_cast<Download*>(owner);
        download.End(download.transfer_->Problem(message->data.result));
    }
#endif
}

void DownloadService::Remove(Download& download) {
#ifndef __EMSCRIPTEN__
    if (download.transfer_->easy) curl_multi_remove_handle(multi_->handle, download.transfer_->easy);
#endif
    pending_.erase(std::find(pending_.begin(), pending_.end(), &download));
}

}  // namespace http
