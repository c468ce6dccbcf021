/*
 * Records each posted form, then queues a task that fails the request on a later drain, so callers
 * always see it pending first.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

std::vector<WebRequest::Recorded>& Records() {
    static std::vector<WebRequest::Recorded> records;
    return records;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, WebForm form) {
    std::shared_ptr<WebRequest> request(new WebRequest(url));
    Records().push_back({std::move(url), std::move(form)});
    // The task holds a shared_ptr, keeping the request alive if the caller drops it.
    MainThreadQueue::Main().Post([request] {
        request->error_ = kNetworkDisabled;
        request->done_ = true;
    });
    return request;
}

const std::vector<WebRequest::Recorded>& WebRequest::recorded() { return Records(); }

void WebRequest::ClearRecordedForTests() { Records().clear(); }

}  // namespace engine
