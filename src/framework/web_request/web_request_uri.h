// Addresses of web requests: the remote-path rule, joining names onto a base address, and the
// parts of a plain HTTP address that the client needs.
#pragma once

#include <string>
#include <string_view>

namespace fw {

// A path that already holds "://" is an address and stays as it is; any other path is a local file
// and gets the "file:///" prefix (a leading '/' of an absolute path is not doubled).
std::string GetRemotePath(std::string_view path);

// "http://host/base" + "name" -> "http://host/base/name", with exactly one '/' between them.
std::string JoinUri(std::string_view base, std::string_view name);

struct HttpUri {
  std::string host;
  int port = 80;
  std::string path = "/";  // with the query, if any
};

// Only "http://host[:port][/path]" is understood; false with the reason in `error` otherwise.
bool ParseHttpUri(std::string_view uri, HttpUri& out, std::string& error);

// The local path of "file:///abs/path", or false with the reason in `error`.
bool ParseFileUri(std::string_view uri, std::string& path, std::string& error);

}  // namespace fw
