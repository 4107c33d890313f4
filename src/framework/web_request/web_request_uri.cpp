/*
 * Builds request addresses from paths and names, and splits addresses into the parts a request
 * needs, by plain text checks without percent-decoding. The builders take their input as it comes;
 * the parsers test the scheme first and stop at the first broken rule with a sentence in `error`.
 * Both parsers assign their output just before returning true, so a failed parse leaves the
 * caller's value as it was.
 */
#include "framework/web_request/web_request_uri.h"

#include <algorithm>
#include <charconv>

namespace fw {
namespace {

constexpr std::string_view kHttpScheme = "http://";
constexpr std::string_view kFileScheme = "file://";

// A host is a name, an IPv4 address or a bracketed IPv6 one; anything else (a NUL, a space, CR LF,
// '?', '#') would reach the connection or the Host header as it stands.
bool IsHostChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '[' || c == ']' || c == ':';
}

// The path goes into the request line as it is: a control character or a space would end it early.
bool IsPathChar(unsigned char c) { return c > ' ' && c != 0x7F; }

}  // namespace

std::string GetRemotePath(std::string_view path) {
  if (path.find("://") != std::string_view::npos) return std::string(path);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return "file:///" + std::string(path);
}

std::string JoinUri(std::string_view base, std::string_view name) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return std::string(base) + "/" + std::string(name);
}

bool ParseHttpUri(std::string_view uri, HttpUri& out, std::string& error) {
  if (!uri.starts_with(kHttpScheme)) {
    error = "'" + std::string(uri) + "' is not a plain HTTP address";
    return false;
  }
  std::string_view rest = uri.substr(kHttpScheme.size());
  const size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  HttpUri parsed;
  if (slash != std::string_view::npos) parsed.path = std::string(rest.substr(slash));
  // Tested before the port, because the colon in "user:pw@h" would otherwise be reported as a bad
  // port.
  if (authority.find('@') != std::string_view::npos) {
    error = "'" + std::string(uri) + "' carries user information";
    return false;
  }
  if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    const std::string_view portText = authority.substr(colon + 1);
    int port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that is not a digit, so the end must be checked too:
    // "80a" yields 80 but is refused. Empty text fails through `ec`, and "0" or "70000" through
    // the range.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
      error = "'" + std::string(uri) + "' has no valid port";
      return false;
    }
    parsed.port = port;
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) {
    error = "'" + std::string(uri) + "' names no host";
    return false;
  }
  if (!std::all_of(authority.begin(), authority.end(),
                   [](char c) { return IsHostChar(static_cast<unsigned char>(c)); })) {
    error = "'" + std::string(uri) + "' names a host with characters no host has";
    return false;
  }
  if (!std::all_of(parsed.path.begin(), parsed.path.end(),
                   [](char c) { return IsPathChar(static_cast<unsigned char>(c)); })) {
    error = "'" + std::string(uri) + "' has a space or a control character in its path";
    return false;
  }
  parsed.host = std::string(authority);
  out = std::move(parsed);
  return true;
}

bool ParseFileUri(std::string_view uri, std::string& path, std::string& error) {
  if (!uri.starts_with(kFileScheme)) {
    error = "'" + std::string(uri) + "' is not a file address";
    return false;
  }
  const std::string_view rest = uri.substr(kFileScheme.size());
  if (rest.empty() || rest.front() != '/') {
    error = "'" + std::string(uri) + "' names a host or no path; only file:///path is read";
    return false;
  }
  path = std::string(rest);
  return true;
}

}  // namespace fw
