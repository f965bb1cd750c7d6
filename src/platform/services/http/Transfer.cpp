#include "platform/services/http/Transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace http {

#ifdef __EMSCRIPTEN__

namespace {

std::string Seconds(double seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

}  // namespace

Transfer::Transfer(const std::string& url, const Limits& limits, std::size_t maxBytes, void*)
    : maxBytes(maxBytes),
      startedSeconds(emscripten_get_now() / 1000),
      connectSeconds(limits.connectSeconds),
      transferSeconds(limits.transferSeconds) {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.userData = this;
    attributes.onsuccess = &Transfer::Settle;
    attributes.onerror = &Transfer::Settle;
    // The browser's own bound a second past ours, so that no request outlives
    // the page's interest in it, and ours is the one that is met.
    attributes.timeoutMSecs = static_cast<unsigned long>((transferSeconds + 1) * 1000);
    // The browser follows redirects itself, to http and https only; their
    // count is its own (twenty), not `limits.redirects`.
    fetch = emscripten_fetch(&attributes, url.c_str());
    if (!fetch) setupProblem = "the browser would not start the download";
}

Transfer::Transfer(std::string localPath, std::size_t maxBytes)
    : localPath(std::move(localPath)), maxBytes(maxBytes) {}

Transfer::~Transfer() {
    if (!fetch) return;
    // emscripten's close frees the fetch but leaves its request running, which
    // would then write into the freed fetch: the request is aborted first,
    // which ends it without another event.
    if (!settled) {
        EM_ASM(
            {
                const request = Fetch.xhrs[$0 - 1];
                if (request) request.abort();
            },
            fetch->id);
    }
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
}

void Transfer::Settle(emscripten_fetch_t* fetch) {
    if (fetch->userData) static_cast<Transfer*>(fetch->userData)->settled = true;
}

std::optional<std::string> Transfer::Ended(double nowSeconds) {
    // The length a server announces, then what has come so far.
    if (fetch->totalBytes > maxBytes || fetch->dataOffset + fetch->numBytes > maxBytes)
        return "body larger than " + std::to_string(maxBytes) + " bytes";
    if (!settled) {
        const double elapsed = nowSeconds - startedSeconds;
        // The browser's ready state 2: the server's answer has begun.
        if (fetch->readyState < 2 && elapsed >= connectSeconds)
            return "no answer from the server in " + Seconds(connectSeconds) + " s";
        if (elapsed >= transferSeconds) return "not done in " + Seconds(transferSeconds) + " s";
        return std::nullopt;
    }
    // A page learns nothing of why a request failed: an unreachable server
    // and one whose cross-origin rules do not let this page read it look alike.
    if (fetch->status == 0)
        return std::string(
            "refused by the browser: the server is unreachable or does not let this page read it");
    if (fetch->status < 200 || fetch->status >= 300) return "HTTP " + std::to_string(fetch->status);
    body.assign(fetch->data, fetch->numBytes);
    return std::string();
}

#else

Transfer::Transfer(const std::string& url, const Limits& limits, std::size_t maxBytes, void* owner)
    : easy(curl_easy_init()), maxBytes(maxBytes) {
    if (!easy) {
        setupProblem = "could not create a transfer";
        return;
    }
    auto set = [this](CURLoption option, auto value) {
        if (CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK && setupProblem.empty())
            setupProblem = curl_easy_strerror(code);
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PRIVATE, owner);
    set(CURLOPT_ERRORBUFFER, errorText);
    set(CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, "commando");
    // A configured address may only reach the web or a local file, and a
    // server may only send us on to the web: never from there to our disk.
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(limits.redirects));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.transferSeconds * 1000));
    // Refuses at once a body whose announced length is too long; Receive
    // catches the ones that do not announce it.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
}

Transfer::Transfer(std::string localPath, std::size_t maxBytes)
    : easy(nullptr), localPath(std::move(localPath)), maxBytes(maxBytes) {}

Transfer::~Transfer() {
    if (easy) curl_easy_cleanup(easy);
}

std::string Transfer::Problem(CURLcode result) const {
    if (tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        return "body larger than " + std::to_string(maxBytes) + " bytes";
    if (result != CURLE_OK)
        return errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return "HTTP " + std::to_string(status);
    return {};
}

std::size_t Transfer::Receive(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    if (bytes > transfer.maxBytes - transfer.body.size()) {
        transfer.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

#endif

std::string Transfer::ReadLocalFile() {
    const std::string tooLong = "body larger than " + std::to_string(maxBytes) + " bytes";
    // Looked at before it is opened, since opening a device may act on it,
    // and again once open, in case the name was swapped in between.
    struct stat info;
    if (::stat(localPath.c_str(), &info) != 0)
        return "cannot open the file: " + std::string(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    const int fd = ::open(localPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "cannot open the file: " + std::string(std::strerror(errno));
    std::string problem;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        problem = tooLong;
    } else {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "cannot read the file: " + std::string(std::strerror(errno));
                break;
            }
            if (n == 0) break;
            // Some files say they are empty and are not (those of /proc).
            if (static_cast<std::size_t>(n) > maxBytes - body.size()) {
                problem = tooLong;
                break;
            }
            body.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!problem.empty()) body.clear();
    return problem;
}

}  // namespace http
