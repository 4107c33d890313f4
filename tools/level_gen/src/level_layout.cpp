/*
 * Builds one level's JSON node tree from a plan and the loaded looks, placing things in an order
 * where each step limits the later ones. Brushes, rival starts and blades leave circles in
 * keepOut_, and the stone fields, placed last, must miss those circles and one another. Random
 * choices come from a single generator seeded by the plan, so adding, dropping or reordering a
 * draw changes what is placed after it. Fixed places come from SitesOf, which code outside the
 * builder can call for the same coordinates. Looks are copied in through PlaceLook with their path
 * from the level's root, so that path must match where the node is finally hung.
 */
#include "level_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "seeded_random.h"

namespace levelgen {

using json = nlohmann::ordered_json;

namespace {

constexpr float kPi = 3.14159265358979f;

// Three decimals keep the files short and stable.
double R(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
// Vectors made here are rounded to thousandths, so a computed float does not spill its long tail
// into the file.
json V3(float x, float y, float z) { return json::array({R(x), R(y), R(z)}); }

// The look files carry the shapes; the behaviour a level needs from them is added here when a look
// does not bring it itself.
void EnsureComponent(json& node, const json& component) {
  // Indexing a missing key creates it as null, which the next line turns into an empty array.
  // After this call the node has a components array even if the look had none.
  json& components = node["components"];
  if (!components.is_array()) components = json::array();
  for (const json& c : components) {
    // A component of the same type wins as it stands. Its fields are not merged with the given
    // ones, so a look that brings its own component keeps its own values.
    if (c.value("type", std::string()) == component["type"].get<std::string>()) return;
  }
  components.push_back(component);
}

// Looks at direct children only; a deeper node of that name does not count.
bool HasChild(const json& node, const std::string& name) {
  if (!node.contains("children")) return false;
  for (const json& child : node["children"]) {
    if (child.value("name", std::string()) == name) return true;
  }
  return false;
}

json NodeAt(const std::string& name, float x, float y, float z) {
  json n;
  n["name"] = name;
  n["position"] = V3(x, y, z);
  return n;
}

struct Circle {
  float x, z, r;
};

// An axis-aligned rectangle on the ground in level coordinates, with x0 <= x1 and z0 <= z1 assumed
// by the tests below.
struct Rect {
  float x0, z0, x1, z1;
  float Area() const { return (x1 - x0) * (z1 - z0); }
  // True when the rectangles come closer than `gap` on both axes at once. With a gap of 2.4, spans
  // 0..4 and 6..10 clash on x because 6 - 2.4 = 3.6 is below 4; if they are far apart on z they
  // still pass.
  bool Overlaps(const Rect& o, float gap) const {
    return x0 - gap < o.x1 && o.x0 - gap < x1 && z0 - gap < o.z1 && o.z0 - gap < z1;
  }
  // Measures from the circle's centre to the nearest point of the rectangle; an axis on which the
  // centre lies within the span adds 0. For a span of 2..5 and a centre at 0, dx is 2. A circle
  // that just meets the edge does not touch.
  bool Touches(const Circle& c) const {
    const float dx = std::max({x0 - c.x, 0.0f, c.x - x1});
    const float dz = std::max({z0 - c.z, 0.0f, c.z - z1});
    return dx * dx + dz * dz < c.r * c.r;
  }
};

// The size of a stone of a kind: big enough that its fragments fit inside, a little bigger for the
// harder (heavier-fragment) kinds.
float StoneBase(const StoneKind& kind) { return std::max(1.1f, 3.6f * kind.fragSize); }
constexpr float kStoneSpread = 0.25f;  // sizes vary up to this much above the base
constexpr float kStoneGap = 0.15f;     // between neighbours in a field's grid

// A placed grid of stones: cols run along x, rows along z, and pitch is the distance between cell
// centres. MakeField keeps rect equal to cols by rows times pitch, which FieldNode relies on to
// centre the stones.
struct Field {
  Rect rect;
  int stoneId = 1;
  int cols = 0, rows = 0;
  float pitch = 1.0f;
};

// Good for one Build only, because keepOut_, rivalStarts_ and fields_ fill up as it runs and are
// not cleared. It holds references to the plan and the looks, so both must outlive it.
class Builder {
 public:
  Builder(const LevelPlan& plan, const AssetLooks& looks)
      : plan_(plan), looks_(looks), sites_(SitesOf(plan)), half_(sites_.half), rng_(plan.seed) {}

  // Child order in the file differs from the order of the work: the spawns are computed early, for
  // their keep-out circles, but appended last. HoleBrushes, Spawns and SpinBlades must all have
  // run before StoneFields, or stones could land on lanes, rivals or blades.
  json Build() {
    json root;
    root["name"] = plan_.Name();
    root["components"] = OutOfPlayVolumes();
    json children = json::array();
    children.push_back(MapCamera());
    children.push_back(Ground());
    children.push_back(Walls());
    children.push_back(HoleBrushes());
    std::vector<json> spawns = Spawns();  // before the fields: the rivals' starts are kept clear
    json blades = SpinBlades();           // so are the blades
    children.push_back(StoneFields());
    // A level without blades gets no SpinBlades node at all, rather than an empty group.
    if (!blades["children"].empty()) children.push_back(std::move(blades));
    json sell = PlaceLook(looks_.Look("SellPoint"), "SellPoint", "SellPoint");
    sell["position"] = V3(sites_.sellX, 0, sites_.sellZ);
    // The drop point is named by its path from the level's root. A look without a SellStonePoint
    // child falls back to the sell point's own node, so the path still leads to a node that
    // exists.
    EnsureComponent(sell,
                    {{"type", "SellPoint"},
                     {"sellStonePoint", HasChild(sell, "SellStonePoint") ? "SellPoint/SellStonePoint" : "SellPoint"}});
    children.push_back(std::move(sell));
    json upgrade = PlaceLook(looks_.Look("UpgradePoint"), "UpgradePoint", "UpgradePoint");
    upgrade["position"] = V3(sites_.upgradeX, 0, sites_.upgradeZ);
    EnsureComponent(upgrade, {{"type", "UpgradePoint"}});
    children.push_back(std::move(upgrade));
    json spawnGroup = NodeAt("Spawns", 0, 0, 0);
    spawnGroup["children"] = spawns;
    children.push_back(std::move(spawnGroup));
    root["children"] = std::move(children);
    return root;
  }

 private:
  // A slab under the map and four walls of volume around it, beyond the low walls: whatever falls or
  // flies out of the map enters one of them.
  json OutOfPlayVolumes() const {
    // For a 30 m map half_ is 15, outer 20 and span 52. The wall volumes then fill 20..26 m from
    // the centre and reach 26 m sideways, which closes the corners. They stand from y -4 to 8 and
    // the slab from -9 to -3, so the two overlap and leave no slit between them.
    const float outer = half_ + 5.0f;
    const float span = 2.0f * outer + 12.0f;
    auto box = [](json center, json size) {
      return json{
          {"type", "BoxCollider"}, {"isTrigger", true}, {"center", std::move(center)}, {"size", std::move(size)}};
    };
    json volumes = json::array();
    volumes.push_back(box(V3(0, -6, 0), V3(span, 6, span)));
    volumes.push_back(box(V3(0, 2, outer + 3), V3(span, 12, 6)));
    volumes.push_back(box(V3(0, 2, -outer - 3), V3(span, 12, 6)));
    volumes.push_back(box(V3(outer + 3, 2, 0), V3(6, 12, span)));
    volumes.push_back(box(V3(-outer - 3, 2, 0), V3(6, 12, span)));
    return volumes;
  }

  // Half the edge of the square the height map covers, one metre past the outer faces of the low
  // walls. The camera's size and the materials' rectangle both come from here; if they differed,
  // the drawn brushes would appear shifted or scaled on the ground.
  float MapHalf() const { return half_ + 2.0f; }

  // The camera's target and the ground's materials share this description, so name and size can
  // not drift apart.
  json HeightMapTexture() const {
    return {{"renderTexture", kHeightMapTexture}, {"size", {kHeightMapPixels, kHeightMapPixels}}};
  }

  // Looks straight down on the whole map and draws only the brushes; the level clears it once at
  // each show and it accumulates from then on.
  json MapCamera() const {
    json map = NodeAt("Map", 0, 30, 0);
    map["rotation"] = V3(90, 0, 0);
    map["components"] = json::array({json{{"type", "Camera"},
                                          {"orthographic", true},
                                          {"orthographicSize", R(MapHalf())},
                                          {"near", 1},
                                          {"far", 60},
                                          {"clearFlags", "Nothing"},
                                          {"backgroundColor", "#000000"},
                                          {"cullingMask", {"Brush"}},
                                          {"depth", -20},
                                          {"targetTexture", HeightMapTexture()}}});
    return map;
  }

  // Every material of the piece reads the height map over the map's square.
  void BindHeightMap(json& node) const {
    // The rectangle is written as minimum x, minimum z, width and depth: -17, -17, 34, 34 for a 30
    // m map.
    const float h = MapHalf();
    for (json& component : node["components"]) {
      if (!component.contains("materials")) continue;
      for (json& material : component["materials"]) {
        material["textures"]["_HeightMap"] = HeightMapTexture();
        material["colors"]["_HeightMapRect"] = json::array({R(-h), R(-h), R(2 * h), R(2 * h)});
      }
    }
  }

  json Ground() const {
    // The extra 2 m is the one-metre thickness of the wall on either side. Pieces are at most 12 m
    // wide: a 30 m map gives 32 m, three pieces a side, each about 10.67 m.
    const float extent = 2.0f * half_ + 2.0f;  // under the walls too
    const int pieces = static_cast<int>(std::ceil(extent / 12.0f));
    const float edge = extent / static_cast<float>(pieces);
    json group = NodeAt("Ground", 0, 0, 0);
    group["children"] = json::array();
    for (int i = 0; i < pieces; ++i) {
      for (int j = 0; j < pieces; ++j) {
        const std::string name = "Ground_" + std::to_string(i) + "_" + std::to_string(j);
        json piece = PlaceLook(looks_.Look("Ground"), name, "Ground/" + name);
        piece["position"] = V3(-extent / 2 + edge * (static_cast<float>(i) + 0.5f), 0,
                               -extent / 2 + edge * (static_cast<float>(j) + 0.5f));
        // Spacing and scale are the same number, so neighbours meet without a seam when the look
        // is one metre square.
        piece["scale"] = V3(edge, 1, edge);
        EnsureComponent(piece, {{"type", "GroundTillingUpdater"}});
        BindHeightMap(piece);
        group["children"].push_back(std::move(piece));
      }
    }
    return group;
  }

  // Low rock walls on the map's edge; their colliders stand higher than they look, so that loose ore
  // rarely leaves the map.
  json Walls() const {
    json group = NodeAt("Walls", 0, 0, 0);
    group["children"] = json::array();
    auto wall = [](const std::string& name, float x, float z, float sx, float sz) {
      json w = NodeAt(name, x, 0, z);
      w["components"] =
          json::array({json{{"type", "BoxCollider"}, {"size", V3(sx, 2.0f, sz)}, {"center", V3(0, 1.0f, 0)}}});
      // A rounded box is drawn around its centre: the rock sits on the ground.
      json rock = NodeAt("Rock", 0, 0.4f, 0);
      rock["components"] =
          json::array({json{{"type", "MeshRenderer"},
                            {"mesh", {{"primitive", "rounded_box"}, {"size", V3(sx, 0.8f, sz)}, {"radius", 0.2}}},
                            {"materials", {{{"color", "#A0826A"}}}}}});
      w["children"] = json::array({std::move(rock)});
      return w;
    };
    // The walls are 1 m thick and centred half a metre outside half_, which puts their inner faces
    // exactly at +-half_. The north and south walls are 2 m longer and cover the corners; the east
    // and west ones fit between them.
    const float length = 2.0f * half_ + 2.0f;
    group["children"].push_back(wall("Wall_N", 0, half_ + 0.5f, length, 1));
    group["children"].push_back(wall("Wall_S", 0, -half_ - 0.5f, length, 1));
    group["children"].push_back(wall("Wall_E", half_ + 0.5f, 0, 1, 2 * half_));
    group["children"].push_back(wall("Wall_W", -half_ - 0.5f, 0, 1, 2 * half_));
    return group;
  }

  // Also reserves the ground under the brush, with 0.6 m to spare, so calling it has an effect on
  // the stone fields. The 7 m plaza keeps stones 4.1 m from its centre, a 3.2 m lane brush 2.2 m.
  json Brush(const std::string& name, float x, float z, float diameter) {
    keepOut_.push_back({x, z, diameter * 0.5f + 0.6f});
    json brush = PlaceLook(looks_.Look("HoleBrush"), name, "HoleBrushes/" + name);
    brush["position"] = V3(x, 0.02f, z);
    // Uniform: a brush's size is its scale on x, whichever way its picture faces.
    brush["scale"] = V3(diameter, diameter, diameter);
    EnsureComponent(brush, {{"type", "HoleBrush"}});
    return brush;
  }

  // A plaza around the start and, on the later levels, two lanes that cross at the centre.
  json HoleBrushes() {
    json group = NodeAt("HoleBrushes", 0, 0, 0);
    group["children"] = json::array();
    group["children"].push_back(Brush("Plaza", sites_.spawnX, sites_.spawnZ, 7.0f));
    if (plan_.crossLanes) {
      constexpr float kLane = 3.2f, kStep = 2.0f;
      int n = 0;
      // Steps of 2 m are shorter than the 3.2 m brushes, so neighbours in a lane overlap. The
      // counter also advances over skipped steps, which keeps names unique but leaves holes in the
      // numbering: with half_ 23 the start is at z -18, the steps at -21, -19, -17 and -15 are too
      // close to it, and the first brush is LaneNS_4.
      for (float t = -half_ + 2.0f; t <= half_ - 2.0f; t += kStep, ++n) {
        if (std::hypot(t - sites_.spawnZ, sites_.spawnX) > 4.0f) {
          group["children"].push_back(Brush("LaneNS_" + std::to_string(n), 0, t, kLane));
        }
        // The crossing lane leaves out the steps near the centre, where the north-south lane
        // already has its brushes.
        if (std::fabs(t) > kLane) group["children"].push_back(Brush("LaneEW_" + std::to_string(n), t, 0, kLane));
      }
    }
    return group;
  }

  json PlayerData(bool local, int playerLv, int weaponLv, const std::vector<std::pair<int, int>>& stones) const {
    json info = json::array();
    for (const auto& [id, weight] : stones) info.push_back({id, weight});
    return {{"type", "PlayerData"},
            {"isLocalPlayer", local},
            {"weaponLv", weaponLv},
            {"playerLv", playerLv},
            {"stoneRandomInfo", std::move(info)}};
  }

  // Returns one start for each rival, in the plan's order, which Spawns relies on when it pairs
  // them by index.
  std::vector<std::pair<float, float>> RivalStarts() {
    const int count = static_cast<int>(plan_.rivals.size());
    std::vector<std::pair<float, float>> starts;
    const float c = half_ - 5.0f;
    if (plan_.rivalsInCorners) {
      const std::pair<float, float> corners[] = {{c, c}, {-c, c}, {c, -c}, {-c, -c}};
      for (int i = 0; i < count; ++i) starts.push_back(corners[i % 4]);
      return starts;
    }
    // Spread over the far half of the map, away from the player's start at the near edge.
    for (int i = 0; i < count; ++i) {
      // Divides the half circle evenly and leaves both ends free: three rivals stand at 45, 90 and
      // 135 degrees. The sine is positive there, so z points to the far side; a single rival lands
      // near x 0 and 0.9 c.
      const float a = kPi * static_cast<float>(i + 1) / static_cast<float>(count + 1);
      starts.emplace_back(std::cos(a) * c + rng_.Range(-1.5f, 1.5f), std::sin(a) * c * 0.9f + rng_.Range(-1.5f, 1.0f));
    }
    return starts;
  }

  std::vector<json> Spawns() {
    std::vector<json> spawns;
    json player = NodeAt("Player", sites_.spawnX, 0.05f, sites_.spawnZ);
    player["components"] = json::array({PlayerData(true, plan_.playerLv, plan_.playerWeaponLv, {{1, 1}})});
    spawns.push_back(std::move(player));

    const int kinds = static_cast<int>(plan_.stoneKinds.size());
    std::vector<std::pair<int, int>> rivalOre;
    // Weights fall along the plan's list: kinds 1, 2, 3 get 3, 2, 1.
    for (int i = 0; i < kinds; ++i) rivalOre.emplace_back(plan_.stoneKinds[i], kinds - i);
    const std::vector<std::pair<float, float>> starts = RivalStarts();
    // SpinBlades measures its distance from these, so it must run after this method.
    rivalStarts_ = starts;
    const float lo = -half_ + 2.5f, hi = half_ - 2.5f;
    for (size_t i = 0; i < plan_.rivals.size(); ++i) {
      const RivalPlan& r = plan_.rivals[i];
      const auto [x, z] = starts[i];
      keepOut_.push_back({x, z, 3.0f});
      json rival = NodeAt("Rival" + std::to_string(i + 1), x, 0.05f, z);
      // The arguments are x before z because yaw 0 points along +z here. A rival at (0, 9) with
      // the player at (0, -10) gets 180 degrees and faces the player's start.
      const float yaw = std::atan2(sites_.spawnX - x, sites_.spawnZ - z) * 180.0f / kPi;
      rival["rotation"] = V3(0, yaw, 0);
      json data = PlayerData(false, r.playerLv, r.weaponLv, rivalOre);
      data["npcMoveSpeedScale"] = R(r.npcMoveSpeedScale);
      data["attackRange"] = R(r.attackRange);
      data["triggerDistance"] = R(r.triggerDistance);
      data["stopDistance"] = R(r.stopDistance);
      // These three are written only when they differ from false, 0 and 1, so a missing key stands
      // for those values.
      if (r.patrolAsleep) data["npcPatrolAsleep"] = true;
      if (r.fireDelay > 0.0f) data["npcFireDelay"] = R(r.fireDelay);
      if (r.fireIntervalScale != 1.0f) data["npcFireIntervalScale"] = R(r.fireIntervalScale);
      // A diamond loop around its start, kept inside the walls.
      const float p = r.patrolRadius;
      json path = json::array();
      for (const auto& [px, pz] :
           {std::pair{x + p, z}, std::pair{x, z + p}, std::pair{x - p, z}, std::pair{x, z - p}}) {
        // Clamping works on each coordinate alone, so near a wall the diamond is flattened instead
        // of moved. On a 30 m map, a start at z 10 with radius 3 has its far corner pulled from 13
        // to 12.5.
        path.push_back(V3(std::clamp(px, lo, hi), 0, std::clamp(pz, lo, hi)));
      }
      data["movePath"] = std::move(path);
      rival["components"] = json::array({std::move(data)});
      spawns.push_back(std::move(rival));
    }
    return spawns;
  }

  // The first blade stands where the lanes cross, the others at random spots in the open; each keeps
  // clear of the player's start, the sell and upgrade points, the rivals' starts and the other blades.
  json SpinBlades() {
    json group = NodeAt("SpinBlades", 0, 0, 0);
    group["children"] = json::array();
    std::vector<std::pair<float, float>> placed;
    // Keeps the whole reach inside the walls with 1.5 m to spare, so a blade's point is at least
    // 4.05 m from their inner faces.
    const float margin = kSpinBladeReach + 1.5f;
    auto clear = [&](float x, float z) {
      if (std::fabs(x) > half_ - margin || std::fabs(z) > half_ - margin) return false;
      if (std::hypot(x - sites_.spawnX, z - sites_.spawnZ) < kSpinBladeReach + kSpinBladeStartClearance) return false;
      for (const auto& [px, pz] :
           {std::pair{sites_.sellX, sites_.sellZ}, std::pair{sites_.upgradeX, sites_.upgradeZ}}) {
        if (std::hypot(x - px, z - pz) < kSpinBladeReach + 3.0f) return false;
      }
      for (const auto& [rx, rz] : rivalStarts_) {
        if (std::hypot(x - rx, z - rz) < kSpinBladeReach + 3.5f) return false;
      }
      for (const auto& [bx, bz] : placed) {
        // Two reaches plus 2.5 m, so 7.6 m between points leaves a 2.5 m passage between the
        // danger rings.
        if (std::hypot(x - bx, z - bz) < 2.0f * kSpinBladeReach + 2.5f) return false;
      }
      return true;
    };
    // The limit ends the search on a crowded map, so a level may hold fewer blades than planned.
    // The centre is tried on the first attempt only; if it is not clear, the random spots take
    // over. With no blades planned, nothing is drawn from rng_.
    for (int attempt = 0; attempt < 400 && static_cast<int>(placed.size()) < plan_.spinBlades; ++attempt) {
      const bool centre = attempt == 0 && plan_.crossLanes;
      const float x = centre ? 0.0f : rng_.Range(-half_, half_);
      const float z = centre ? 0.0f : rng_.Range(-half_, half_);
      if (!clear(x, z)) continue;
      placed.emplace_back(x, z);
      keepOut_.push_back({x, z, kSpinBladeReach + 1.0f});
      json point = NodeAt("SpinBlade" + std::to_string(placed.size()), x, 0, z);
      point["rotation"] = V3(0, rng_.Range(0.0f, 90.0f), 0);
      point["components"] = json::array({json{{"type", "SpinBladePoint"}}});
      group["children"].push_back(std::move(point));
    }
    return group;
  }

  // Throws std::out_of_range when the plan names a stone the table does not have.
  const StoneKind& Kind(int id) const { return looks_.StoneKinds().at(id); }

  // Harder kinds lie farther from the start.
  int KindAt(float x, float z) const {
    // Distance from the start as a share of 1.05 map edges. With three kinds on a 50 m map the
    // start is at z -20, so the centre gives 20 / 52.5 = 0.38, times 3.3 is 1.26, and the second
    // kind is chosen. The far corner gives 3.24, which the clamp brings back to the last kind. The
    // plan's list must not be empty and must run from soft to hard.
    const float d = std::hypot(x - sites_.spawnX, z - sites_.spawnZ) / (2.0f * half_ * 1.05f);
    const int n = static_cast<int>(plan_.stoneKinds.size());
    return plan_.stoneKinds[std::clamp(static_cast<int>(d * static_cast<float>(n) * 1.1f), 0, n - 1)];
  }

  // Tests against what has been placed so far, so earlier fields take precedence over later ones.
  bool Fits(const Rect& r) const {
    const float edge = half_ - 1.8f;
    if (r.x0 < -edge || r.x1 > edge || r.z0 < -edge || r.z1 > edge) return false;
    for (const Circle& c : keepOut_) {
      if (r.Touches(c)) return false;
    }
    for (const Field& f : fields_) {
      if (r.Overlaps(f.rect, 2.4f)) return false;  // room to drive between fields
    }
    return true;
  }

  Field MakeField(float cx, float cz, int cols, int rows, int stoneId) const {
    Field f;
    f.stoneId = stoneId;
    f.cols = cols;
    f.rows = rows;
    // Room for the largest stone plus the gap, before jitter. With fragSize 0.3 the base is 1.1
    // (3.6 x 0.3 = 1.08 is below the floor), the pitch 1.5, and a field of 5 by 3 cells measures
    // 7.5 by 4.5 m.
    f.pitch = StoneBase(Kind(stoneId)) + kStoneSpread + kStoneGap;
    const float w = f.pitch * static_cast<float>(cols), d = f.pitch * static_cast<float>(rows);
    f.rect = {cx - w / 2, cz - d / 2, cx + w / 2, cz + d / 2};
    return f;
  }

  json StoneFields() {
    const int softest = plan_.stoneKinds.front();
    // The first field lies straight ahead of the start, so the first seconds of play are grinding.
    const float firstZ = sites_.spawnZ + 4.5f;
    for (float dx : {0.0f, 3.5f, -3.5f, 6.0f, -6.0f}) {
      // Built once at z 0 just to learn its depth, which depends on the stone's pitch; the second
      // call then sets its near edge on firstZ. That edge is 4.5 m from the start, just outside
      // the plaza's 4.1 m circle.
      Field f = MakeField(dx, 0, 5, 3, softest);
      const float depth = f.rect.z1 - f.rect.z0;
      f = MakeField(dx, firstZ + depth / 2, 5, 3, softest);
      // On levels with lanes the middle is taken by the north-south brushes. A 7.5 m wide field
      // then fails at 0 and +-3.5, and fits at 6, where it begins at x 2.25, beyond the lane's 2.2
      // m. If no offset fits, the first random field takes its place in the list.
      if (Fits(f.rect)) {
        fields_.push_back(f);
        break;
      }
    }
    const float target = plan_.fieldCoverage * (2 * half_) * (2 * half_);
    float covered = 0.0f;
    for (const Field& f : fields_) covered += f.rect.Area();
    // Stops once the target area is reached, which the last field may overshoot, or after 600
    // tries, which may leave the map below it. A rejected try has still used its draws.
    for (int attempt = 0; attempt < 600 && covered < target; ++attempt) {
      const int cols = rng_.RangeInt(3, plan_.maxFieldCells);
      const int rows = rng_.RangeInt(2, plan_.maxFieldCells);
      const float cx = rng_.Range(-half_, half_), cz = rng_.Range(-half_, half_);
      const Field f = MakeField(cx, cz, cols, rows, KindAt(cx, cz));
      if (!Fits(f.rect)) continue;
      fields_.push_back(f);
      covered += f.rect.Area();
    }

    json group = NodeAt("StoneFields", 0, 0, 0);
    group["children"] = json::array();
    for (size_t i = 0; i < fields_.size(); ++i) group["children"].push_back(FieldNode(fields_[i], static_cast<int>(i)));
    return group;
  }

  json FieldNode(const Field& f, int index) {
    const StoneKind& kind = Kind(f.stoneId);
    const std::string name = "Field" + std::to_string(index + 1);
    const float cx = (f.rect.x0 + f.rect.x1) / 2, cz = (f.rect.z0 + f.rect.z1) / 2;
    // The node sits at the field's centre, so the stones below are placed relative to that and not
    // to the level.
    json node = NodeAt(name, cx, 0, cz);
    node["components"] =
        json::array({json{{"type", "StonesCreator"},
                          {"size", {f.cols, f.rows}},
                          {"scaleYRange", {1, 1}},
                          {"emptyStoneRatio", R(plan_.emptyStoneRatio)},
                          {"offsetInterval", R(kStoneGap)},
                          {"stoneId", f.stoneId},
                          {"drawCubeSize", V3(static_cast<float>(f.cols), 1, static_cast<float>(f.rows))}}});
    node["children"] = json::array();
    const json& look = looks_.Look(kind.stonePfb);
    // Goes by index, so whichever field was placed first is the whole one.
    const bool first = index == 0;
    for (int r = 0; r < f.rows; ++r) {
      for (int c = 0; c < f.cols; ++c) {
        // Drawn before the test for an empty cell, so a cell left empty uses up as many draws as a
        // filled one.
        const float jitterX = rng_.Range(-0.08f, 0.08f), jitterZ = rng_.Range(-0.08f, 0.08f);
        const float size = StoneBase(kind) + rng_.Range(0.0f, kStoneSpread);
        const float yaw = rng_.Range(0.0f, 360.0f);
        // The first field is whole: the player's first drive always meets stone.
        if (!first && rng_.Chance(plan_.emptyStoneRatio)) continue;
        const std::string stoneName = "Stone_" + std::to_string(r) + "_" + std::to_string(c);
        json stone = PlaceLook(look, stoneName, "StoneFields/" + name + "/" + stoneName);
        // Cell centres, shifted so that the grid is centred on the node: five columns at pitch 1.5
        // run from -3 to 3.
        stone["position"] = V3(f.pitch * (static_cast<float>(c) + 0.5f) - (f.rect.x1 - f.rect.x0) / 2 + jitterX, 0,
                               f.pitch * (static_cast<float>(r) + 0.5f) - (f.rect.z1 - f.rect.z0) / 2 + jitterZ);
        stone["rotation"] = V3(0, yaw, 0);
        stone["scale"] = V3(size, size, size);
        EnsureComponent(stone, {{"type", "Stone"}});
        // Set even when the look brought its own Stone component, so the stone's id agrees with
        // its field's.
        for (json& component : stone["components"]) {
          if (component.value("type", std::string()) == "Stone") component["mStoneId"] = f.stoneId;
        }
        node["children"].push_back(std::move(stone));
      }
    }
    return node;
  }

  const LevelPlan& plan_;
  const AssetLooks& looks_;
  // Declared before half_ because members are initialised in declaration order and half_ is read
  // from it.
  LevelSites sites_;
  float half_;
  SeededRandom rng_;
  // Ground closed to stone fields; Fits is its only reader.
  std::vector<Circle> keepOut_;
  std::vector<std::pair<float, float>> rivalStarts_;
  std::vector<Field> fields_;
};

}  // namespace

// The places depend on the map size alone. For a 30 m map the start is (0, -10), the sell point
// (3.5, -11) and the upgrade point (-3.5, -8.5). Neither point has a keep-out circle of its own:
// both lie within the plaza's 4.1 m, so moving them farther out could put them among stones.
LevelSites SitesOf(const LevelPlan& plan) {
  LevelSites s;
  s.half = plan.mapSize / 2.0f;
  s.spawnX = 0.0f;
  s.spawnZ = -s.half + 5.0f;
  s.sellX = 3.5f;
  s.sellZ = s.spawnZ - 1.0f;
  s.upgradeX = -3.5f;
  s.upgradeZ = s.spawnZ + 1.5f;
  return s;
}

// The looks must be loaded beforehand, since the stone kinds are looked up while building.
json BuildLevel(const LevelPlan& plan, const AssetLooks& looks) { return Builder(plan, looks).Build(); }

}  // namespace levelgen
