#include "platform/services/http/Transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace http {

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
