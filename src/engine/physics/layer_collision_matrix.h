// Which layers collide with which: a symmetric 32 x 32 table, every pair colliding until told otherwise.
// It filters both solid contacts and trigger overlaps; queries ignore it and take a layer mask instead.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/layers.h"

namespace eng {

class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix();

  bool Collides(int a, int b) const;
  // Indices outside 0..31 are logged and ignored.
  void SetCollides(int a, int b, bool collides);
  // Every layer that collides with `layer` (0 for an index outside 0..31).
  LayerMask CollisionMask(int layer) const;

  // Project data, JSON text naming the pairs of layers that do NOT collide:
  //   {"ignore": [["Player", "Brush"], ["Frag", "UI"]]}
  // Every pair not listed collides. Names go through eng::Layers, so the layers must be defined first;
  // a pair with an unknown name is logged and skipped. Malformed text is logged and leaves the matrix
  // as it was (returns false).
  bool LoadJson(std::string_view text);

 private:
  std::array<LayerMask, Layers::kCount> masks_;
};

}  // namespace eng
