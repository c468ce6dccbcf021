/*
 * Checks how a list of network interfaces becomes a reachability answer, how a forced answer
 * overrides it, and how answers convert to and from names. The classification is tested on made-up
 * lists, so its results do not depend on the machine. Forcing is global state, which the fixture
 * undoes after each test by going back to detection.
 */
#include "engine/platform/Network.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::Network;
using engine::NetworkReachability;

namespace {

class NetworkTest : public ::testing::Test {
protected:
    void TearDown() override { Network::Detect(); }
};

TEST_F(NetworkTest, OnlyAnUpNonLoopbackInterfaceWithAnAddressCounts) {
    using I = Network::Interface;
    // The flags of an interface are, in order: up, loopback, has an address. The last case mixes
    // two interfaces that do not count with one that does, which shows that a single good one is
    // enough wherever it stands.
    struct Case {
        const char* what;
        std::vector<I> interfaces;
        NetworkReachability expected;
    };
    const Case cases[] = {
        {"no interfaces", {}, NetworkReachability::NotReachable},
        {"loopback only", {I{"lo", true, true, true}}, NetworkReachability::NotReachable},
        {"down", {I{"eth0", false, false, true}}, NetworkReachability::NotReachable},
        {"up without an address", {I{"eth0", true, false, false}}, NetworkReachability::NotReachable},
        {"up with an address", {I{"eth0", true, false, true}}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"one of several",
         {I{"lo", true, true, true}, I{"wlan0", false, false, true}, I{"eth0", true, false, true}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) EXPECT_EQ(Network::ReachabilityOf(c.interfaces), c.expected) << c.what;
}

TEST_F(NetworkTest, AForcedAnswerHoldsUntilDetectAgain) {
    Network::Force(NetworkReachability::NotReachable);
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Network::IsReachable());
    Network::Force(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Network::IsReachable());
    Network::Detect();
    EXPECT_FALSE(Network::Forced().has_value());
    // Whether the machine has a network is unknown, so the answer is compared with a fresh
    // classification of the real interfaces.
    EXPECT_EQ(Network::internetReachability(), Network::ReachabilityOf(Network::SystemInterfaces()));
}

TEST_F(NetworkTest, NamesRoundTripInAnyCaseAndAnUnknownNameListsTheValidOnes) {
    for (NetworkReachability r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                                  NetworkReachability::ReachableViaLocalAreaNetwork}) {
        EXPECT_EQ(Network::FromName(Network::Name(r)), r);
    }
    EXPECT_EQ(Network::FromName("LAN"), NetworkReachability::ReachableViaLocalAreaNetwork);
    try {
        Network::FromName("wifi");
        // FAIL() returns from the test and is not caught below. An exception of another type
        // escapes the handler and fails the test as well.
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        // The message must quote the refused name and list the accepted ones, so that a mistyped
        // name can be corrected from the message alone.
        EXPECT_NE(what.find("'wifi'"), std::string::npos) << what;
        EXPECT_NE(what.find("none, carrier, lan"), std::string::npos) << what;
    }
}

}  // namespace
