/*
 * Keeps one bit mask per layer, where bit b of row a says that a and b collide. SetCollides writes
 * both rows, so the table stays symmetric and a lookup may read either one. LoadJson fills a
 * separate matrix through SetCollides and copies it over this one at the end, so a failed load
 * changes nothing.
 */
#include "engine/physics/layer_collision_matrix.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {
bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }
}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() { masks_.fill(Layers::kEverything); }

bool LayerCollisionMatrix::Collides(int a, int b) const {
  // The range checks come first because they guard both the array index and the bit shift.
  return InRange(a) && InRange(b) && (masks_[a] & Layers::Bit(b)) != 0;
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collides) {
  if (!InRange(a) || !InRange(b)) {
    Log::Warning("Layer collision pair ({}, {}) is outside 0..31", a, b);
    return;
  }
  // Both directions change together: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5. With a
  // equal to b, both lines touch the same bit.
  if (collides) {
    masks_[a] |= Layers::Bit(b);
    masks_[b] |= Layers::Bit(a);
  } else {
    masks_[a] &= ~Layers::Bit(b);
    masks_[b] &= ~Layers::Bit(a);
  }
}

LayerMask LayerCollisionMatrix::CollisionMask(int layer) const { return InRange(layer) ? masks_[layer] : 0u; }

bool LayerCollisionMatrix::LoadJson(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    Log::Error("Layer collision matrix is not valid JSON: {}", e.what());
    return false;
  }
  // The order matters: looking up a key in an array or a number would throw, and outside the try
  // block.
  if (!doc.is_object() || !doc.contains("ignore") || !doc["ignore"].is_array()) {
    Log::Error("Layer collision matrix needs an \"ignore\" array of layer name pairs");
    return false;
  }
  // Starts with every pair colliding, so a successful load replaces earlier settings instead of
  // adding to them; an empty "ignore" array turns all collisions back on.
  LayerCollisionMatrix loaded;
  const nlohmann::json& ignore = doc["ignore"];
  for (size_t index = 0; index < ignore.size(); ++index) {
    const nlohmann::json& pair = ignore[index];
    // A malformed entry fails the whole load, while an unknown layer name further down costs just
    // its own pair.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      // Named by position, not printed: printing an entry recurses as deep as the text nests.
      Log::Error("Layer collision matrix entry {} is not a pair of layer names", index);
      return false;
    }
    const std::string a = pair[0].get<std::string>();
    const std::string b = pair[1].get<std::string>();
    const int la = Layers::NameToLayer(a);
    const int lb = Layers::NameToLayer(b);
    if (la < 0 || lb < 0) {
      Log::Warning("Layer collision matrix names an unknown layer in (\"{}\", \"{}\"); pair skipped", a, b);
      continue;
    }
    loaded.SetCollides(la, lb, false);
  }
  *this = loaded;
  return true;
}

}  // namespace eng
