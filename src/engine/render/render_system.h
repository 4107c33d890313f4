// RenderSystem: the renderer of one World, in its Render slot. Made on first use by a camera, renderer or light of
// that world; it adds a Phase::Render hook that draws every enabled camera, lowest Depth() first,
// into its target (the window's default framebuffer, sized by world.GetScreen(), or its
// RenderTexture), and it lives as long as the world.
//
// Per camera: the visible renderers on its layers are gathered; draws of the same mesh and material
// become one instanced draw, and the small ones of one material (a vehicle's or a stone's primitives)
// are merged into one draw (MergedGeometry); the directional light's shadow map is drawn when the camera shows lit
// surfaces; then opaque draws, transparent draws back to front, and the custom drawables.
//
// It owns what the world draws with and would otherwise share with other worlds: the programs, the
// batch renderer, the shared primitive meshes, solid textures and default materials. Their GL objects
// are this world's; each remakes them when the context it draws in is replaced.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/world_system.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/custom_drawable.h"
#include "engine/render/draw_list.h"
#include "engine/render/merged_geometry.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_assets.h"
#include "engine/render/shader_library.h"
#include "engine/render/shadow_view.h"

namespace eng {

class Camera;
class Light;
class Renderer;
class RenderTexture;
class Texture;
class World;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;        // every draw of the frame, shadow and depth passes included
  int shadowDrawCalls = 0;  // of those, the shadow map's
  int depthDrawCalls = 0;   // and the camera depth textures'
  std::int64_t triangles = 0;
  std::int64_t shadowTriangles = 0;
  std::int64_t instances = 0;  // objects drawn, merged ones included
};

class RenderSystem : public WorldSystem {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::Render;
  static RenderSystem& Of(World& world);
  static RenderSystem* Find(const World& world);
  ~RenderSystem() override;

  // Draws the frame; the render hook calls it. Does nothing without a current GL context.
  void Render();
  // Counts of the last Render().
  const RenderStats& Stats() const { return stats_; }

  ShaderLibrary& Shaders() { return shaders_; }
  BatchRenderer& Batches() { return batches_; }
  PrimitiveMeshes& Meshes() { return meshes_; }
  RenderAssets& Assets() { return assets_; }

  // Ambient light from above and from below; lit surfaces blend them by which way they face.
  const Color& AmbientSky() const { return ambientSky_; }
  void SetAmbientSky(const Color& c) { ambientSky_ = c; }
  const Color& AmbientGround() const { return ambientGround_; }
  void SetAmbientGround(const Color& c) { ambientGround_ = c; }

  Light* MainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
  // Enabled cameras, in the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  std::size_t RendererCount() const { return renderers_.size(); }

  // Registration, by the components themselves.
  void AddRenderer(Renderer* r);
  void RemoveRenderer(Renderer* r);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  void AddLight(Light* l);
  void RemoveLight(Light* l);

 private:
  explicit RenderSystem(World& world);

  enum class PassMode { Color, Depth };
  struct PassUniforms {
    std::uint64_t stamp = 0;
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Vec3 lightColor{0.0f};
    Mat4 shadowMatrix{1.0f};
    float shadowStrength = 0.0f;
    Vec2 shadowTexel{0.0f};
    Vec4 depthParams{0.3f, 1000.0f, 0.0f, 0.0f};
    Vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::uint32_t cameraDepth = 0;  // the camera's depth texture of this frame, when drawn
  };

  void RenderCamera(Camera& camera);
  bool BindCameraTarget(Camera& camera);
  void Gather(const Camera& camera, const Mat4& viewProjection, const DrawContext& context);
  void DrawShadowMap(Camera& camera, const Frustum& view, const DrawContext& context, PassUniforms& uniforms);
  void DrawDepthTexture(Camera& camera, PassUniforms& uniforms);
  void DrawCustomDrawables(Camera& camera, const RenderContext& context);
  void DrawSorted(const DrawList& list, const std::vector<std::uint32_t>& order, const PassUniforms& uniforms,
                  PassMode mode);
  void DrawBatch(const DrawItem& item, std::uint32_t firstInstance, std::uint32_t count, const PassUniforms& uniforms,
                 PassMode mode);
  void DrawMerged(const DrawItem& head, std::uint32_t firstIndex, std::uint32_t indexCount, std::uint32_t instances,
                  const PassUniforms& uniforms, PassMode mode);
  // The program, uniforms, textures and state of a draw with `material`; false when its program does not build.
  bool PrepareMaterial(const Material& material, bool mirrored, const PassUniforms& uniforms, PassMode mode);
  void DrawInstances(std::uint32_t indexCount, std::uint32_t firstIndex, std::uint32_t firstInstance,
                     std::uint32_t count);
  std::uint32_t TextureOrWhite(Texture* t);
  // False (logged once) when GL did not take the instances: the pass draws nothing.
  bool UploadInstances(const DrawList& list, const std::vector<std::uint32_t>& order);
  std::uint64_t NextStamp() { return ++stampCounter_; }

  World& world_;
  ShaderLibrary shaders_;
  BatchRenderer batches_;
  PrimitiveMeshes meshes_;
  RenderAssets assets_;
  RenderStats stats_;
  RenderStats frame_;
  Color ambientSky_{0.42f, 0.46f, 0.54f, 1.0f};
  Color ambientGround_{0.34f, 0.31f, 0.28f, 1.0f};

  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<std::pair<Camera*, std::size_t>> cameraOrder_;
  std::vector<Light*> lights_;

  DrawList list_;
  DrawList shadowList_;
  std::vector<std::uint32_t> opaque_;
  std::vector<std::uint32_t> transparent_;
  std::vector<std::uint32_t> shadowOrder_;
  std::vector<InstanceData> upload_;
  std::vector<std::uint32_t> uploadFirst_;
  std::vector<std::pair<CustomDrawable*, std::size_t>> custom_;
  // One pass's draws: an instanced run of items (instanceCount > 0) or a range of merged_ drawn with
  // the material of `item`.
  struct DrawStep {
    std::uint32_t item = 0;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    std::uint32_t mergedFirstIndex = 0;
    std::uint32_t mergedIndexCount = 0;
    std::uint32_t mergedInstances = 0;
  };
  std::vector<DrawStep> steps_;
  MergedGeometry merged_;
  std::uint32_t identityInstance_ = 0;

  // The box around the lit renderers the camera being drawn shows: what its shadows can fall on.
  Vec3 receiversMin_{0.0f};
  Vec3 receiversMax_{0.0f};
  std::uint32_t instanceBuffer_ = 0;
  std::uint32_t instanceGeneration_ = 0;
  bool instanceFailureLogged_ = false;
  std::shared_ptr<RenderTexture> shadowMap_;
  std::uint64_t stampCounter_ = 0;
};

}  // namespace eng
