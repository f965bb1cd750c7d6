#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/Routine.h"
#include "platform/services/http/DownloadService.h"

namespace httptest {

// A real HTTP server on a free loopback port, answering on its own thread
// from Start until it is destroyed. Routes are added to `server` before Start.
class LoopbackServer {
public:
    LoopbackServer() : port_(server.bind_to_any_port("127.0.0.1")) {}
    ~LoopbackServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    void Start() {
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() is ignored until the server runs, so the destructor waits for it too.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server;

private:
    int port_;
    std::thread thread_;
};

// A loopback port held open by a plain socket: a refusing one turns every
// connection away; a silent one takes connections in but never answers.
class RawPort {
public:
    enum class Mode { Refusing, Silent };

    explicit RawPort(Mode mode) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), length), 0);
        if (mode == Mode::Silent) {
            EXPECT_EQ(::listen(socket_, 8), 0);
        }
        EXPECT_EQ(::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~RawPort() { ::close(socket_); }
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.xml"; }

private:
    int socket_;
    int port_ = 0;
};

// A file in the temporary folder, removed with the object; nothing is written
// when it is made without contents, so its address names a missing file.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / Unique(name)) {}
    TempFile(const std::string& name, const std::string& contents) : TempFile(name) {
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string Url() const { return "file://" + path_.string(); }

private:
    static std::string Unique(const std::string& name) {
        return "commando-http-" + std::to_string(::getpid()) + "-" + name;
    }
    std::filesystem::path path_;
};

// Polls until the operation is done. The bound only keeps a broken build from
// hanging the run; no test depends on how fast a download is.
inline void PollUntilDone(http::DownloadService& service, const engine::AsyncOperation& operation) {
    for (int i = 0; i < 20000 && !operation.isDone(); ++i) {
        service.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(operation.isDone());
}

}  // namespace httptest
