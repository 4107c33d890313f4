// Renderer: the base of everything a camera draws from materials — meshes, sprites, particles.
// A renderer is drawn while it is enabled and its node is active, by every camera whose culling
// mask holds its node's layer.
//
// Materials: SharedMaterials() are the materials as given, possibly shared with other renderers.
// Materials() gives this renderer its own copies first (once), so that changing a colour on one
// vehicle's drum does not change every drum that uses the same material.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace eng {

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  std::size_t MaterialCount() const { return materials_.size(); }

  // This renderer's own copies of its materials.
  const std::vector<std::shared_ptr<Material>>& Materials();
  // The own copy of material `index` (null past the end).
  Material* GetMaterial(std::size_t index = 0);

  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }
  // Order among transparent draws: lower first, then farther first.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // For the render system.
  // A sphere around everything this renderer draws, in world space; false when it draws nothing.
  virtual bool WorldBounds(Sphere& out) const = 0;
  // A world-space box around everything this renderer draws; the sphere's box unless a renderer
  // knows better. False when it draws nothing.
  virtual bool WorldBox(Vec3& min, Vec3& max) const;
  virtual void Collect(DrawList& list, const DrawContext& context) = 0;

  // Overrides must call these: they enter and leave the render system's list.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Depth of a world point along the camera's view, for sorting.
  static float ViewDepth(const DrawContext& context, const Vec3& point) {
    return glm::dot(point - context.cameraPosition, context.cameraForward);
  }

 private:
  friend class RenderSystem;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  bool castShadows_ = true;
  int sortingOrder_ = 0;
  int renderSlot_ = -1;  // index in the render system's list while registered
};

}  // namespace eng
