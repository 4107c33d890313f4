/*
 * Holds a renderer's materials, clones them when private copies are first asked for, and enters or
 * leaves the world's render system as the renderer is enabled or disabled. materials_ and owned_
 * run in parallel: owned_[i] tells whether entry i is already this renderer's own clone.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"

namespace eng {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // New materials count as shared, so the next Materials() clones them afresh.
  owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
    return;
  }
  materials_.front() = std::move(material);
  owned_.front() = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (owned_[i] || !materials_[i]) continue;
    materials_[i] = materials_[i]->Clone();
    owned_[i] = true;
  }
  return materials_;
}

Material* Renderer::GetMaterial(std::size_t index) {
  if (index >= materials_.size() || !materials_[index]) return nullptr;
  if (!owned_[index]) {
    materials_[index] = materials_[index]->Clone();
    owned_[index] = true;
  }
  return materials_[index].get();
}

// The box encloses the bounding sphere: centre (1, 2, 3) with radius 2 gives (-1, 0, 1) to (3, 4,
// 5).
bool Renderer::WorldBox(Vec3& min, Vec3& max) const {
  Sphere s;
  if (!WorldBounds(s)) return false;
  min = s.center - Vec3(s.radius);
  max = s.center + Vec3(s.radius);
  return true;
}

void Renderer::OnEnable() { RenderSystem::Of(GetWorld()).AddRenderer(this); }

void Renderer::OnDisable() {
  if (RenderSystem* system = RenderSystem::Find(GetWorld())) system->RemoveRenderer(this);
}

}  // namespace eng
