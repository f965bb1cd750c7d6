#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace http {

// Every address the game fetches or opens is read by libcurl's URL parser and
// by nothing else, so that what is checked is what is fetched.

// Why `url` may not be downloaded, or empty: it must be an http:, https: or
// file: address.
std::string AddressProblem(std::string_view url);

// The file a file: address names, decoded; nothing for any other address.
std::optional<std::string> FilePath(std::string_view url);

// A link found in the document at `document` (a picture link of the remote
// configuration), made absolute against that document. It stays within the
// document's family: http: and https: links from a web document, file: links
// only from a local one (the copy shipped with the game), so that a server
// never names a file on the player's disk. An empty link stays empty. A
// refused link gives an empty text and says why in `problem`.
std::string ResolveLink(std::string_view document, std::string_view link, std::string& problem);

// Why the game may not open `link` for the player (in the browser, the store
// or a web view), or empty: only http:, https: and market: links are opened,
// whatever a configuration says.
std::string PlayerLinkProblem(std::string_view link);

}  // namespace http
