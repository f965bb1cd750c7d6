/*
 * Drives text downloads over HTTP and from local files through success, failure, time-out and
 * cancellation. A download starts with DownloadText, moves on when the service is polled, and ends
 * with either a text or an error. The failure cases share one service and run together, which also
 * shows that one download's end does not disturb another. Ports that accept a connection but never
 * answer keep a download pending for as long as the cancelling cases need it.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "HttpFixture.h"
#include "platform/engine/Log.h"

namespace httptest {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kGreeting = "<config><ads rotation=\"1_2_3\"/></config>";

class HttpTextTest : public ::testing::Test {
protected:
    HttpTextTest() {
        server.server.Get("/config.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kGreeting, "text/xml");
        });
        // The status comes from the address, so /status/404 answers 404. The body is there to show
        // that an error page's text is not passed on as the result.
        server.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("no configuration here", "text/plain");
        });
        server.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/config.xml");
        });
        server.server.Get("/loop",
                          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // A server must not be able to lead a download to a local file, although the same file
        // address is accepted when asked for directly.
        server.server.Get("/to-disk", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(localFile.Url());
        });
        server.server.Get("/long", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBodyLimit + 1, 'x'), "text/plain");
        });
        // Sent in chunks, the body has no announced length, so the limit can only be noticed while
        // data arrives. Pieces of 100 bytes go out while the offset is at most 1024; the eleventh
        // brings it to 1100 and the next call ends the body.
        server.server.Get("/long-unannounced", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset > kBodyLimit) {
                    sink.done();
                } else {
                    sink.write(std::string(100, 'x').data(), 100);
                }
                return true;
            });
        });
        server.Start();
    }

    static constexpr size_t kBodyLimit = 1024;

    // Members are destroyed in reverse order: the service goes first, then the server and its
    // thread, and last this file, whose address a handler reads.
    TempFile localFile{"local.xml", kGreeting};
    LoopbackServer server;
    http::DownloadService service{http::Limits{.textBytes = kBodyLimit}};
};

TEST_F(HttpTextTest, EachReachableAddressGivesItsBody) {
    for (const std::string& url : {server.Url("/config.xml"), server.Url("/moved"), localFile.Url()}) {
        SCOPED_TRACE(url);
        auto download = service.DownloadText(url);
        PollUntilDone(service, *download);
        EXPECT_THAT(download->error(), IsEmpty());
        EXPECT_EQ(download->text(), kGreeting);
    }
    EXPECT_EQ(service.pendingCount(), 0u);
}

TEST_F(HttpTextTest, EachFailureEndsWithItsReasonAndTheAddress) {
    // The socket stays bound for the whole test, so no other program can take the port and answer
    // on it.
    RawPort refusing(RawPort::Mode::Refusing);
    TempFile missing("missing.xml");
    struct Case {
        std::string url;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {server.Url("/status/404"), "HTTP 404"},
        {server.Url("/status/500"), "HTTP 500"},
        {refusing.Url(), "Failed to connect"},
        {server.Url("/long"), "body larger than 1024 bytes"},
        {server.Url("/long-unannounced"), "body larger than 1024 bytes"},
        {server.Url("/loop"), "redirects"},
        {server.Url("/to-disk"), "file"},
        {missing.Url(), "cannot open the file: No such file or directory"},
        {"ftp://127.0.0.1/config.xml", "scheme \"ftp\" not allowed"},
        {"gopher://127.0.0.1/config.xml", "scheme \"gopher\" not allowed"},
        {"127.0.0.1/config.xml", "bad address"},
    };
    // All at once, as the game starts its downloads together.
    std::vector<std::shared_ptr<http::TextDownload>> downloads;
    for (const Case& c : cases)
        downloads.push_back(service.DownloadText(c.url));
    // Waiting for one download polls the service they share, so later ones may already be finished
    // when their turn comes.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        PollUntilDone(service, *downloads[i]);
        EXPECT_THAT(downloads[i]->error(), HasSubstr(cases[i].reason));
        // The address in the message is the one asked for, also when the failure came after a
        // redirect, as with /to-disk.
        EXPECT_THAT(downloads[i]->error(), HasSubstr(cases[i].url));
        EXPECT_THAT(downloads[i]->text(), IsEmpty());
    }
}

// A local address reads regular files only, opened without waiting: a named
// pipe no one writes, a device without end or a folder is refused at once.
TEST_F(HttpTextTest, AFileAddressReadsRegularFilesOnly) {
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("commando-http-" + std::to_string(::getpid()) + "-pipe");
    // A pipe left over from an earlier run with the same process number would make mkfifo fail.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& url : {"file://" + fifo.string(), std::string("file:///dev/zero"),
                                   "file://" + std::filesystem::temp_directory_path().string()}) {
        SCOPED_TRACE(url);
        auto download = service.DownloadText(url);
        PollUntilDone(service, *download);
        EXPECT_THAT(download->error(), HasSubstr("not a regular file"));
        EXPECT_THAT(download->text(), IsEmpty());
    }
    std::filesystem::remove(fifo);
    // The text limit holds for local files too: this one is 1025 bytes, one over.
    TempFile large("large.xml", std::string(kBodyLimit + 1, 'x'));
    auto download = service.DownloadText(large.Url());
    PollUntilDone(service, *download);
    EXPECT_THAT(download->error(), HasSubstr("body larger than 1024 bytes"));
}

TEST_F(HttpTextTest, FailuresAreLogged) {
    engine::CapturingSink log;
    auto download = service.DownloadText(server.Url("/status/404"));
    PollUntilDone(service, *download);
    EXPECT_TRUE(log.Contains("Download failed: HTTP 404 (" + server.Url("/status/404") + ")"));
}

TEST(HttpTimeLimitTest, AServerThatNeverAnswersRunsOutOfTime) {
    RawPort silent(RawPort::Mode::Silent);
    // The system completes the connection for a listening socket, so it is the wait for an answer
    // that uses up the half second, not the connecting.
    http::DownloadService service{http::Limits{.transferSeconds = 0.5}};
    auto download = service.DownloadText(silent.Url());
    PollUntilDone(service, *download);
    EXPECT_THAT(download->error(), HasSubstr("timed out"));
}

// Downloads to a port that never answers stay pending until they are let go.
class HttpCancelTest : public ::testing::Test {
protected:
    RawPort silent{RawPort::Mode::Silent};
    http::DownloadService service;
};

TEST_F(HttpCancelTest, CancelEndsAPendingDownloadWithAnError) {
    auto download = service.DownloadText(silent.Url());
    // One poll gives the transfer a chance to start, so that the cancellation meets a download
    // under way.
    service.Poll();
    ASSERT_TRUE(download->pending());
    download->Cancel();
    EXPECT_TRUE(download->isDone());
    EXPECT_THAT(download->error(), HasSubstr("download cancelled"));
    EXPECT_EQ(service.pendingCount(), 0u);
    // A further poll must cope with the transfer having been taken out in between.
    service.Poll();
}

TEST_F(HttpCancelTest, CancelLeavesAFinishedDownloadAsItWas) {
    TempFile file("kept.xml", kGreeting);
    auto download = service.DownloadText(file.Url());
    PollUntilDone(service, *download);
    // Cancelling after the end must neither replace the text nor add an error.
    download->Cancel();
    EXPECT_THAT(download->error(), IsEmpty());
    EXPECT_EQ(download->text(), kGreeting);
}

TEST_F(HttpCancelTest, DroppingTheLastReferenceCancels) {
    auto kept = service.DownloadText(silent.Url());
    // The returned pointer is dropped at the end of this statement, which cancels the download;
    // only `kept` is left to count.
    service.DownloadText(silent.Url());
    service.Poll();
    EXPECT_EQ(service.pendingCount(), 1u);
    EXPECT_FALSE(kept->isDone());
}

TEST(HttpServiceTest, ClosingTheServiceEndsItsPendingDownloads) {
    RawPort silent(RawPort::Mode::Silent);
    // Declared outside the block so that the download outlives its service and can still be asked
    // how it ended.
    std::shared_ptr<http::TextDownload> download;
    {
        http::DownloadService service;
        download = service.DownloadText(silent.Url());
        service.Poll();
    }
    EXPECT_TRUE(download->isDone());
    EXPECT_THAT(download->error(), HasSubstr("download service closed"));
}

}  // namespace
}  // namespace httptest
