/*
 * Collects UI meshes into one vertex and index list and draws them in as few calls as the textures
 * allow. Callers go through Begin(), Add() and End(); geometry added outside that pair is ignored.
 * While the shared BatchRenderer is holding, End() leaves the geometry waiting, and a following
 * Begin() with the same matrix and depth setting appends to it instead of starting over.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/pixel_texture.h"
#include "engine/render/render_system.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_mesh.h"

namespace eng {
namespace {

// Clamping first keeps the value within a byte, and adding 0.5 rounds to nearest: 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

UiRenderer& UiRenderer::Of(World& world) {
  return world.EnsureSystem<UiRenderer>(
      [&world] { return std::unique_ptr<UiRenderer>(new UiRenderer(RenderSystem::Of(world).Batches())); });
}

UiRenderer* UiRenderer::Find(const World& world) { return world.FindSystem<UiRenderer>(); }

UiRenderer::UiRenderer(BatchRenderer& batches)
    : batches_(batches), defaultFaces_(Font::DefaultFaceFiles()), standInFolder_(Font::kSystemFontFolder) {}

// The batch renderer may still hold this object as the owner of waiting geometry, so it has to let
// go before the lists are destroyed.
UiRenderer::~UiRenderer() { batches_.Forget(this); }

const std::shared_ptr<Font>& UiRenderer::DefaultFont() {
  if (!defaultFont_) defaultFont_ = Font::FromFaceFiles(defaultFaces_, standInFolder_);
  return defaultFont_;
}

void UiRenderer::SetDefaultFaces(std::vector<Font::FaceFile> faces, std::string standInFolder) {
  defaultFaces_ = std::move(faces);
  standInFolder_ = std::move(standInFolder);
  // The new faces are loaded on the next DefaultFont() call; whoever shares the old font keeps it
  // alive.
  defaultFont_.reset();
}

void UiRenderer::Begin(const Mat4& viewProjection, bool depthTest) {
  if (batches_.HeldBy(this)) {
    if (viewProjection == viewProjection_ && depthTest == depthTest_) {
      begun_ = true;
      return;
    }
    // The waiting geometry lives in the lists cleared below, so it must be drawn first.
    batches_.DrawHeld();
  }
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  viewProjection_ = viewProjection;
  depthTest_ = depthTest;
  begun_ = true;
}

void UiRenderer::SetTexturesPerDraw(int count) {
  texturesPerDraw_ = static_cast<std::uint32_t>(std::clamp(count, 1, kRunTextures));
}

// Finds the texture's slot in the last run, takes a free one, or opens a new run. With two slots,
// textures A, B, A, C get slots 0, 1, 0 and then slot 0 of a second run.
std::uint32_t UiRenderer::SlotFor(Texture* texture) {
  if (!runs_.empty()) {
    BatchRun& run = runs_.back();
    for (std::uint32_t slot = 0; slot < texturesPerDraw_; ++slot) {
      Texture*& held = slot == 0 ? run.texture : run.more[slot - 1];
      // A slot past the first that no vertex uses yet is free; its texture, null, means white too.
      const bool used = slot < usedSlots_;
      if (used && held == texture) return slot;
      if (!used) {
        held = texture;
        ++usedSlots_;
        return slot;
      }
    }
  }
  BatchRun run;
  run.texture = texture;
  run.firstIndex = static_cast<std::uint32_t>(indices_.size());
  runs_.push_back(run);
  usedSlots_ = 1;
  return 0;
}

// Positions are transformed here on the CPU, so meshes with different model matrices can share a
// draw.
void UiRenderer::Add(const UiMesh& mesh, const Mat4& model, const Color& tint) {
  if (!begun_ || mesh.Empty()) return;
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (const UiMeshVertex& v : mesh.Vertices()) {
    const Vec4 p = model * Vec4(v.position, 0.0f, 1.0f);
    const Color c = v.color * tint;
    // Slot -1 marks a vertex that no batch has claimed yet; the loop below fills it in.
    vertices_.push_back({Vec3(p), v.uv, Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, -1.0f});
  }
  const auto& idx = mesh.Indices();
  for (const UiMeshBatch& b : mesh.Batches()) {
    const float slot = static_cast<float>(SlotFor(b.texture));  // a null texture draws plain white
    for (std::uint32_t i = 0; i < b.indexCount; ++i) {
      std::uint32_t at = base + idx[b.firstIndex + i];
      // A vertex that two batches of other slots share is copied for the second.
      if (vertices_[at].slot >= 0.0f && vertices_[at].slot != slot) {
        vertices_.push_back(vertices_[at]);
        at = static_cast<std::uint32_t>(vertices_.size() - 1);
      }
      vertices_[at].slot = slot;
      indices_.push_back(at);
    }
    runs_.back().indexCount += b.indexCount;
  }
}

void UiRenderer::End() {
  begun_ = false;
  if (batches_.Holding()) {
    batches_.Hold(this);
    return;
  }
  DrawHeld();
}

void UiRenderer::DrawHeld() {
  BatchDraw draw;
  draw.viewProjection = viewProjection_;
  draw.vertices = vertices_;
  draw.indices = indices_;
  draw.runs = runs_;
  draw.depthTest = depthTest_;
  lastDrawCalls_ = batches_.Draw(draw);
}

}  // namespace eng
