#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How the device reaches the internet, as a phone reports it.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The device's network reachability. A desktop has no carrier data: it counts as on a
// local network while some interface other than loopback is up with an address. The
// command line (`--network none|carrier|lan`) and tests force an answer instead.
// Thread-safe.
class Network {
public:
    // One network interface as the system lists it.
    struct Interface {
        std::string name;
        bool up = false;
        bool loopback = false;
        bool hasAddress = false;
    };

    // The forced answer when there is one, else what the interfaces say.
    static NetworkReachability internetReachability();
    static bool IsReachable() { return internetReachability() != NetworkReachability::NotReachable; }

    // A non-loopback interface that is up with an address counts as a local network.
    static NetworkReachability ReachabilityOf(const std::vector<Interface>& interfaces);
    // The system's interfaces (getifaddrs); empty when they cannot be listed.
    static std::vector<Interface> SystemInterfaces();

    // "none", "carrier" or "lan", in any case. Throws std::invalid_argument naming the
    // unknown name and listing the valid ones.
    static NetworkReachability FromName(std::string_view name);
    static const char* Name(NetworkReachability reachability);

    // Holds the answer until Detect(); also the test setter.
    static void Force(NetworkReachability reachability);
    // Back to asking the interfaces.
    static void Detect();
    static std::optional<NetworkReachability> Forced();
};

}  // namespace engine
