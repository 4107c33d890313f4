/*
 * Builds simple node trees in memory for a stone, a ground piece, a hole brush, a sell point and
 * an upgrade point. PlaceholderFor picks the builder from a prefab name, and each builder returns
 * a fresh tree without reading a file. The trees are ordered_json, so keys stay in the order
 * written here, and reordering them would change any text written from them.
 */
#include "placeholder_looks.h"

namespace levelgen {

using json = nlohmann::ordered_json;

namespace {

// Id 1 has no case of its own: it shares the default colour with every id outside 2..4.
const char* OreColor(int stoneId) {
  switch (stoneId) {
    case 2:
      return "#2EC46B";
    case 3:
      return "#E0115F";
    case 4:
      return "#1F5FD0";
    default:
      return "#FFC93C";
  }
}

json Lit(const char* color) { return {{"color", color}}; }

}  // namespace

json PlaceholderStone(int stoneId) {
  // The body is the same grey for every id; only the cap's colour and mStoneId differ. The sphere
  // is 0.9 across like the body and spans y -0.05 to 0.85.
  return {{"name", "Stone"},
          {"layer", "Stone"},
          {"components",
           {{{"type", "MeshRenderer"},
             {"mesh", {{"primitive", "rounded_box"}, {"size", {0.9, 0.8, 0.9}}, {"radius", 0.25}}},
             {"materials", {Lit("#8A8C90")}}},
            {{"type", "SphereCollider"}, {"radius", 0.45}, {"center", {0, 0.4, 0}}},
            {{"type", "Stone"}, {"mStoneId", stoneId}}}},
          {"children",
           {{{"name", "Cap"},
             {"position", {0, 0.72, 0}},
             {"components",
              {{{"type", "MeshRenderer"},
                {"mesh", {{"primitive", "rounded_box"}, {"size", {0.6, 0.2, 0.6}}, {"radius", 0.08}}},
                {"materials", {Lit(OreColor(stoneId))}}}}}}}}};
}

json PlaceholderGround() {
  // The box is one unit thick and centred at y -0.5, so its top face lies at y 0 under a 1 by 1
  // footprint that matches the plane. Both materials carry the same furrow colour, so change the
  // two together.
  return {
      {"name", "Ground"},
      {"components",
       {{{"type", "MeshRenderer"},
         {"castShadows", false},
         {"mesh", {{"primitive", "plane"}, {"width", 1}, {"depth", 1}}},
         {"materials",
          {{{"color", "#E8C98E"}, {"colors", {{"_FurrowColor", {0.45, 0.3, 0.18, 0.75}}}}},
           {{"blend", "Alpha"}, {"color", {1, 1, 1, 0.15}}, {"colors", {{"_FurrowColor", {0.45, 0.3, 0.18, 0.75}}}}}}}},
        {{"type", "BoxCollider"}, {"size", {1, 1, 1}}, {"center", {0, -0.5, 0}}},
        {{"type", "GroundTillingUpdater"}, {"scale", 0.4}}}}};
}

json PlaceholderHoleBrush() {
  return {{"name", "HoleBrush"},
          {"layer", "Brush"},
          {"components",
           {{{"type", "MeshRenderer"},
             {"castShadows", false},
             {"mesh", {{"primitive", "cylinder"}, {"radius", 0.5}, {"height", 0.02}}},
             {"materials", {{{"shader", "Unlit"}, {"color", "#FFFFFF"}}}}},
            {{"type", "HoleBrush"}}}}};
}

json PlaceholderSellPoint() {
  // The trigger's 3 by 3 footprint is the disc's diameter (2 * 1.5), and its centre at half its
  // height puts its bottom at y 0. The sellStonePoint text matches the child's name, so rename
  // both together.
  return {{"name", "SellPoint"},
          {"components",
           {{{"type", "MeshRenderer"},
             {"mesh", {{"primitive", "cylinder"}, {"radius", 1.5}, {"height", 0.1}}},
             {"materials", {Lit("#34C759")}}},
            {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 1.5, 3}}, {"center", {0, 0.75, 0}}},
            {{"type", "SellPoint"}, {"sellStonePoint", "StonePoint"}}}},
          {"children", {{{"name", "StonePoint"}, {"position", {0, 0.2, 0}}}}}};
}

json PlaceholderUpgradePoint() {
  // Sized by the same rule as the sell point: 2 * 1.3 gives the 2.6 edge of the trigger.
  return {{"name", "UpgradePoint"},
          {"components",
           {{{"type", "MeshRenderer"},
             {"mesh", {{"primitive", "cylinder"}, {"radius", 1.3}, {"height", 0.1}}},
             {"materials", {Lit("#3C8CFF")}}},
            {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2.6, 1.5, 2.6}}, {"center", {0, 0.75, 0}}},
            {{"type", "UpgradePoint"}}}}};
}

json PlaceholderFor(const std::string& name, int stoneId) {
  if (name == "Ground") return PlaceholderGround();
  if (name == "HoleBrush") return PlaceholderHoleBrush();
  if (name == "SellPoint") return PlaceholderSellPoint();
  if (name == "UpgradePoint") return PlaceholderUpgradePoint();
  // Only the prefix is tested and the id is not read from the name: "Stone_x" with stoneId 3 gives
  // a stone of id 3.
  if (name.rfind("Stone_", 0) == 0) return PlaceholderStone(stoneId);
  return nullptr;
}

}  // namespace levelgen
