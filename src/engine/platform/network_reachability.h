// Whether the internet may be reachable, from the device's network interfaces: any interface that is
// up and running with a routable address (not loopback, not link-local) counts. Mobile-data interfaces
// (rmnet, ccmni, wwan, pdp) say "carrier data", every other one "local network".
#pragma once

#include <string>
#include <vector>

namespace eng {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

struct InterfaceAddress {
  std::string interface;  // "eth0", "wlan0", "rmnet_data0"
  bool up = false;        // up and running
  bool loopback = false;
  std::string address;  // numeric IPv4 or IPv6 text; empty for an entry without an address
};

NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& addresses);
// The device's addresses now (getifaddrs); empty when they can not be listed.
std::vector<InterfaceAddress> ListInterfaceAddresses();

}  // namespace eng
