// level_gen: writes the game's level prefabs from a seed and a difficulty.
//
//   level_gen [--assets DIR] [--out DIR] [--count N] [--level N]... [--seed S] [--check]
//
// Each level N (levels 1..count when no --level is given) is written to <out>/LevelNN.prefab, by
// default into the assets' entity folder where the game reads it. Writing the whole set also writes
// LevelTable.txt's rows 1..count (keeping its comment lines) and removes level files past the count. A level's difficulty is fixed by its
// number (level_plan.cpp); its seed, which places the stones and the rivals, defaults to one per level
// so that running the tool again writes the same files. The looks of stones, ground pieces, hole
// brushes and the sell and upgrade points are copied from their prefabs in the same folder; a look
// that does not exist yet is a simple stand-in, and the tool says which. --check writes nothing and
// fails when a file differs from what the tool would write. A plan that names a vehicle level the
// upgrade table does not have is refused; each level's line names its strongest rival.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asset_looks.h"
#include "level_layout.h"
#include "level_plan.h"
#include "prefab_text.h"
#include "vehicle_levels.h"

namespace {

const char* const kHelp =
    "Usage: level_gen [options]\n"
    "Writes the level prefabs LevelNN.prefab from each level's difficulty and a seed.\n"
    "  --assets DIR   the game's assets folder (default: assets)\n"
    "  --out DIR      where the prefabs go (default: <assets>/Prefabs/Entity)\n"
    "  --count N      how many levels the game has (default 30): levels 1..N and their table rows\n"
    "  --level N      write level N only (1..999); may be repeated; the table is left alone\n"
    "  --seed S       the seed of the stones and rivals (with one --level only; default: the level's own)\n"
    "  --check        write nothing; exit 1 when a file differs from what would be written\n"
    "  --help         print this help\n";

bool ParseNumber(const std::string& text, long& out) {
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0';
}

int CountComponents(const nlohmann::ordered_json& node, const std::string& type) {
  int count = 0;
  if (node.contains("components")) {
    for (const auto& c : node["components"]) count += c.value("type", std::string()) == type ? 1 : 0;
  }
  if (node.contains("children")) {
    for (const auto& child : node["children"]) count += CountComponents(child, type);
  }
  return count;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The table's comment lines as they are, then one generated row per level.
std::string LevelTableText(const std::string& current, int count) {
  std::string text;
  std::istringstream lines(current);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] == '#') text += line + "\n";
  }
  if (text.empty()) {
    text =
        "#\tLevelTable: one row per level, ids 1..N without gaps; the levels repeat after the last one.\n"
        "#\tId\tRemark\tMapTexName\tEnvPfbName\tLimitTime\tReduceAreaDuration\n"
        "#\tint\tstring\tstring\tstring\tfloat\tfloat\n";
  }
  for (int n = 1; n <= count; ++n) text += levelgen::LevelTableRow(levelgen::PlanFor(n));
  return text;
}

