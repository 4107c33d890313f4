/*
 * Turns prefab text into a shared, read-only JSON tree; Load reads the whole file and hands it to
 * Parse, so bad syntax and an unreadable file both end as a logged error and a null result.
 */
#include "engine/assets/prefab.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace eng {

std::shared_ptr<const Prefab> Prefab::Parse(std::string_view text, std::string sourceName) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    Log::Error("{}: not valid JSON: {}", sourceName, e.what());
    return nullptr;
  }
  if (!root.is_object()) {
    Log::Error("{}: expected a node object at the top", sourceName);
    return nullptr;
  }
  return std::make_shared<const Prefab>(std::move(root), std::move(sourceName));
}

std::shared_ptr<const Prefab> Prefab::Load(const std::string& path) {
  // Binary mode passes the bytes on unchanged, without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Can not open prefab file '{}'", path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), std::filesystem::path(path).filename().string());
}

}  // namespace eng
