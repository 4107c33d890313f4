#include "game/core/web_request_load.h"

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/components/web_request_component.h"
#include "framework/web_request/web_request_uri.h"

namespace game {

int WebRequestLoad(const std::string& fullName, std::function<void(const std::string&)> onLoaded,
                   std::function<void(const std::string&)> onFailed) {
  auto* web = fw::GameEntry::GetComponent<fw::WebRequestComponent>();
  if (!web) {
    eng::Log::Error("WebRequestLoad: there is no web request component to read '{}'.", fullName);
    return 0;
  }
  return web->Manager().AddWebRequest(
      fw::GetRemotePath(fullName), nullptr,
      [onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)](const fw::WebRequestResult& result) {
        if (result.success) {
          if (onLoaded) onLoaded(result.bytes);
          return;
        }
        eng::Log::Error("WebRequestLoad: '{}' can not be read: {}", result.uri, result.errorMessage);
        if (onFailed) onFailed(result.errorMessage);
      });
}

}  // namespace game
