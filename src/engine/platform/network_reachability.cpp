/*
 * Copies the device's interface list into plain records and boils them down to one of three
 * answers. ListInterfaceAddresses does the asking through getifaddrs, while ReachabilityOf judges
 * only the records it is given, so a hand-made list works as well as a real one. Nothing is kept
 * between calls, so an answer is as old as its list. No packet is sent: a good answer means a
 * network is attached, not that a host replies.
 */
#include "engine/platform/network_reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"

namespace eng {
namespace {

bool IsRoutable(const std::string& text) {
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    // s_addr is in network byte order, so b[0] is the first number of the dotted text on any CPU.
    const auto* b = reinterpret_cast<const unsigned char*>(&v4.s_addr);
    if (b[0] == 127) return false;                 // loopback
    if (b[0] == 169 && b[1] == 254) return false;  // link-local: given without any network
    if (b[0] == 0) return false;
    return true;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6) || IN6_IS_ADDR_UNSPECIFIED(&v6)) return false;
    if (IN6_IS_ADDR_LINKLOCAL(&v6)) return false;  // every interface that is up has one
    return true;
  }
  return false;
}

bool IsCarrierInterface(std::string_view name) {
  constexpr std::array<std::string_view, 4> kPrefixes = {"rmnet", "ccmni", "wwan", "pdp"};
  for (auto p : kPrefixes) {
    if (name.substr(0, p.size()) == p) return true;
  }
  return false;
}

}  // namespace

NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& addresses) {
  bool carrier = false;
  for (const auto& a : addresses) {
    if (!a.up || a.loopback || !IsRoutable(a.address)) continue;
    // A local network outranks mobile data, so it ends the search, while a carrier hit is only
    // noted because a later entry may still be local.
    if (!IsCarrierInterface(a.interface)) return NetworkReachability::ViaLocalNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ViaCarrierData : NetworkReachability::NotReachable;
}

std::vector<InterfaceAddress> ListInterfaceAddresses() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Log::Warning("Network interfaces can not be listed: {}", std::strerror(errno));
    return out;
  }
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    InterfaceAddress a;
    a.interface = i->ifa_name ? i->ifa_name : "";
    a.up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
    // ifa_addr may be null or of another family; such an entry stays in the list with an empty
    // address, which IsRoutable turns down.
    if (i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6)) {
      char text[INET6_ADDRSTRLEN] = {};
      const void* raw = i->ifa_addr->sa_family == AF_INET
                            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr)
                            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr);
      if (inet_ntop(i->ifa_addr->sa_family, raw, text, sizeof text)) a.address = text;
    }
    out.push_back(std::move(a));
  }
  freeifaddrs(list);
  return out;
}

}  // namespace eng
