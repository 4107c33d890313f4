// Where every asset named by a short name lives. The short name replaces {0} as plain text.
#pragma once

#include <string>
#include <string_view>

namespace game::UtilityExt {

struct Path {
  // "Assets/MainGame/DataTable/{0}.txt"
  static std::string GetDataTablePath(std::string_view name);
  // "Assets/MainGame/Config/{0}.txt"
  static std::string GetConfigPath(std::string_view name);
  // "Assets/MainGame/Language/{0}.json"
  static std::string GetLanguagePath(std::string_view name);
  // "Assets/MainGame/Audio/{0}"; the short name carries its own extension.
  static std::string GetSoundPath(std::string_view name);
  // "Assets/MainGame/Scene/{0}.scene"
  static std::string GetScenePath(std::string_view name);
  // "Assets/MainGame/Prefabs/Entity/{0}.prefab"
  static std::string GetEntityPath(std::string_view name);
  // "Assets/MainGame/Prefabs/UI/{0}.prefab"
  static std::string GetUIFormPath(std::string_view name);
};

}  // namespace game::UtilityExt
