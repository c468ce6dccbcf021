#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/WebForm.h"

namespace engine {

// A web form posted to an address, polled frame by frame until it is done.
//
// This build has one back end, and it never touches the network: it records the request
// (address and form, in memory only, never in a log line) and, on the next drain of the
// main-thread queue (the next frame), finishes it with the error "network access is disabled".
class WebRequest {
public:
    static constexpr const char* kNetworkDisabled = "network access is disabled";

    struct Recorded {
        std::string url;
        WebForm form;
    };

    static std::shared_ptr<WebRequest> Post(std::string url, WebForm form);

    bool isDone() const { return done_; }
    // Empty while not done, and after a success.
    const std::string& error() const { return error_; }
    // The response text; empty on failure.
    const std::string& text() const { return text_; }
    const std::string& url() const { return url_; }

    // Every request posted since the start (or the last clear), oldest first. Main thread only.
    static const std::vector<Recorded>& recorded();
    static void ClearRecordedForTests();

private:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    std::string url_;
    std::string error_;
    std::string text_;
    bool done_ = false;
};

}  // namespace engine
