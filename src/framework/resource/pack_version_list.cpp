/*
 * Converts a version list to and from JSON text and looks packs up by name. Parse fills a local
 * list and hands it over only after the checks have passed, using Find on the packs read so far to
 * refuse a repeated name. Optional members are left out of the text while they hold their default,
 * and a missing one parses to that same default.
 */
#include "framework/resource/pack_version_list.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace fw {
namespace {

bool ReadInt32(const nlohmann::json& object, const char* key, int32_t& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    error = std::string("member '") + key + "' is missing or not an integer";
    return false;
  }
  // Read as 64 bits first, so that the range check sees the value before it is narrowed:
  // 2147483648 is refused instead of turning negative.
  const int64_t value = it->get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    error = std::string("member '") + key + "' does not fit 32 bits";
    return false;
  }
  out = static_cast<int32_t>(value);
  return true;
}

}  // namespace

// The pointer leads into `packs`, so it holds only until that vector changes or the list goes
// away; null when no pack has the name.
const PackVersionInfo* PackVersionList::Find(const std::string& name) const {
  for (const PackVersionInfo& pack : packs) {
    if (pack.name == name) return &pack;
  }
  return nullptr;
}

std::string PackVersionList::ToJson() const {
  nlohmann::json packArray = nlohmann::json::array();
  for (const PackVersionInfo& pack : packs) {
    // The JSON library turns a list of pairs that each start with a string into an object, not an
    // array.
    nlohmann::json entry = {{"Name", pack.name},
                            {"Length", pack.length},
                            {"HashCode", pack.hashCode},
                            {"ZipLength", pack.zipLength},
                            {"ZipHashCode", pack.zipHashCode}};
    if (!pack.sha256.empty()) entry["Sha256"] = pack.sha256;
    packArray.push_back(std::move(entry));
  }
  nlohmann::json root = {{"InternalResourceVersion", internalResourceVersion}, {"Packs", packArray}};
  // 0 means the time is unknown, so it is left out rather than written as a time.
  if (createdAt != 0) root["CreatedAt"] = createdAt;
  return root.dump(2) + "\n";
}

bool PackVersionList::Parse(const std::string& text, PackVersionList& out, std::string& error) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("version list is not JSON: ") + e.what();
    return false;
  }
  if (!root.is_object()) {
    error = "version list is not a JSON object";
    return false;
  }
  PackVersionList list;
  if (!ReadInt32(root, "InternalResourceVersion", list.internalResourceVersion, error)) return false;
  if (const auto created = root.find("CreatedAt"); created != root.end()) {
    if (!created->is_number_integer() || created->get<int64_t>() < 0) {
      error = "member 'CreatedAt' is not a time (whole seconds, not negative)";
      return false;
    }
    list.createdAt = created->get<int64_t>();
  }
  const auto packs = root.find("Packs");
  if (packs == root.end() || !packs->is_array()) {
    error = "member 'Packs' is missing or not an array";
    return false;
  }
  for (const nlohmann::json& entry : *packs) {
    PackVersionInfo pack;
    const auto name = entry.is_object() ? entry.find("Name") : entry.end();
    // The object test comes first, because the name can be looked at only when the entry is an
    // object that has one.
    if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
      error = "a pack entry has no name";
      return false;
    }
    pack.name = name->get<std::string>();
    if (!ReadInt32(entry, "Length", pack.length, error) || !ReadInt32(entry, "HashCode", pack.hashCode, error) ||
        !ReadInt32(entry, "ZipLength", pack.zipLength, error) ||
        !ReadInt32(entry, "ZipHashCode", pack.zipHashCode, error)) {
      // ReadInt32 names only the member, so the pack is added here.
      error = "pack '" + pack.name + "': " + error;
      return false;
    }
    if (const auto digest = entry.find("Sha256"); digest != entry.end()) {
      if (!digest->is_string()) {
        error = "pack '" + pack.name + "': member 'Sha256' is not a string";
        return false;
      }
      pack.sha256 = digest->get<std::string>();
    }
    // Must run before the pack is added, or it would find itself; the move below also empties the
    // name used in the message.
    if (list.Find(pack.name)) {
      error = "pack '" + pack.name + "' is listed twice";
      return false;
    }
    list.packs.push_back(std::move(pack));
  }
  out = std::move(list);
  return true;
}

}  // namespace fw
