#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ui.h"
#include "platform/services/http/Download.h"

namespace http {

// A download read as a picture (PNG or JPEG): its size at once, its pixels when
// first asked for. A body that is no picture is no error: the texture stays
// empty and a warning is logged, since the game shows whatever a picture
// address gave; one whose pixels then fail to decode is drawn clear.
class ImageDownload : public Download {
public:
    ImageDownload(std::string url, long long maxPixels);

    // Never null; empty until done, after an error, and when the body was no picture.
    const std::shared_ptr<engine::Texture>& texture() const { return texture_; }

protected:
    void TakeBody(std::string body) override;

private:
    long long maxPixels_;  // larger pictures are not decoded
    std::shared_ptr<engine::Texture> texture_ = std::make_shared<engine::Texture>();
};

}  // namespace http
