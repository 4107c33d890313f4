// The UI renderer of one World, in its UiRender slot (UiRenderer::Of(world)). It gathers UI meshes for
// the render system: the meshes of a canvas (or a world text) are placed in world space on the CPU,
// gathered into one vertex and index list and handed to the world's batch renderer in runs that share
// up to kRunTextures textures, so a canvas costs one draw call, not one per widget or texture. While
// a camera draws its drawables the batch stays open, so the canvases and world texts that follow
// with the same projection and depth test add to it and share its draw.
//
// It also holds what the UI draws with and would otherwise share across worlds: the built-in sprites
// and the default font, whose textures are this world's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/render/batch_renderer.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/font.h"

namespace eng {

class UiMesh;
class World;

class UiRenderer : public WorldSystem, private BatchRenderer::Holder {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::UiRender;
  // Made on first use, with the world's render system.
  static UiRenderer& Of(World& world);
  static UiRenderer* Find(const World& world);
  ~UiRenderer() override;

  // depthTest: test against the scene's depth (without writing it), so nearer 3-D objects cover the UI.
  void Begin(const Mat4& viewProjection, bool depthTest);
  // A mesh placed by `model`, its colours multiplied by `tint`.
  void Add(const UiMesh& mesh, const Mat4& model, const Color& tint);
  // Draws what was added into the bound target, or leaves it open while the batch renderer holds.
  void End();

  // Of the last batch drawn.
  int LastDrawCalls() const { return lastDrawCalls_; }
  // How many textures one draw may sample, 1 .. kRunTextures (the default); 1 draws each texture on
  // its own, the plain path a batched draw must look the same as.
  void SetTexturesPerDraw(int count);
  int TexturesPerDraw() const { return static_cast<int>(texturesPerDraw_); }

  BuiltinSprites& Sprites() { return sprites_; }
  // DejaVu Sans Bold with WenQuanYi Micro Hei behind it (Font::DefaultFaceFiles()), a system font
  // standing in for one that cannot be read, read on first use: what a text without a font of its
  // own draws with. Not Ok() when no face at all could be read.
  const std::shared_ptr<Font>& DefaultFont();
  // Other faces and stand-in folder for the default font (a test of a damaged or missing font); the
  // font is read again on next use.
  void SetDefaultFaces(std::vector<Font::FaceFile> faces, std::string standInFolder);
  const std::vector<Font::FaceFile>& DefaultFaces() const { return defaultFaces_; }
  const std::string& StandInFolder() const { return standInFolder_; }

 private:
  explicit UiRenderer(BatchRenderer& batches);
  void DrawHeld() override;
  // The index of the run the vertices of `texture` go into: the last run when it has it or room for it.
  std::uint32_t SlotFor(Texture* texture);

  BatchRenderer& batches_;
  BuiltinSprites sprites_;
  std::vector<Font::FaceFile> defaultFaces_;
  std::string standInFolder_;
  std::shared_ptr<Font> defaultFont_;
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<BatchRun> runs_;
  std::uint32_t usedSlots_ = 0;  // of the last run
  std::uint32_t texturesPerDraw_ = kRunTextures;
  Mat4 viewProjection_{1.0f};
  bool depthTest_ = false;
  bool begun_ = false;
  int lastDrawCalls_ = 0;
};

}  // namespace eng
