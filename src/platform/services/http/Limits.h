#pragma once

#include <cstddef>

namespace http {

// How far one download may go before it is given up as an error. Times are
// real seconds: a paused game does not stretch them.
struct Limits {
    double connectSeconds = 10;                // to reach the server
    double transferSeconds = 30;               // for the whole download, connecting included
    std::size_t textBytes = 2 * 1024 * 1024;   // largest body of a text (the configuration files)
    std::size_t imageBytes = 8 * 1024 * 1024;  // largest body of a picture, before decoding
    long long imagePixels = 4096LL * 4096;     // largest decoded picture, width times height
    int redirects = 5;                         // redirects followed, each to http or https only
};

}  // namespace http
