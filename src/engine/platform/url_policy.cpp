/*
 * Decides by text alone whether an address may be opened, and rewrites store links for desktops.
 * The two functions do not call each other: DesktopUrl refuses nothing, so the check has to be
 * made separately through UrlRefusal.
 */
#include "engine/platform/url_policy.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {
namespace {

constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "market"};
constexpr std::string_view kMarketDetails = "market://details?";

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 0x7F can be as plain char.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string UrlRefusal(std::string_view url) {
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7F || c == ' ') return "it contains spaces or control characters";
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "it has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) {
    return fmt::format("scheme '{}' is not allowed", scheme);
  }
  std::string_view rest = url.substr(colon + 1);
  // Mail addresses have no slashes, as in "mailto:a@b"; the other schemes must show "//" before
  // the host.
  if (scheme != "mailto") {
    if (rest.substr(0, 2) != "//") return "it has no '//' after the scheme";
    rest.remove_prefix(2);
  }
  if (rest.empty() || rest.front() == '/') return "it names no host or recipient";
  return {};
}

std::string DesktopUrl(std::string_view url) {
  // Only the prefix is compared in lower case; the query is copied with its case intact. A bare
  // prefix with no query is left as it is.
  if (url.size() > kMarketDetails.size() && Lower(url.substr(0, kMarketDetails.size())) == kMarketDetails) {
    return fmt::format("https://play.google.com/store/apps/details?{}", url.substr(kMarketDetails.size()));
  }
  return std::string(url);
}

}  // namespace eng
