/*
 * Checks and resolves addresses by handing them to a libcurl URL handle and judging the scheme
 * that curl reports back. Each function makes its own handle for the length of the call, so
 * nothing is shared between calls. Problems travel as text, with an empty string meaning success.
 */
#include "platform/address/Address.h"

#include <curl/curl.h>

namespace http {

namespace {

// One parsed address; curl's handle, freed with it.
class Parsed {
public:
    // curl_url gives null when memory runs out; Set reports that, and the cleanup accepts null.
    Parsed() : handle_(curl_url()) {}
    ~Parsed() { curl_url_cleanup(handle_); }
    // A copy would free the same handle twice.
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    // Reads `url`, relative to what the handle holds already; why it cannot, or empty.
    std::string Set(std::string_view url, unsigned int flags = 0) {
        if (!handle_) return "could not read the address";
        // A string_view need not end in a zero byte, which curl's C interface relies on.
        const std::string text(url);
        if (CURLUcode code = curl_url_set(handle_, CURLUPART_URL, text.c_str(), flags); code != CURLUE_OK)
            return curl_url_strerror(code);
        return {};
    }
    std::string Get(CURLUPart part, unsigned int flags = 0) const {
        char* value = nullptr;
        // A part that is missing and a read that fails both come back as empty text.
        if (curl_url_get(handle_, part, &value, flags) != CURLUE_OK) return {};
        std::string out(value);
        // The text belongs to curl's allocator, so it is copied first and then released with
        // curl_free.
        curl_free(value);
        return out;
    }
    std::string scheme() const { return Get(CURLUPART_SCHEME); }  // lower case

private:
    CURLU* handle_;
};

bool IsWeb(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

}  // namespace

std::string AddressProblem(std::string_view url) {
    Parsed parsed;
    if (std::string problem = parsed.Set(url); !problem.empty()) return "bad address: " + problem;
    const std::string scheme = parsed.scheme();
    // A clean parse is not enough, since curl can also read schemes such as ftp.
    if (!IsWeb(scheme) && scheme != "file") return "scheme \"" + scheme + "\" not allowed";
    return {};
}

std::optional<std::string> FilePath(std::string_view url) {
    Parsed parsed;
    if (!parsed.Set(url).empty() || parsed.scheme() != "file") return std::nullopt;
    // Decoding turns %20 into a space, so the result is a path the file system knows.
    return parsed.Get(CURLUPART_PATH, CURLU_URLDECODE);
}

std::string ResolveLink(std::string_view document, std::string_view link, std::string& problem) {
    // An empty link and a refused one both return empty text; only `problem` tells them apart, so
    // an old message must not linger.
    problem.clear();
    if (link.empty()) return {};
    Parsed parsed;
    if (std::string bad = parsed.Set(document); !bad.empty()) {
        problem = "the document's own address is bad: " + bad;
        return {};
    }
    // Must be read before the link goes in, because the next Set replaces the handle's scheme.
    const std::string family = parsed.scheme();
    // The handle still holds the document, so a relative link is resolved against it: c.png in a
    // document at /a/b.json becomes /a/c.png on the same host.
    if (std::string bad = parsed.Set(link); !bad.empty()) {
        problem = "bad address: " + bad;
        return {};
    }
    const std::string scheme = parsed.scheme();
    // A web document may link across http and https; any other document needs exactly its own
    // scheme.
    if (IsWeb(family) ? !IsWeb(scheme) : scheme != family) {
        problem = "a link in a " + family + ": document may not lead to " + scheme + ":";
        return {};
    }
    return parsed.Get(CURLUPART_URL);
}

std::string PlayerLinkProblem(std::string_view link) {
    constexpr const char* kRefused = "not an http:, https: or market: link";
    // No flag lets curl assume a scheme, so a link without one is refused as unreadable.
    Parsed parsed;
    // A store link is no address curl fetches, and its search may hold a space.
    if (std::string bad = parsed.Set(link, CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE); !bad.empty())
        return std::string(kRefused) + " (" + bad + ")";
    const std::string scheme = parsed.scheme();
    if (!IsWeb(scheme) && scheme != "market") return kRefused;
    return {};
}

}  // namespace http
