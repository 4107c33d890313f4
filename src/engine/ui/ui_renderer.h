// Gathers UI meshes for the renderer: the meshes of a canvas (or a world text) are placed in world
// space on the CPU, gathered into one vertex and index list and handed to the render module's batch
// renderer in runs that share a texture, so a canvas costs one draw call per texture change, not
// one per widget.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/batch_renderer.h"

namespace eng {

class UiMesh;

class UiRenderer {
 public:
  static UiRenderer& Instance();

  // depthTest: test against the scene's depth (without writing it), so nearer 3-D objects cover the UI.
  void Begin(const Mat4& viewProjection, bool depthTest);
  // A mesh placed by `model`, its colours multiplied by `tint`.
  void Add(const UiMesh& mesh, const Mat4& model, const Color& tint);
  // Draws what was added into the bound target.
  void End();

  int LastDrawCalls() const { return lastDrawCalls_; }

 private:
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<BatchRun> runs_;
  Mat4 viewProjection_{1.0f};
  bool depthTest_ = false;
  bool begun_ = false;
  int lastDrawCalls_ = 0;
};

}  // namespace eng
