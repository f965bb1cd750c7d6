#pragma once

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif

#include <cstddef>
#include <optional>
#include <string>

#include "platform/services/http/Limits.h"

namespace http {

#ifdef __EMSCRIPTEN__
// One transfer of a download in a web page: the browser's own request,
// through emscripten's fetch, and its body once it has come; or a local file
// of the page's file system, which the service reads itself. Private to the
// download service.
struct Transfer {
    // Starts the request at once.
    Transfer(const std::string& url, const Limits& limits, std::size_t maxBytes, void* owner);
    Transfer(std::string localPath, std::size_t maxBytes);
    ~Transfer();  // drops a request still under way
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Nothing while the request runs within its limits; once it is over,
    // why it failed, or empty when its body is good and taken into `body`.
    std::optional<std::string> Ended(double nowSeconds);
    // Reads the local file into the body; why it could not, or empty.
    std::string ReadLocalFile();

    emscripten_fetch_t* fetch = nullptr;  // null for a local file
    std::string localPath;
    std::string setupProblem;  // the browser would not start it
    std::string body;
    std::size_t maxBytes;  // a longer body is an error
    double startedSeconds = 0;
    double connectSeconds = 0;   // to the server's first answer
    double transferSeconds = 0;  // for the whole download
    bool settled = false;        // the browser has ended the request, well or not

private:
    static void Settle(emscripten_fetch_t* fetch);
};
#else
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

#endif

}  // namespace http
