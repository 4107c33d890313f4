#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/render/render_system.h"

namespace eng {

namespace {

// Materials past the submeshes draw the last submesh again. An opaque pass there paints over every
// pixel of an earlier opaque one on the same surface (same depth, and the depth test lets equal
// through), so the earlier one would only cost a screenful of shading.
template <typename MaterialAt>
bool HiddenByLaterPass(int pass, int passes, int submeshes, const MaterialAt& material) {
  if (pass < submeshes - 1) return false;
  const Material* m = material(pass);
  if (m->IsTransparent()) return false;
  for (int later = pass + 1; later < passes; ++later) {
    const Material* over = material(later);
    if (!over->IsTransparent() && (over->DoubleSided() || !m->DoubleSided())) return true;
  }
  return false;
}

}  // namespace

const std::shared_ptr<Material>& MeshRenderer::DefaultMaterial() const {
  return RenderSystem::Of(GetWorld()).Assets().DefaultMaterial();
}

bool MeshRenderer::WorldBounds(Sphere& out) const {
  if (!mesh_ || mesh_->SubmeshCount() == 0) return false;
  const Bounds& b = mesh_->GetBounds();
  out = WorldSphere(GetNode().LocalToWorldMatrix(), b.Center(), b.Extents());
  return true;
}

bool MeshRenderer::WorldBox(Vec3& min, Vec3& max) const {
  if (!mesh_ || mesh_->SubmeshCount() == 0) return false;
  const Bounds& b = mesh_->GetBounds();
  const Mat4& m = GetNode().LocalToWorldMatrix();
  const Vec3 centre = Vec3(m * Vec4(b.Center(), 1.0f));
  const Vec3 e = b.Extents();
  const Vec3 half = glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
  min = centre - half;
  max = centre + half;
  return true;
}

void MeshRenderer::Collect(DrawList& list, const DrawContext& context) {
  const int submeshes = mesh_ ? mesh_->SubmeshCount() : 0;
  if (submeshes == 0) return;
  const Mat4& model = GetNode().LocalToWorldMatrix();
  const float depth = ViewDepth(context, Vec3(model[3]));
  const auto& materials = SharedMaterials();
  // A shadow needs each surface once; overlay passes add nothing to it.
  const int passes = context.shadowCasters ? submeshes : std::max(submeshes, static_cast<int>(materials.size()));
  Mesh* mesh = mesh_.get();
  if (const auto& coarse = mesh_->ShadowMesh();
      context.shadowCasters && coarse && coarse->SubmeshCount() == submeshes) {
    mesh = coarse.get();
  }
  auto material = [&](int i) {
    const Material* m = i < static_cast<int>(materials.size()) ? materials[static_cast<size_t>(i)].get() : nullptr;
    return m ? m : DefaultMaterial().get();
  };
  for (int i = 0; i < passes; ++i) {
    const Material* m = material(i);
    if (context.shadowCasters && m->IsTransparent()) continue;
    if (!context.shadowCasters && HiddenByLaterPass(i, passes, submeshes, material)) continue;
    list.Add(mesh, std::min(i, submeshes - 1), m, model, m->Params().color, depth, SortingOrder());
  }
}

}  // namespace eng
