/*
 * Runs a download inside a coroutine of a game object and checks both ways it can end: resumed
 * with the text, or cancelled with its object. Two loops have to turn for this, the service's Poll
 * to move the transfer and the world's frames to resume the routine.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "HttpFixture.h"
#include "platform/engine/WorldFixture.h"

namespace httptest {
namespace {

// Fetches one file the way the game's start-up routines do and keeps what came.
struct Fetcher : engine::Component {
    std::string text;
    std::string error;
    bool resumed = false;

    // The address is taken by value so that it lives in the coroutine and not in the caller's
    // temporary; the service is a bare pointer and must outlive the routine.
    engine::Routine Fetch(http::DownloadService* service, std::string url) {
        auto download = service->DownloadText(std::move(url));
        co_await download;
        resumed = true;
        text = download->text();
        error = download->error();
    }
};

class HttpRoutineTest : public enginetest::WorldTest {
protected:
    HttpRoutineTest() {
        server.server.Get("/allcomman.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<ads/>", "text/xml");
        });
        server.Start();
    }
    // Frames with a poll of the service between them, as the front ends run them.
    void FramesUntil(const bool& flag) {
        for (int i = 0; i < 20000 && !flag; ++i) {
            service.Poll();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    LoopbackServer server;
    http::DownloadService service;
    engine::GameObject& object = world.CreateObject("XMLReader");
    Fetcher& fetcher = object.AddComponent<Fetcher>();
};

TEST_F(HttpRoutineTest, AnAwaitingRoutineGoesOnWhenTheDownloadIsDone) {
    fetcher.StartCoroutine(fetcher.Fetch(&service, server.Url("/allcomman.xml")));
    Frames(1);
    // The service has not been polled yet, so the routine must still be waiting.
    EXPECT_FALSE(fetcher.resumed);
    FramesUntil(fetcher.resumed);
    EXPECT_EQ(fetcher.text, "<ads/>");
    EXPECT_EQ(fetcher.error, "");
}

TEST_F(HttpRoutineTest, DestroyingTheObjectCancelsItsDownload) {
    RawPort silent(RawPort::Mode::Silent);
    fetcher.StartCoroutine(fetcher.Fetch(&service, silent.Url()));
    service.Poll();
    ASSERT_EQ(service.pendingCount(), 1u);
    world.Destroy(object);
    // Destroying the object lets go of its routine, which held the last reference to the download.
    Frames(1);
    EXPECT_EQ(service.pendingCount(), 0u);
}

}  // namespace
}  // namespace httptest