// LevelNN.prefab files in `dir` whose number is past `count`.
std::vector<std::filesystem::path> LevelFilesPast(const std::filesystem::path& dir, int count) {
  std::vector<std::filesystem::path> past;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    long number = 0;
    if (name.size() > 12 && name.rfind("Level", 0) == 0 && name.ends_with(".prefab") &&
        ParseNumber(name.substr(5, name.size() - 12), number) && number > count) {
      past.push_back(entry.path());
    }
  }
  return past;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = "assets", out;
  std::vector<int> levels;
  long seed = 0;
  int count = levelgen::kShippedLevels;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    long number = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--assets" && hasValue) {
      assets = argv[++i];
    } else if (a == "--out" && hasValue) {
      out = argv[++i];
    } else if (a == "--level" && hasValue && ParseNumber(argv[i + 1], number) && number >= 1 &&
               number <= levelgen::kMaxLevels) {
      levels.push_back(static_cast<int>(number));
      ++i;
    } else if (a == "--count" && hasValue && ParseNumber(argv[i + 1], number) && number >= 1 &&
               number <= levelgen::kMaxLevels) {
      count = static_cast<int>(number);
      ++i;
    } else if (a == "--seed" && hasValue && ParseNumber(argv[i + 1], number) && number > 0 && number <= 0xFFFFFFFFL) {
      seed = number;
      ++i;
    } else if (a == "--check") {
      check = true;
    } else {
      std::fprintf(stderr, "level_gen: bad option '%s'\n%s", a.c_str(), kHelp);
      return 2;
    }
  }
  if (seed != 0 && levels.size() != 1) {
    std::fprintf(stderr, "level_gen: --seed goes with exactly one --level\n");
    return 2;
  }
  const bool wholeSet = levels.empty();
  if (wholeSet) {
    for (int n = 1; n <= count; ++n) levels.push_back(n);
  }
  if (out.empty()) out = assets / "Prefabs" / "Entity";

  levelgen::AssetLooks looks(assets);
  std::string error;
  if (!looks.Load(error)) {
    std::fprintf(stderr, "level_gen: %s\n", error.c_str());
    return 1;
  }
  std::map<int, levelgen::VehicleLevel> vehicleLevels;
  if (!levelgen::LoadVehicleLevels(assets, vehicleLevels, error)) {
    std::fprintf(stderr, "level_gen: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& name : looks.Placeholders()) {
    std::fprintf(stderr, "level_gen: no %s.prefab yet; a stand-in look is used\n", name.c_str());
  }
  std::error_code ec;
  if (!check) std::filesystem::create_directories(out, ec);
  int differing = 0;
  for (int n : levels) {
    const levelgen::LevelPlan plan = levelgen::PlanFor(n, static_cast<std::uint32_t>(seed));
    const levelgen::VehicleLevel* strongest = nullptr;
    std::vector<int> levelsUsed = {plan.playerLv};
    for (const levelgen::RivalPlan& r : plan.rivals) levelsUsed.push_back(r.playerLv);
    for (int lv : levelsUsed) {
      const auto row = vehicleLevels.find(lv);
      if (row == vehicleLevels.end()) {
        std::fprintf(stderr, "level_gen: %s names vehicle level %d, which UpgradeTable does not have\n",
                     plan.Name().c_str(), lv);
        return 1;
      }
    }
    for (const levelgen::RivalPlan& r : plan.rivals) {
      const levelgen::VehicleLevel& v = vehicleLevels.at(r.playerLv);
      if (!strongest || v.Firepower() > strongest->Firepower()) strongest = &v;
    }
    const nlohmann::ordered_json level = levelgen::BuildLevel(plan, looks);
    const int blades = CountComponents(level, "SpinBladePoint");
    if (blades < plan.spinBlades) {
      std::fprintf(stderr, "level_gen: %s has room for %d of its %d spin blades\n", plan.Name().c_str(), blades,
                   plan.spinBlades);
    }
    const std::string text = levelgen::PrefabText(level);
    const std::filesystem::path path = out / (plan.Name() + ".prefab");
    if (check) {
      if (ReadText(path) != text) {
        std::printf("%s differs from what level_gen writes\n", path.string().c_str());
        ++differing;
      }
      continue;
    }
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
      std::fprintf(stderr, "level_gen: can not write %s\n", path.string().c_str());
      return 1;
    }
    std::printf("%s: %.0f x %.0f m, seed %u, %zu rivals (strongest: vehicle level %d with %s), %d spin blades\n",
                path.string().c_str(), plan.mapSize, plan.mapSize, plan.seed, plan.rivals.size(),
                strongest ? strongest->id : 0, strongest ? strongest->weaponPfb.c_str() : "none", blades);
  }
  if (wholeSet) {
    const std::filesystem::path tablePath = assets / "DataTable" / "LevelTable.txt";
    const std::string table = LevelTableText(ReadText(tablePath), count);
    if (check) {
      if (ReadText(tablePath) != table) {
        std::printf("%s differs from what level_gen writes\n", tablePath.string().c_str());
        ++differing;
      }
      for (const std::filesystem::path& extra : LevelFilesPast(out, count)) {
        std::printf("%s is past the level count %d\n", extra.string().c_str(), count);
        ++differing;
      }
    } else {
      std::ofstream file(tablePath, std::ios::binary);
      file << table;
      if (!file) {
        std::fprintf(stderr, "level_gen: can not write %s\n", tablePath.string().c_str());
        return 1;
      }
      for (const std::filesystem::path& extra : LevelFilesPast(out, count)) std::filesystem::remove(extra, ec);
      std::printf("%s: %d levels\n", tablePath.string().c_str(), count);
    }
  }
  return differing == 0 ? 0 : 1;
}
