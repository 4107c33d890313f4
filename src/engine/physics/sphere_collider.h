// A sphere around the collider's centre; the largest axis of the node's scale scales its radius.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape Shape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
