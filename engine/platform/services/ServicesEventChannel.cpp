/*
 * Keeps a list of named handlers and delivers events to them through the main-thread queue.
 * Subscribe appends to the list, Post queues a closure, and that closure later calls Deliver on
 * the shared list if it still exists. Handlers may change subscriptions while an event is being
 * delivered.
 */
#include "engine/platform/services/ServicesEventChannel.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/services/ServicesEvent.h"

namespace engine {

ServicesEventChannel::ServicesEventChannel() : subscribers_(std::make_shared<Subscribers>()) {}

ServicesEventChannel::~ServicesEventChannel() = default;

ServicesEventChannel::Token ServicesEventChannel::Subscribe(std::string_view eventName, Handler handler) {
    if (!ServicesEvent::IsKnown(eventName) || !handler) {
        Log::Warn("services: not subscribed to '{}': {}", eventName,
                  handler ? "the plug-in has no such event" : "empty handler");
        return 0;
    }
    const Token token = subscribers_->nextToken++;
    subscribers_->list.push_back({token, std::string(eventName), std::make_shared<const Handler>(std::move(handler))});
    return token;
}

void ServicesEventChannel::Unsubscribe(Token token) {
    std::erase_if(subscribers_->list, [token](const Subscription& s) { return s.token == token; });
}

void ServicesEventChannel::Post(std::string_view eventName, std::string payload) {
    // The closure owns copies of the name and payload because it outlives this call. Its weak
    // pointer keeps a queued event from prolonging the list's life; once locked, it holds the list
    // until delivery ends.
    MainThreadQueue::Main().Post([weak = std::weak_ptr<const Subscribers>(subscribers_), name = std::string(eventName),
                                  payload = std::move(payload)] {
        if (auto subscribers = weak.lock()) subscribers->Deliver(name, payload);
    });
}

bool ServicesEventChannel::Subscribers::Has(Token token) const {
    return std::any_of(list.begin(), list.end(), [token](const Subscription& s) { return s.token == token; });
}

void ServicesEventChannel::Subscribers::Deliver(const std::string& eventName, const std::string& payload) const {
    Log::Debug("services: {} {}", eventName, payload);
    // Iterating over a copy keeps the loop valid when a handler subscribes or unsubscribes. A
    // handler added meanwhile waits for the next event, and a removed one is caught by Has(). The
    // shared handler pointer keeps a function alive while it unsubscribes itself.
    std::vector<Subscription> snapshot;
    std::copy_if(list.begin(), list.end(), std::back_inserter(snapshot),
                 [&](const Subscription& s) { return s.eventName == eventName; });
    for (const Subscription& s : snapshot) {
        if (!Has(s.token)) continue;
        // One handler's exception must not keep the event from the handlers after it.
        try {
            (*s.handler)(payload);
        } catch (const std::exception& e) {
            Log::Error("services: a handler of {} threw: {}", eventName, e.what());
        }
    }
}

}  // namespace engine
