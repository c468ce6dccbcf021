#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/services/DialogAnswer.h"

namespace engine {

class ServicesEventChannel;

// The stand-in's device services. Addresses, mail and shares go to
// Application::OpenURL, which opens only http, https and mailto addresses and never
// through a shell; mail and shares become percent-encoded mailto: addresses. Answers
// come on a later frame on the main thread:
//   CheckIsPackageInstalled → PACKAGE_INSTALLED {"packageName", "installed"}
//   ShowDialog / ShowMessage → their completion callback.
// Main thread only.
class DeviceServices {
public:
    DeviceServices(ServicesEventChannel& events, std::vector<std::string> installedPackages, DialogAnswer dialogAnswer);

    // Whether Application::OpenURL accepted the address.
    bool OpenUrl(std::string url);
    // The mail composer, addressed and with the subject and body filled in.
    bool SendMail(std::string_view address, std::string_view subject, std::string_view body);
    // The share sheet: a mail with the caption as subject and the message as body.
    bool Share(std::string_view caption, std::string_view message);

    // Installed only when listed in the options.
    void CheckIsPackageInstalled(std::string_view packageName);

    // A yes/no dialog, answered with the scripted answer.
    void ShowDialog(std::string_view title, std::string_view message, std::string_view yesButton,
                    std::string_view noButton, std::function<void(DialogAnswer)> onComplete);
    // A one-button message box, dismissed at once.
    void ShowMessage(std::string_view title, std::string_view message, std::string_view button,
                     std::function<void()> onComplete);
    void SetDialogAnswer(DialogAnswer answer) { dialogAnswer_ = answer; }

private:
    ServicesEventChannel& events_;
    std::vector<std::string> installedPackages_;
    DialogAnswer dialogAnswer_;
};

}  // namespace engine
