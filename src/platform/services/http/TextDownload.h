#pragma once

#include <string>

#include "platform/services/http/Download.h"

namespace http {

// A download whose body is kept as text (the configuration files).
class TextDownload : public Download {
public:
    explicit TextDownload(std::string url) : Download(std::move(url)) {}

    const std::string& text() const { return text_; }  // the body; empty until done, and after an error

protected:
    void TakeBody(std::string body) override { text_ = std::move(body); }

private:
    std::string text_;
};

}  // namespace http
