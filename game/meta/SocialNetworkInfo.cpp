/*
 * Moves the four strings into the fields; the app counts as not installed at first, so Url starts
 * with the web page.
 */
#include "game/meta/SocialNetworkInfo.h"

#include <utility>

SocialNetworkInfo::SocialNetworkInfo(std::string url, std::string packageId, std::string packageName,
                                     std::string packageUrl)
    : url(std::move(url)),
      packageId(std::move(packageId)),
      packageName(std::move(packageName)),
      packageUrl(std::move(packageUrl)) {}
