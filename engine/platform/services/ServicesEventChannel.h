#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The services plug-in's named events. A result is never handed over inside the call
// that asked for it: Post() puts it on the main-thread queue, and the next drain (the
// next frame) gives it to whoever is subscribed to that name then. Main thread only.
class ServicesEventChannel {
public:
    using Handler = std::function<void(const std::string& payload)>;
    // 0 is never a subscription.
    using Token = std::uint64_t;

    ServicesEventChannel();
    ~ServicesEventChannel();
    ServicesEventChannel(const ServicesEventChannel&) = delete;
    ServicesEventChannel& operator=(const ServicesEventChannel&) = delete;

    // Handlers of one name run in subscription order. An unknown event name or an empty
    // handler subscribes nothing (0, with a log line).
    Token Subscribe(std::string_view eventName, Handler handler);
    // An unknown or spent token does nothing. A handler removed while its event is being
    // delivered is not called any more.
    void Unsubscribe(Token token);

    // Delivered on a later drain of MainThreadQueue::Main(); dropped when the channel is
    // gone by then.
    void Post(std::string_view eventName, std::string payload);

private:
    struct Subscription {
        Token token;
        std::string eventName;
        std::shared_ptr<const Handler> handler;
    };
    // Shared with the posted deliveries, which only hold it weakly.
    struct Subscribers {
        std::vector<Subscription> list;
        Token nextToken = 1;

        bool Has(Token token) const;
        void Deliver(const std::string& eventName, const std::string& payload) const;
    };

    std::shared_ptr<Subscribers> subscribers_;
};

}  // namespace engine
