// MeshRenderer: draws a mesh at its node with one material per submesh. Extra materials beyond the
// submeshes draw the last submesh again (a second pass over the same surface: a tiled overlay on a
// ground piece); a missing material draws with the default one, white and lit.
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // What a missing material draws with: its world's default material.
  const std::shared_ptr<Material>& DefaultMaterial() const;

  bool WorldBounds(Sphere& out) const override;
  bool WorldBox(Vec3& min, Vec3& max) const override;
  void Collect(DrawList& list, const DrawContext& context) override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
