/*
 * Serves small generated pictures and some broken bodies from a loopback server and checks what
 * the image downloads make of them. The pictures are encoded when the fixture is built, fetched
 * through Picture, and compared with the pixels they came from. Decoding has two stages: the size
 * is known when the download ends, the pixels are worked out at the first call of Decoded, and a
 * warning may come from either stage.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HttpFixture.h"
#include "platform/engine/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace httptest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The image writer hands over its output in pieces, so each piece is added to the string that
// `out` points to.
void Append(void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
}

// A 3 x 2 picture, rows from the top, each pixel different and half of them see-through.
const std::vector<unsigned char> kPixels = {
    255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 200,
};

std::string Png() {
    std::string png;
    // The last argument is the length of a row in bytes: 3 pixels of 4 channels make 12.
    stbi_write_png_to_func(Append, &png, 3, 2, 4, kPixels.data(), 3 * 4);
    return png;
}

// 16 x 8 of one orange, which survives JPEG's losses within a few steps.
std::string Jpeg() {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 16 * 8; ++i)
        rgb.insert(rgb.end(), {240, 120, 20});
    std::string jpeg;
    stbi_write_jpg_to_func(Append, &jpeg, 16, 8, 3, rgb.data(), 95);
    return jpeg;
}

class HttpImageTest : public ::testing::Test {
protected:
    HttpImageTest() {
        Serve("/menu-ad.png", Png(), "image/png");
        Serve("/more-games.jpg", Jpeg(), "image/jpeg");
        // The signature, the header and the start of a chunk with nothing after it.
        Serve("/cut.png", Png().substr(0, 8 + 25 + 12), "image/png");
        Serve("/not-a-picture", "<html>moved away</html>", "text/html");
        Serve("/long", std::string(2000, 'x'), "text/plain");
        server.Start();
    }
    // The handler runs later on the server's thread, so it keeps its own copies of the body and
    // the type.
    void Serve(const std::string& path, std::string body, std::string type) {
        server.server.Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type);
        });
    }
    std::shared_ptr<engine::Texture> Picture(http::DownloadService& service, const std::string& path) {
        auto download = service.DownloadImage(server.Url(path));
        PollUntilDone(service, *download);
        EXPECT_THAT(download->error(), IsEmpty());
        return download->texture();
    }

    LoopbackServer server;
    http::DownloadService service;
};

TEST_F(HttpImageTest, APngGivesItsSizeAtOnceAndItsPixelsWhenFirstAskedFor) {
    auto texture = Picture(service, "/menu-ad.png");
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    EXPECT_THAT(texture->pixels, IsEmpty());
    EXPECT_THAT(texture->Decoded(), ElementsAreArray(kPixels));
    // The decoder is dropped after its first use, so the second call below has to answer from the
    // stored pixels.
    EXPECT_FALSE(texture->decode);
    EXPECT_THAT(texture->Decoded(), ElementsAreArray(kPixels));
}

TEST_F(HttpImageTest, AJpegDecodesToOpaqueRgba) {
    auto texture = Picture(service, "/more-games.jpg");
    ASSERT_EQ(texture->width, 16);
    ASSERT_EQ(texture->height, 8);
    const std::vector<unsigned char>& pixels = texture->Decoded();
    // The file has three channels, but the texture holds four: 16 x 8 x 4 = 512 bytes.
    ASSERT_EQ(pixels.size(), 16u * 8 * 4);
    const unsigned char orange[] = {240, 120, 20, 255};
    for (int channel = 0; channel < 4; ++channel) {
        // Both operands are promoted to int, so a channel that came out darker gives a negative
        // difference and not a wrapped one. A red of 236 against 240 still passes, 235 does not.
        EXPECT_LE(std::abs(pixels[channel] - orange[channel]), 4) << "channel " << channel;
    }
}

TEST_F(HttpImageTest, ABodyThatIsNoPictureGivesAnEmptyTextureAndAWarning) {
    // The sink has to exist before the download, because this warning is logged while the picture
    // is being fetched.
    engine::CapturingSink log;
    auto texture = Picture(service, "/not-a-picture");
    EXPECT_TRUE(texture->empty());
    EXPECT_TRUE(log.Contains("Picture not decoded"));
}

// The body keeps 45 bytes: 8 of signature, 25 of header chunk and 12 of the pixel chunk, which are
// its length, its type and 4 bytes of data. That is enough to read the size but not to restore a
// pixel, so the failure shows only when Decoded is called.
TEST_F(HttpImageTest, APngCutAfterItsHeaderKeepsItsSizeAndIsDrawnClearWithAWarning) {
    engine::CapturingSink log;
    auto texture = Picture(service, "/cut.png");
    ASSERT_EQ(texture->width, 3);
    ASSERT_EQ(texture->height, 2);
    EXPECT_FALSE(log.Contains("Picture not decoded"));
    EXPECT_THAT(texture->Decoded(), ElementsAreArray(std::vector<unsigned char>(3 * 2 * 4, 0)));
    EXPECT_TRUE(log.Contains("Picture not decoded"));
}

TEST_F(HttpImageTest, APictureOverThePixelLimitIsNotDecoded) {
    engine::CapturingSink log;
    // The picture has 3 x 2 = 6 pixels, one more than this limit.
    http::DownloadService small{http::Limits{.imagePixels = 5}};
    auto texture = Picture(small, "/menu-ad.png");
    EXPECT_TRUE(texture->empty());
    EXPECT_TRUE(log.Contains("Picture of 3 x 2 pixels is too large"));
}

TEST_F(HttpImageTest, PicturesAndTextsHaveTheirOwnSizeLimits) {
    // The same 2000-byte body lies between the two limits, so it is too long as a text and
    // accepted as an image. That it is no picture does not count as a download error.
    http::DownloadService limited{http::Limits{.textBytes = 1024, .imageBytes = 4096}};
    auto text = limited.DownloadText(server.Url("/long"));
    auto image = limited.DownloadImage(server.Url("/long"));
    PollUntilDone(limited, *text);
    PollUntilDone(limited, *image);
    EXPECT_THAT(text->error(), ::testing::HasSubstr("body larger than 1024 bytes"));
    EXPECT_THAT(image->error(), IsEmpty());
}

TEST_F(HttpImageTest, AFailedPictureDownloadHasAnErrorAndAnEmptyTexture) {
    auto download = service.DownloadImage(server.Url("/gone.png"));
    PollUntilDone(service, *download);
    EXPECT_THAT(download->error(), ::testing::HasSubstr("HTTP 404"));
    // The texture pointer is valid even after a failure, so a caller can use it without looking at
    // the error first.
    EXPECT_TRUE(download->texture()->empty());
}

}  // namespace
}  // namespace httptest
