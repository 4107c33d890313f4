// A box of `Size` (node-local units, before scale) around the collider's centre.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);

  ColliderShape Shape() const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace eng
