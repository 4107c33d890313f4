// Draws UI meshes with one shader: the meshes of a canvas (or a world text) are placed in world
// space on the CPU, gathered into one vertex buffer and drawn in runs that share a texture, so a
// canvas costs one draw call per texture change, not one per widget.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

class UiMesh;
class UiTexture;

class UiRenderer {
 public:
  static UiRenderer& Instance();

  // depthTest: test against the scene's depth (without writing it), so nearer 3-D objects cover the UI.
  void Begin(const Mat4& viewProjection, bool depthTest);
  // A mesh placed by `model`, its colours multiplied by `tint`.
  void Add(const UiMesh& mesh, const Mat4& model, const Color& tint);
  // Draws what was added; the GL state is as it was before Begin afterwards.
  void End();

  int LastDrawCalls() const { return lastDrawCalls_; }

 private:
  struct Vertex {
    float position[3];
    float uv[2];
    std::uint8_t color[4];
    float alphaTexture;
  };
  struct Run {
    UiTexture* texture;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
  };
  bool EnsureGl();

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Run> runs_;
  Mat4 viewProjection_{1.0f};
  bool depthTest_ = false;
  bool begun_ = false;
  int lastDrawCalls_ = 0;

  unsigned generation_ = 0;
  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int viewProjectionLocation_ = -1;
  int textureLocation_ = -1;
  size_t vboBytes_ = 0;
  size_t iboBytes_ = 0;
};

}  // namespace eng
