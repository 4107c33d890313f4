// Web addresses: the update server's base joined with names from the version list, and the
// http:// and file:// addresses the web request reader takes apart.
#include <algorithm>
#include <string>

#include "framework/web_request/web_request_uri.h"
#include "fuzz_support.h"

namespace {

// What a host may be made of: a name, an IPv4 address or a bracketed IPv6 one. Anything else
// (a space, CR LF, '?', '#') would reach the request line or the Host header as it is.
bool PlainHost(const std::string& host) {
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '[' || c == ']' || c == ':';
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  const std::string_view text = fuzz::AsText(data, size);
  // A NUL splits the input into the base and the name.
  const size_t split = text.find('\0');
  const std::string_view base = text.substr(0, split);
  const std::string_view name = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
  std::string error;
  for (const std::string& uri : {std::string(text), fw::JoinUri(base, name), fw::GetRemotePath(text)}) {
    fw::HttpUri http;
    if (fw::ParseHttpUri(uri, http, error) &&
        (http.port < 1 || http.port > 65535 || http.path.empty() || http.path.front() != '/' || !PlainHost(http.host) ||
         std::any_of(http.path.begin(), http.path.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }))) {
      __builtin_trap();  // a parsed address must be one a socket can reach
    }
    std::string path;
    fw::ParseFileUri(uri, path, error);
  }
  return 0;
}
