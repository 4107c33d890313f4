// What renderers hand to the render system for one pass: draws of a mesh's submesh with a material,
// each with one or more instances (model matrix and colour). The lists keep their storage from
// frame to frame, so a steady scene allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"

namespace eng {

class Material;
class Mesh;

struct InstanceData {
  Mat4 model{1.0f};
  Vec4 color{1.0f};
};

struct DrawItem {
  Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  std::uint32_t firstInstance = 0;  // into DrawList::Instances()
  std::uint32_t instanceCount = 0;
  float depth = 0.0f;  // along the camera's forward, for sorting transparent draws
  int sortingOrder = 0;
  bool mirrored = false;  // the model matrix turns the mesh inside out
};

// What a renderer may need to know about the pass it draws into.
struct DrawContext {
  Vec3 cameraPosition{0.0f};
  Vec3 cameraForward{0.0f, 0.0f, 1.0f};
  Quat cameraRotation = IdentityQuat();
  bool shadowCasters = false;  // a shadow pass: depth only, casters only
};

class DrawList {
 public:
  void Clear() {
    items_.clear();
    instances_.clear();
  }
  // One instance of `mesh` submesh `submesh`.
  void Add(Mesh* mesh, int submesh, const Material* material, const Mat4& model, const Vec4& color, float depth,
           int sortingOrder);
  // `count` instances drawn (and sorted) together; the caller fills the returned slots at once,
  // before the next Add.
  InstanceData* AddGroup(Mesh* mesh, int submesh, const Material* material, std::uint32_t count, float depth,
                         int sortingOrder);

  std::vector<DrawItem>& Items() { return items_; }
  const std::vector<DrawItem>& Items() const { return items_; }
  const std::vector<InstanceData>& Instances() const { return instances_; }

 private:
  std::vector<DrawItem> items_;
  std::vector<InstanceData> instances_;
};

}  // namespace eng
