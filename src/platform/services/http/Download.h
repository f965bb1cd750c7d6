#pragma once

#include <memory>
#include <string>

#include "platform/engine/Routine.h"

namespace http {

class DownloadService;
struct Transfer;

// One GET of an http:, https: or file: address, made by a DownloadService and
// awaitable from a routine: `co_await download;`. It is done once the body has
// arrived or the download failed. Dropping the last reference to a pending
// download cancels it.
class Download : public engine::AsyncOperation {
public:
    ~Download() override;
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // State.
    const std::string& url() const { return url_; }
    const std::string& error() const { return error_; }  // empty on success; else the reason and the address
    bool pending() const { return service_ != nullptr; }

    // Ends a pending download with an error; a finished one is left as it is.
    void Cancel();

protected:
    explicit Download(std::string url);
    // Takes the body of a successful download, just before it is marked done.
    virtual void TakeBody(std::string body) = 0;

private:
    friend class DownloadService;

    void Attach(DownloadService& service, std::unique_ptr<Transfer> transfer);
    void End(const std::string& problem);  // the transfer ended: keeps the body, or fails with the problem
    // Finishes with the reason, naming the address. Cancelling and closing are
    // not logged: the owner asked for them.
    void Fail(const std::string& reason, bool logged = true);
    void Detach();  // out of the service, the transfer closed

    std::string url_;
    std::string error_;
    std::unique_ptr<Transfer> transfer_;  // while pending
    DownloadService* service_ = nullptr;  // while pending
};

}  // namespace http
