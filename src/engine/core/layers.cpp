#include "engine/core/layers.h"

#include <array>

namespace eng {
namespace {

// The project's layer table (its settings name the layers once at start): names only, no GL or world
// state, the same for every world of the game.
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

bool Layers::Define(int index, std::string_view name) {
  if (index < 0 || index >= kCount || name.empty()) return false;
  int existing = NameToLayer(name);
  // Giving a layer its own name again passes; a name held by another index is refused, so
  // NameToLayer has one answer.
  if (existing >= 0 && existing != index) return false;
  Names()[index] = std::string(name);
  return true;
}

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    // Without the empty test, an empty name would match the first unnamed layer.
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int index) {
  if (index < 0 || index >= kCount) return {};
  return Names()[index];
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  // An unknown name adds no bit, as Bit(-1) is 0; {"Water", "UI"} gives 16 | 32 = 48.
  for (auto n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

void Layers::Reset() {
  auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (i != 0 && i != 1 && i != 2 && i != 4 && i != 5) names[i].clear();
  }
}

}  // namespace eng
