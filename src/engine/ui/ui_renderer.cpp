#include "engine/ui/ui_renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/pixel_texture.h"
#include "engine/render/render_system.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_mesh.h"

namespace eng {
namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

UiRenderer& UiRenderer::Of(World& world) {
  return world.EnsureSystem<UiRenderer>(
      [&world] { return std::unique_ptr<UiRenderer>(new UiRenderer(RenderSystem::Of(world).Batches())); });
}

UiRenderer* UiRenderer::Find(const World& world) { return world.FindSystem<UiRenderer>(); }

UiRenderer::UiRenderer(BatchRenderer& batches)
    : batches_(batches), defaultFaces_(Font::DefaultFaceFiles()), standInFolder_(Font::kSystemFontFolder) {}

UiRenderer::~UiRenderer() { batches_.Forget(this); }

const std::shared_ptr<Font>& UiRenderer::DefaultFont() {
  if (!defaultFont_) defaultFont_ = Font::FromFaceFiles(defaultFaces_, standInFolder_);
  return defaultFont_;
}

void UiRenderer::SetDefaultFaces(std::vector<Font::FaceFile> faces, std::string standInFolder) {
  defaultFaces_ = std::move(faces);
  standInFolder_ = std::move(standInFolder);
  defaultFont_.reset();
}

void UiRenderer::Begin(const Mat4& viewProjection, bool depthTest) {
  if (batches_.HeldBy(this)) {
    if (viewProjection == viewProjection_ && depthTest == depthTest_) {
      begun_ = true;
      return;
    }
    batches_.DrawHeld();
  }
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  viewProjection_ = viewProjection;
  depthTest_ = depthTest;
  begun_ = true;
}

void UiRenderer::Add(const UiMesh& mesh, const Mat4& model, const Color& tint) {
  if (!begun_ || mesh.Empty()) return;
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (const UiMeshVertex& v : mesh.Vertices()) {
    const Vec4 p = model * Vec4(v.position, 0.0f, 1.0f);
    const Color c = v.color * tint;
    vertices_.push_back({Vec3(p), v.uv, Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}});
  }
  const auto& idx = mesh.Indices();
  for (const UiMeshBatch& b : mesh.Batches()) {
    Texture* texture = b.texture;  // null draws plain white
    if (runs_.empty() || runs_.back().texture != texture) {
      BatchRun run;
      run.texture = texture;
      run.firstIndex = static_cast<std::uint32_t>(indices_.size());
      runs_.push_back(run);
    }
    for (std::uint32_t i = 0; i < b.indexCount; ++i) indices_.push_back(base + idx[b.firstIndex + i]);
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
