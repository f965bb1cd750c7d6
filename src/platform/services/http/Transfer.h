#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "platform/services/http/Limits.h"

namespace http {

// One transfer of a download: curl's easy handle, its options and the body
// received so far, or a local file that the service reads itself. Private to
// the download service.
struct Transfer {
    Transfer(const std::string& url, const Limits& limits, std::size_t maxBytes, void* owner);
    Transfer(std::string localPath, std::size_t maxBytes);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Why the finished transfer failed, or empty when its body is good.
    std::string Problem(CURLcode result) const;
    // Reads the local file into the body; why it could not, or empty.
    std::string ReadLocalFile();

    CURL* easy;  // null for a local file
    std::string localPath;
    std::string setupProblem;  // an option curl refused; the transfer must not start
    std::string body;
    std::size_t maxBytes;  // a longer body is an error
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};  // curl's own words for the last failure

private:
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* self);
};

}  // namespace http
