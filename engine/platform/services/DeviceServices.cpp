/*
 * Answers device requests without any native dialogs or package queries. Links, mail and shares
 * all end in OpenUrl, which reports at once whether the address was accepted. Package checks reply
 * through the event channel, and dialogs log their text and post the completion to the main-thread
 * queue, so a callback does not run inside the call that asked for it.
 */
#include "engine/platform/services/DeviceServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/services/MailtoUrl.h"
#include "engine/platform/services/ServicesEvent.h"
#include "engine/platform/services/ServicesEventChannel.h"

namespace engine {

namespace {

const char* AnswerName(DialogAnswer answer) {
    switch (answer) {
    case DialogAnswer::Yes:
        return "yes";
    case DialogAnswer::No:
        return "no";
    case DialogAnswer::Closed:
        return "closed";
    }
    // Reached only by a value outside the enumerators.
    return "closed";
}

}  // namespace

DeviceServices::DeviceServices(ServicesEventChannel& events, std::vector<std::string> installedPackages,
                               DialogAnswer dialogAnswer)
    : events_(events), installedPackages_(std::move(installedPackages)), dialogAnswer_(dialogAnswer) {}

bool DeviceServices::OpenUrl(std::string url) { return Application::OpenURL(std::move(url)); }

bool DeviceServices::SendMail(std::string_view address, std::string_view subject, std::string_view body) {
    return OpenUrl(MailtoUrl::Build(address, subject, body));
}

// The recipient is left empty for the user to fill in.
bool DeviceServices::Share(std::string_view caption, std::string_view message) {
    return OpenUrl(MailtoUrl::Build("", caption, message));
}

// Compares whole names, case included, and posts an event for a package that is not listed too,
// with installed set to false.
void DeviceServices::CheckIsPackageInstalled(std::string_view packageName) {
    const bool installed =
        std::find(installedPackages_.begin(), installedPackages_.end(), packageName) != installedPackages_.end();
    events_.Post(ServicesEvent::PackageInstalled,
                 nlohmann::json{{"packageName", packageName}, {"installed", installed}}.dump());
}

void DeviceServices::ShowDialog(std::string_view title, std::string_view message, std::string_view yesButton,
                                std::string_view noButton, std::function<void(DialogAnswer)> onComplete) {
    Log::Info("services: dialog '{}': '{}' [{}] [{}]: answered {}", title, message, yesButton, noButton,
              AnswerName(dialogAnswer_));
    if (!onComplete) return;
    // The answer is copied now, so a SetDialogAnswer before the callback runs affects only later
    // dialogs.
    MainThreadQueue::Main().Post([onComplete = std::move(onComplete), answer = dialogAnswer_] { onComplete(answer); });
}

void DeviceServices::ShowMessage(std::string_view title, std::string_view message, std::string_view button,
                                 std::function<void()> onComplete) {
    Log::Info("services: message '{}': '{}' [{}]", title, message, button);
    // An empty function is not posted, since calling one throws std::bad_function_call.
    if (onComplete) MainThreadQueue::Main().Post(std::move(onComplete));
}

}  // namespace engine
