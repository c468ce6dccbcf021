/*
 * Answers reachability from a forced value when one is set, and otherwise from a new listing of
 * the system's interfaces on each call. Text names and enum values are converted both ways through
 * one table. The forced value is the only shared state and is atomic, so no lock is needed.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace engine {

namespace {

struct NamedReachability {
    const char* name;
    NetworkReachability reachability;
};
// FromName and Name both search this table. Names must be lower case here, because FromName lowers
// its input before comparing.
constexpr NamedReachability kNames[] = {
    {"none", NetworkReachability::NotReachable},
    {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
    {"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
};

// -1 while nothing is forced, else the forced value.
std::atomic<int> g_forced{-1};

// Changes A to Z only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

// getifaddrs may list an entry with a null address, and also entries of other families, such as
// link-layer ones; neither counts as having an address.
bool IsInternetFamily(const sockaddr* address) {
    return address && (address->sa_family == AF_INET || address->sa_family == AF_INET6);
}

}  // namespace

NetworkReachability Network::ReachabilityOf(const std::vector<Interface>& interfaces) {
    // One entry must meet all three conditions by itself. The result is never the carrier value,
    // which can only be forced.
    const bool any = std::any_of(interfaces.begin(), interfaces.end(),
                                 [](const Interface& i) { return i.up && !i.loopback && i.hasAddress; });
    return any ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::vector<Network::Interface> Network::SystemInterfaces() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    // A failed listing returns an empty list, which ReachabilityOf then reports as not reachable.
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // The name is copied into a string, so the result stays valid after freeifaddrs.
        out.push_back(Interface{entry->ifa_name ? entry->ifa_name : "", (entry->ifa_flags & IFF_UP) != 0,
                                (entry->ifa_flags & IFF_LOOPBACK) != 0, IsInternetFamily(entry->ifa_addr)});
    }
    freeifaddrs(list);
    return out;
}

NetworkReachability Network::internetReachability() {
    if (const std::optional<NetworkReachability> forced = Forced()) return *forced;
    return ReachabilityOf(SystemInterfaces());
}

NetworkReachability Network::FromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const NamedReachability& n : kNames) {
        if (lower == n.name) return n.reachability;
    }
    throw std::invalid_argument("Network: unknown reachability '" + std::string(name) +
                                "'; valid names: none, carrier, lan");
}

const char* Network::Name(NetworkReachability reachability) {
    for (const NamedReachability& n : kNames) {
        if (n.reachability == reachability) return n.name;
    }
    return "none";
}

void Network::Force(NetworkReachability reachability) { g_forced.store(static_cast<int>(reachability)); }

void Network::Detect() { g_forced.store(-1); }

std::optional<NetworkReachability> Network::Forced() {
    // Loaded once, so the test and the cast see the same value even if another thread calls
    // Detect() in between.
    const int forced = g_forced.load();
    if (forced < 0) return std::nullopt;
    return static_cast<NetworkReachability>(forced);
}

}  // namespace engine
