/*
 * Builds asset paths by plain concatenation of a fixed folder, the short name and an extension,
 * without checking that the asset exists.
 */
#include "game/data/utility_ext_path.h"

namespace game::UtilityExt {
namespace {

// Adds no separators, so the folder must end in a slash and the extension must bring its dot. A
// short name may hold subfolders: "Effect/MoneyText" as an entity becomes
// "Assets/MainGame/Prefabs/Entity/Effect/MoneyText.prefab".
std::string Join(std::string_view folder, std::string_view name, std::string_view extension) {
  std::string path;
  path.reserve(folder.size() + name.size() + extension.size());
  path.append(folder).append(name).append(extension);
  return path;
}

}  // namespace

std::string Path::GetDataTablePath(std::string_view name) { return Join("Assets/MainGame/DataTable/", name, ".txt"); }
std::string Path::GetConfigPath(std::string_view name) { return Join("Assets/MainGame/Config/", name, ".txt"); }
std::string Path::GetLanguagePath(std::string_view name) { return Join("Assets/MainGame/Language/", name, ".json"); }
std::string Path::GetSoundPath(std::string_view name) { return Join("Assets/MainGame/Audio/", name, ""); }
std::string Path::GetScenePath(std::string_view name) { return Join("Assets/MainGame/Scene/", name, ".scene"); }
std::string Path::GetEntityPath(std::string_view name) {
  return Join("Assets/MainGame/Prefabs/Entity/", name, ".prefab");
}
std::string Path::GetUIFormPath(std::string_view name) { return Join("Assets/MainGame/Prefabs/UI/", name, ".prefab"); }

}  // namespace game::UtilityExt
