#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvane {

// A native message box of the services plug-in with one "Ok" button. The object lives
// until the box is closed; set OnComplete right after Create.
class Message {
public:
    using CompletionHandler = std::function<void()>;

    CompletionHandler OnComplete = [] {};

    // Without a services plug-in no box can show: it ends on the next frame.
    static std::shared_ptr<Message> Create(const std::string& title, const std::string& content);
    void OnMessageComplete();
};

}  // namespace Orvane
