/*
 * Shows a native one-button box and runs the caller's handler when it ends, with a queued
 * main-thread task standing in for the box when there is no plug-in.
 */
#include "game/core/services/Message.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/services/ServicesPlugin.h"

namespace Orvane {

std::shared_ptr<Message> Message::Create(const std::string& title, const std::string& content) {
    auto message = std::make_shared<Message>();
    // The captured shared pointer keeps the message alive even if the caller drops the returned
    // one. OnComplete is read only when this runs, so a handler set after Create still counts.
    auto complete = [message] { message->OnMessageComplete(); };
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    if (!plugin) {
        engine::Log::Debug("Orvane::Message '{}': no services plug-in, the box ends at once", title);
        engine::MainThreadQueue::Main().Post(complete);
        return message;
    }
    plugin->device().ShowMessage(title, content, "Ok", complete);
    return message;
}

void Message::OnMessageComplete() { OnComplete(); }

}  // namespace Orvane
