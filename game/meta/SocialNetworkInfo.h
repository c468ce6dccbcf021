#pragma once

#include <string>

// One social network the reward sends the player to: our page on its web site, and the
// same page as a link into the network's phone app, used once the app is known installed.
class SocialNetworkInfo {
public:
    SocialNetworkInfo(std::string url, std::string packageId, std::string packageName, std::string packageUrl);

    std::string url;
    std::string packageId;
    std::string packageName;
    std::string packageUrl;
    bool packageIsInstalledOnDevice = false;

    void PackageIsInstalled() { packageIsInstalledOnDevice = true; }
    const std::string& PackageId() const { return packageId; }
    const std::string& PackageName() const { return packageName; }
    // The app link while the app is installed, else the web page.
    const std::string& Url() const { return packageIsInstalledOnDevice ? packageUrl : url; }
};
