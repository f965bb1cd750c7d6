#include "platform/services/http/DownloadService.h"

#include <algorithm>
#include <cctype>

#include "platform/services/http/Transfer.h"

namespace http {

struct DownloadService::Multi {
    Multi() : handle(curl_multi_init()) {}
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
    }
    CURLM* handle;
};

namespace {

// Why an address may not be fetched at all, or empty. Checked before curl
// sees it, so a refusal reads the same whatever curl was built with.
std::string AddressProblem(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return "could not read the address";
    std::string problem;
    char* scheme = nullptr;
    if (CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0); code != CURLUE_OK) {
        problem = std::string("bad address: ") + curl_url_strerror(code);
    } else if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
        std::string name(scheme);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (name != "http" && name != "https" && name != "file")
            problem = "scheme \"" + name + "\" not allowed";
        curl_free(scheme);
    } else {
        problem = "address without a scheme";
    }
    curl_url_cleanup(parsed);
    return problem;
}

}  // namespace

DownloadService::DownloadService(Limits limits) : limits_(limits) {
    // Safe to repeat; it sets up curl's process-wide state on first use only.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = std::make_unique<Multi>();
}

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
    download.Attach(*this, std::move(transfer));
    pending_.push_back(&download);
}

void DownloadService::Poll() {
    if (pending_.empty()) return;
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
}

void DownloadService::Remove(Download& download) {
    curl_multi_remove_handle(multi_->handle, download.transfer_->easy);
    pending_.erase(std::find(pending_.begin(), pending_.end(), &download));
}

}  // namespace http
