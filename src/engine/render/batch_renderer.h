// Triangles that code builds on the CPU every frame, drawn with one unlit shader that multiplies the
// vertex colours by a texture, alpha-blended and without writing depth: the UI's canvases and world
// texts, and the debugger window. A batch is one vertex and index upload and one draw call per run;
// a run names up to kRunTextures textures, each vertex picks one by its slot (a coverage-only texture
// draws as white with its coverage as alpha), and optionally a clip rectangle. Sprites, glyphs and
// plain white thus share a draw. Each render system has one (RenderSystem::Batches()): its program and
// buffers belong to the contexts that world draws in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

class PixelTexture;
class Shader;
class Texture;

inline constexpr int kRunTextures = 4;

struct BatchVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color32 color{255, 255, 255, 255};
  float slot = 0.0f;  // which of its run's textures the vertex samples, 0 .. kRunTextures - 1
};

struct BatchRun {
  Texture* texture = nullptr;                     // slot 0; null: plain white
  std::array<Texture*, kRunTextures - 1> more{};  // slots 1 ..; null: plain white
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  bool clipped = false;
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // target pixels from the lower left
};

struct BatchDraw {
  Mat4 viewProjection{1.0f};
  std::span<const BatchVertex> vertices;
  std::span<const std::uint32_t> indices;
  std::span<const BatchRun> runs;
  bool depthTest = false;  // against the target's depth, so nearer 3-D objects cover the batch
};

class BatchRenderer {
 public:
  // A maker of batches that keeps its batch open for the next drawable with the same settings to add
  // to (the UI renderer: consecutive canvases and world texts in one draw). What it holds is drawn
  // before any other batch and when the camera's drawables are done.
  class Holder {
   public:
    virtual void DrawHeld() = 0;

   protected:
    ~Holder() = default;
  };

  BatchRenderer();
  ~BatchRenderer();  // deletes its buffers when their context is still the one seen last
  BatchRenderer(const BatchRenderer&) = delete;
  BatchRenderer& operator=(const BatchRenderer&) = delete;

  // Into the target that is bound (a camera's, while it draws its custom drawables). Answers the
  // draw calls made: 0 without a GL context, when the shader does not build or when GL did not take
  // the vertices (both logged once).
  int Draw(const BatchDraw& batch);
  // Into the window, over all of its `width` x `height` pixels (an overlay drawn after the cameras).
  int DrawToWindow(const BatchDraw& batch, int width, int height);

  // The render system opens holding around a camera's custom drawables and closes it after them
  // (closing draws what is held). Outside that, batches are drawn at once.
  void OpenHolding() { holding_ = true; }
  void CloseHolding();
  bool Holding() const { return holding_; }
  // `holder` now holds an open batch; an earlier one's is drawn first.
  void Hold(Holder* holder);
  bool HeldBy(const Holder* holder) const { return held_ == holder; }
  // Draws what is held now (nothing when nothing is).
  void DrawHeld();
  // A holder going away: what it held is forgotten.
  void Forget(const Holder* holder);

  // Every draw call made so far.
  std::int64_t DrawCalls() const { return drawCalls_; }

 private:
  bool EnsureBuffers();
  void ReleaseBuffers();

  std::unique_ptr<Shader> shader_;
  std::unique_ptr<PixelTexture> white_;  // what a run without a texture samples
  std::uint32_t generation_ = 0;
  std::uint32_t vao_ = 0;
  std::uint32_t vbo_ = 0;
  std::uint32_t ibo_ = 0;
  std::size_t vboBytes_ = 0;  // the buffers grow to the largest batch seen
  std::size_t iboBytes_ = 0;
  bool uploadFailureLogged_ = false;
  bool holding_ = false;
  Holder* held_ = nullptr;
  std::int64_t drawCalls_ = 0;
};

}  // namespace eng
