// Reads a file or an address through the web request service and hands the bytes to a callback on
// the main thread. A plain path becomes a local-file address first (fw::GetRemotePath). A failed read
// is logged and goes to `onFailed` (when given); `onLoaded` only ever sees a complete read.
#pragma once

#include <functional>
#include <string>

namespace game {

// The request's serial id, or 0 (logged) when there is no web request component.
int WebRequestLoad(const std::string& fullName, std::function<void(const std::string& bytes)> onLoaded,
                   std::function<void(const std::string& errorMessage)> onFailed = {});

}  // namespace game
