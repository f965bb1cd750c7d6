/*
 * A download ends by End when the service sees its transfer finish, by Cancel, or by destruction.
 * All three go through Detach, so pending() is already false by the time Finish runs.
 */
#include "platform/services/http/Download.h"

#include "platform/engine/Log.h"
#include "platform/services/http/DownloadService.h"
#include "platform/services/http/Transfer.h"

namespace http {

Download::Download(std::string url) : url_(std::move(url)) {}

Download::~Download() {
    Detach();
}

void Download::Cancel() {
    if (!pending()) return;
    Detach();
    Fail("download cancelled", false);
}

void Download::Attach(DownloadService& service, std::unique_ptr<Transfer> transfer) {
    service_ = &service;
    transfer_ = std::move(transfer);
}

void Download::End(const std::string& problem) {
    // Moved out first, since Detach destroys the transfer that holds it.
    std::string body = std::move(transfer_->body);
    Detach();
    if (!problem.empty()) {
        Fail(problem);
        return;
    }
    TakeBody(std::move(body));
    Finish();
}

void Download::Fail(const std::string& reason, bool logged) {
    error_ = reason + " (" + url_ + ")";
    if (logged) engine::Log::Warning("Download failed: " + error_);
    Finish();
}

void Download::Detach() {
    // Remove still reads the transfer, so it must run before the reset below.
    if (service_) service_->Remove(*this);
    service_ = nullptr;
    transfer_.reset();
}

}  // namespace http
