// Named layers 0..31 and layer masks. The built-in names are fixed; a project names the rest
// from its data (Define), so code refers to layers by name only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

using LayerMask = std::uint32_t;

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static constexpr LayerMask kEverything = 0xFFFFFFFFu;

  // Names layer `index`; false (and nothing changes) for an index outside 0..31 or a name in use elsewhere.
  static bool Define(int index, std::string_view name);
  static int NameToLayer(std::string_view name);  // -1 when no layer has this name
  static std::string LayerToName(int index);      // empty for an unnamed layer
  static LayerMask Mask(std::initializer_list<std::string_view> names);
  static LayerMask Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  static bool Contains(LayerMask mask, int layer) { return (mask & Bit(layer)) != 0; }
  // Back to the built-in names only.
  static void Reset();
};

}  // namespace eng
