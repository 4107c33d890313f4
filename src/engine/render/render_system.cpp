/*
 * Draws a world once per Render phase, camera by camera in depth order. For a camera, Gather
 * collects the visible draw items and sorts their indices; the shadow map and the depth texture
 * are drawn into their own targets first, then the camera's target gets opaque items, transparent
 * items and custom drawables. DrawSorted uploads the instances, turns the sorted order into steps
 * and sends them through DrawBatch or DrawMerged, which both end in DrawInstances. Scratch data
 * such as upload_, steps_ and merged_ is reused from pass to pass, so one DrawSorted must finish
 * before the next begins.
 */
#include "engine/render/render_system.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_library.h"

namespace eng {

namespace {

constexpr GLsizei kInstanceStride = sizeof(InstanceData);

bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.submesh == b.submesh && a.mirrored == b.mirrored && a.material->BatchesWith(*b.material);
}

// Mirrored and unmirrored items stay apart because the front-face winding is set once per draw.
bool SameMesh(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.submesh == b.submesh && a.mirrored == b.mirrored;
}

// Whether draws with these materials can be one draw in this pass: a depth pass only tells sides apart.
bool SameMaterial(const DrawItem& a, const DrawItem& b, bool depthPass) {
  return depthPass ? a.material->DoubleSided() == b.material->DoubleSided() : a.material->BatchesWith(*b.material);
}

// Narrows [from, to] along the ray from `origin` in direction `dir` to the part inside the box;
// false when none of it is.
bool ClipToBox(const Vec3& origin, const Vec3& dir, const Vec3& min, const Vec3& max, float& from, float& to) {
  // Treats the box as three slabs and keeps the overlap of the ray's stretches inside them. A ray
  // from x 0 along +x with range 0 to 10 and a box from 2 to 5 is left with 2 to 5.
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to the slab has no crossing to divide for: it is inside for its whole length
    // or not at all.
    if (std::abs(dir[a]) < 1e-8f) {
      if (origin[a] < min[a] || origin[a] > max[a]) return false;
      continue;
    }
    float t0 = (min[a] - origin[a]) / dir[a];
    float t1 = (max[a] - origin[a]) / dir[a];
    if (t0 > t1) std::swap(t0, t1);
    from = std::max(from, t0);
    to = std::min(to, t1);
    if (from > to) return false;
  }
  return true;
}

}  // namespace

RenderSystem& RenderSystem::Of(World& world) {
  return world.EnsureSystem<RenderSystem>([&world] {
    std::unique_ptr<RenderSystem> made(new RenderSystem(world));
    // The world keeps its systems until its hooks are gone, so the hook may hold the bare pointer.
    world.AddHook(Phase::Render, [self = made.get()] { self->Render(); });
    return made;
  });
}

RenderSystem* RenderSystem::Find(const World& world) { return world.FindSystem<RenderSystem>(); }

RenderSystem::RenderSystem(World& world) : world_(world) {}

RenderSystem::~RenderSystem() {
  // Renderers still registered get slot -1, which makes a later RemoveRenderer return at once and
  // lets AddRenderer take them again.
  for (Renderer* r : renderers_) r->renderSlot_ = -1;
  if (instanceBuffer_ && instanceGeneration_ == GlState::Generation()) {
    GlState::ForgetBuffer(instanceBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
  }
}

// renderSlot_ is the renderer's index in renderers_, or -1 when it is not listed, so a second add
// does nothing and removal needs no search.
void RenderSystem::AddRenderer(Renderer* r) {
  if (r->renderSlot_ >= 0) return;
  r->renderSlot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(r);
}

void RenderSystem::RemoveRenderer(Renderer* r) {
  const int slot = r->renderSlot_;
  if (slot < 0 || slot >= static_cast<int>(renderers_.size()) || renderers_[static_cast<size_t>(slot)] != r) return;
  // Swap with the last: pooled fragments come and go by the thousand.
  Renderer* last = renderers_.back();
  renderers_[static_cast<size_t>(slot)] = last;
  last->renderSlot_ = slot;
  renderers_.pop_back();
  // Set last: when r is itself the last renderer, the update of last->renderSlot_ above has just
  // written its old slot back.
  r->renderSlot_ = -1;
}

void RenderSystem::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::RemoveCamera(Camera* c) { std::erase(cameras_, c); }

void RenderSystem::AddLight(Light* l) {
  if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}

void RenderSystem::RemoveLight(Light* l) { std::erase(lights_, l); }

void RenderSystem::Render() {
  // Counts go into frame_ and reach stats_ at the end, so readers of stats_ see a finished frame;
  // without a context they see an empty one.
  frame_ = RenderStats{};
  if (!GlState::SyncContext()) {
    stats_ = frame_;
    return;
  }
  // A context made current by someone else (a test, a host) may hold any state.
  GlState::Invalidate();
  GlState::ResetUncachedState();

  cameraOrder_.clear();
  // std::sort is not stable, so the index is kept to draw cameras of equal depth in the order they
  // were added.
  for (std::size_t i = 0; i < cameras_.size(); ++i) cameraOrder_.emplace_back(cameras_[i], i);
  std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](const auto& a, const auto& b) {
    if (a.first->Depth() != b.first->Depth()) return a.first->Depth() < b.first->Depth();
    return a.second < b.second;
  });
  for (const auto& entry : cameraOrder_) RenderCamera(*entry.first);

  GlState::BindFramebuffer(0);
  GlState::BindVertexArray(0);
  GlState::UseProgram(0);
  GlState::Viewport(0, 0, world_.GetScreen().Width(), world_.GetScreen().Height());
  stats_ = frame_;
}

// Returns false when the target texture cannot be bound; callers then skip drawing.
// DrawCustomDrawables calls it again before each drawable, since the previous one may have changed
// the target or viewport.
bool RenderSystem::BindCameraTarget(Camera& camera) {
  const PixelRect r = camera.GetPixelRect();
  if (const auto& target = camera.TargetTexture()) {
    if (!target->BindAsTarget()) return false;
  } else {
    GlState::BindFramebuffer(0);
  }
  GlState::Viewport(r.x, r.y, r.width, r.height);
  return true;
}

void RenderSystem::Gather(const Camera& camera, const Mat4& viewProjection, const DrawContext& context) {
  list_.Clear();
  opaque_.clear();
  transparent_.clear();
  const Frustum frustum(viewProjection);
  const LayerMask mask = camera.CullingMask();
  // An inside-out box: the first lit renderer replaces both corners, and if there is none min
  // stays above max, which RenderCamera reads as nothing lit in view.
  receiversMin_ = Vec3(std::numeric_limits<float>::max());
  receiversMax_ = Vec3(std::numeric_limits<float>::lowest());
  for (Renderer* r : renderers_) {
    if (!Layers::Contains(mask, r->GetNode().Layer())) continue;
    Sphere bounds;
    if (!r->WorldBounds(bounds) || !frustum.Intersects(bounds)) continue;
    // Remembers where this renderer's items start, so the Lit test below looks at its own and not
    // at earlier ones.
    const std::size_t before = list_.Items().size();
    r->Collect(list_, context);
    const auto& added = list_.Items();
    const bool lit = std::any_of(added.begin() + static_cast<std::ptrdiff_t>(before), added.end(),
                                 [](const DrawItem& item) { return item.material->Shader() == ShaderKind::Lit; });
    Vec3 lo, hi;
    if (lit && r->WorldBox(lo, hi)) {
      receiversMin_ = glm::min(receiversMin_, lo);
      receiversMax_ = glm::max(receiversMax_, hi);
    }
  }
  auto& items = list_.Items();
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    (items[i].material->IsTransparent() ? transparent_ : opaque_).push_back(i);
  }
  // Groups what can share a draw: DrawSorted joins runs of neighbouring items, so shader, material
  // key, mesh, submesh and side must end up adjacent. The index as last key gives equal items a
  // fixed order.
  std::sort(opaque_.begin(), opaque_.end(), [&items](std::uint32_t ia, std::uint32_t ib) {
    const DrawItem& a = items[ia];
    const DrawItem& b = items[ib];
    if (a.material->Shader() != b.material->Shader()) return a.material->Shader() < b.material->Shader();
    const std::uint64_t ka = a.material->BatchKey(), kb = b.material->BatchKey();
    if (ka != kb) return ka < kb;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return ia < ib;
  });
  // Blending depends on order: lower sortingOrder first, then larger depth first, so depths 3, 9
  // and 5 are drawn as 9, 5, 3.
  std::sort(transparent_.begin(), transparent_.end(), [&items](std::uint32_t ia, std::uint32_t ib) {
    const DrawItem& a = items[ia];
    const DrawItem& b = items[ib];
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return ia < ib;
  });
}

void RenderSystem::RenderCamera(Camera& camera) {
  const PixelRect rect = camera.GetPixelRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  ++frame_.cameras;

  const Node& node = camera.GetNode();
  const Mat4 view = camera.WorldToCameraMatrix();
  const Mat4 projection = camera.ProjectionMatrix();
  const Mat4 viewProjection = projection * view;

  DrawContext context;
  context.cameraPosition = node.Position();
  context.cameraRotation = node.Rotation();
  context.cameraForward = glm::normalize(node.Forward());
  Gather(camera, viewProjection, context);

  PassUniforms uniforms;
  uniforms.viewProjection = viewProjection;
  uniforms.cameraPosition = context.cameraPosition;
  uniforms.depthParams = Vec4(camera.NearClipPlane(), std::max(camera.FarClipPlane(), camera.NearClipPlane() + 1e-3f),
                              camera.Orthographic() ? 1.0f : 0.0f, 0.0f);
  uniforms.viewportRect = Vec4(rect.x, rect.y, rect.width, rect.height);
  if (Light* light = MainLight()) {
    uniforms.lightDirection = light->Direction();
    const Color c = light->GetColor() * light->Intensity();
    uniforms.lightColor = Vec3(c.r, c.g, c.b);
  }

  const bool lit = receiversMin_.x <= receiversMax_.x;
  bool softParticles = false;
  for (const DrawItem& item : list_.Items()) softParticles = softParticles || item.material->Params().invFade > 0.0f;
  // Both passes bind other targets and write their results into `uniforms`, so they come before
  // the camera's target is bound and its colour pass starts. The shadow pass also needs the
  // receiver box that Gather has just filled.
  if (lit) DrawShadowMap(camera, Frustum(viewProjection), context, uniforms);
  if (softParticles && camera.DepthTextureEnabled()) DrawDepthTexture(camera, uniforms);

  if (!BindCameraTarget(camera)) return;
  // glClear obeys the write masks, and earlier passes may have left them off: a depth pass turns
  // colour writes off and transparent items turn depth writes off.
  GlState::ColorWrite(true);
  GlState::DepthWrite(true);
  const bool fullTarget = camera.TargetSize() == Vec2i(rect.width, rect.height) && rect.x == 0 && rect.y == 0;
  // glClear ignores the viewport; a camera drawing part of the target clears only its part.
  GlState::Scissor(!fullTarget, rect.x, rect.y, rect.width, rect.height);
  const Color& bg = camera.BackgroundColor();
  switch (camera.ClearFlags()) {
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClearDepthf(1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClearDepthf(1.0f);
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  GlState::Scissor(false);
  GlState::DepthTest(true);

  // The opaque and transparent draws share one stamp because their pass uniforms are the same; a
  // shader used by both is sent them once.
  uniforms.stamp = NextStamp();
  DrawSorted(list_, opaque_, uniforms, PassMode::Color);
  DrawSorted(list_, transparent_, uniforms, PassMode::Color);

  RenderContext rc;
  rc.camera = &camera;
  rc.view = view;
  rc.projection = projection;
  rc.viewProjection = viewProjection;
  rc.cameraPosition = context.cameraPosition;
  rc.cameraForward = context.cameraForward;
  rc.targetSize = camera.TargetSize();
  rc.cullingMask = camera.CullingMask();
  DrawCustomDrawables(camera, rc);
}

// Draws the casters that matter for this view into the shared shadow map. The shadow fields of
// `uniforms` are written at the very end, so an early return leaves them as the caller passed
// them.
void RenderSystem::DrawShadowMap(Camera& camera, const Frustum& view, const DrawContext& context,
                                 PassUniforms& uniforms) {
  Light* light = MainLight();
  if (!light || !light->Shadows() || light->ShadowStrength() <= 0.0f || light->Intensity() <= 0.0f) return;
  const int resolution = light->ShadowResolution();
  const ShadowView shadow = FitShadowView(camera, light->Direction(), light->ShadowDistance(), resolution);

  shadowList_.Clear();
  shadowOrder_.clear();
  DrawContext casterContext = context;
  casterContext.shadowCasters = true;
  const Frustum frustum(shadow.viewProjection);
  const LayerMask mask = camera.CullingMask();
  // The map covers far more than the camera shows. A caster only matters when its shadow can fall on a
  // lit surface in view: its bounds, moved along the light up to the map's far end, must pass through
  // the box of this view's lit renderers, and there through the camera's frustum. Two texels more take
  // in the filter's reach at the edges of the picture.
  const float margin = 2.0f * shadow.texelWorld;
  for (Renderer* r : renderers_) {
    if (!r->CastShadows() || !Layers::Contains(mask, r->GetNode().Layer())) continue;
    Sphere bounds;
    if (!r->WorldBounds(bounds) || !frustum.Intersects(bounds)) continue;
    bounds.radius += margin;
    float from = 0.0f;
    // How far the caster's centre can travel along the light before the map's far end: with
    // farDepth 100 and the centre at 30 along the light, 70. A centre already past the end gets 0.
    float to = std::max(0.0f, shadow.farDepth - glm::dot(bounds.center, shadow.direction));
    // Growing the box by the sphere's radius lets the centre stand for the whole sphere. ClipToBox
    // narrows `from` and `to` to the stretch where the shadow can touch a receiver, and the sphere
    // is then swept over that stretch against the camera's frustum.
    if (!ClipToBox(bounds.center, shadow.direction, receiversMin_ - Vec3(bounds.radius),
                   receiversMax_ + Vec3(bounds.radius), from, to)) {
      continue;
    }
    bounds.center += shadow.direction * from;
    if (!view.IntersectsSwept(bounds, shadow.direction * (to - from))) continue;
    r->Collect(shadowList_, casterContext);
  }
  if (shadowList_.Items().empty()) return;
  const auto& items = shadowList_.Items();
  for (std::uint32_t i = 0; i < items.size(); ++i) shadowOrder_.push_back(i);
  std::sort(shadowOrder_.begin(), shadowOrder_.end(), [&items](std::uint32_t ia, std::uint32_t ib) {
    const DrawItem& a = items[ia];
    const DrawItem& b = items[ib];
    // Sides first: every caster of one side can share a draw.
    if (a.material->DoubleSided() != b.material->DoubleSided())
      return a.material->DoubleSided() < b.material->DoubleSided();
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return ia < ib;
  });

  if (!shadowMap_) {
    shadowMap_ = RenderTexture::Create(resolution, resolution, RenderTexture::Kind::DepthCompare);
    if (!shadowMap_) return;
    shadowMap_->SetName("shadow map");
  }
  shadowMap_->Resize(resolution, resolution);
  if (!shadowMap_->BindAsTarget()) return;
  GlState::Scissor(false);
  GlState::DepthTest(true);
  GlState::DepthWrite(true);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light so that surfaces do not shadow themselves through
  // rounding. It has to be off again before other passes draw, and no return lies between enabling
  // and disabling it.
  glPolygonOffset(1.5f, 2.0f);
  PassUniforms lightPass;
  lightPass.stamp = NextStamp();
  lightPass.viewProjection = shadow.viewProjection;
  // DrawSorted adds to the frame totals, so the shadow share is the difference: 12 calls before
  // and 20 after make 8. These calls stay in the totals too.
  const int before = frame_.drawCalls;
  const std::int64_t trianglesBefore = frame_.triangles;
  DrawSorted(shadowList_, shadowOrder_, lightPass, PassMode::Depth);
  frame_.shadowDrawCalls += frame_.drawCalls - before;
  frame_.shadowTriangles += frame_.triangles - trianglesBefore;
  glDisable(GL_POLYGON_OFFSET_FILL);

  uniforms.shadowMatrix = shadow.textureMatrix;
  uniforms.shadowStrength = light->ShadowStrength();
  uniforms.shadowTexel = Vec2(shadow.texel, shadow.depthPerTexel);
}

void RenderSystem::DrawDepthTexture(Camera& camera, PassUniforms& uniforms) {
  const PixelRect rect = camera.GetPixelRect();
  RenderTexture* depth = camera.PrepareDepthTexture(rect.width, rect.height);
  if (!depth || !depth->BindAsTarget()) return;
  GlState::Scissor(false);
  GlState::DepthTest(true);
  GlState::DepthWrite(true);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  PassUniforms pass = uniforms;
  pass.stamp = NextStamp();
  const int before = frame_.drawCalls;
  // Reuses the opaque order from Gather; transparent items leave no depth here, so they can be
  // compared with the solid surfaces behind them.
  DrawSorted(list_, opaque_, pass, PassMode::Depth);
  frame_.depthDrawCalls += frame_.drawCalls - before;
  // Set once the depth has been drawn; PrepareMaterial sends a material's invFade as 0 while
  // cameraDepth is 0.
  uniforms.cameraDepth = depth->Handle();
}

void RenderSystem::DrawCustomDrawables(Camera& camera, const RenderContext& context) {
  custom_.clear();
  const auto& all = CustomDrawable::EnabledIn(world_);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (Layers::Contains(camera.CullingMask(), all[i]->GetNode().Layer())) custom_.emplace_back(all[i], i);
  }
  std::sort(custom_.begin(), custom_.end(), [](const auto& a, const auto& b) {
    const int oa = a.first->SortingOrder(), ob = b.first->SortingOrder();
    return oa != ob ? oa < ob : a.second < b.second;
  });
  // Drawables that batch alike (consecutive canvases, world texts) share one batch and its draw.
  batches_.OpenHolding();
  for (const auto& entry : custom_) {
    // Leaves the loop instead of the function, so that CloseHolding still runs.
    if (!BindCameraTarget(camera)) break;
    GlState::DepthTest(true);
    GlState::DepthWrite(true);
    GlState::ColorWrite(true);
    GlState::Blend(BlendMode::Opaque);
    GlState::CullBackFaces(false);
    GlState::Scissor(false);
    entry.first->Draw(context);
  }
  batches_.CloseHolding();
}

// Copies the instances in drawing order, which puts neighbouring items in one continuous range
// that a single draw can cover. Items with 3, 1 and 5 instances start at 0, 3 and 4, and the
// identity instance follows at 9.
bool RenderSystem::UploadInstances(const DrawList& list, const std::vector<std::uint32_t>& order) {
  upload_.clear();
  uploadFirst_.clear();
  const auto& items = list.Items();
  const auto& instances = list.Instances();
  for (std::uint32_t index : order) {
    const DrawItem& item = items[index];
    uploadFirst_.push_back(static_cast<std::uint32_t>(upload_.size()));
    upload_.insert(upload_.end(), instances.begin() + item.firstInstance,
                   instances.begin() + item.firstInstance + item.instanceCount);
  }
  // What merged draws, already in world space and coloured, are drawn with.
  identityInstance_ = static_cast<std::uint32_t>(upload_.size());
  upload_.push_back(InstanceData{});
  if (instanceGeneration_ != GlState::Generation()) {
    instanceBuffer_ = 0;
    instanceGeneration_ = GlState::Generation();
  }
  if (!instanceBuffer_) glGenBuffers(1, &instanceBuffer_);
  GlState::BindArrayBuffer(instanceBuffer_);
  GlUpload::ClearErrors();
  // A fresh store each pass: the driver need not wait for the draws still reading the last one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(InstanceData)), upload_.data(),
               GL_STREAM_DRAW);
  if (const std::string error = GlUpload::TakeError(); !error.empty()) {
    if (!instanceFailureLogged_) {
      Log::Error("{} instances are not drawn: their upload failed with {}", upload_.size(), error);
    }
    instanceFailureLogged_ = true;
    return false;
  }
  return true;
}

// Works in two stages. The loops record steps and append small geometry to merged_; the steps are
// drawn afterwards, when merged_ holds the whole pass and can be bound as one mesh.
void RenderSystem::DrawSorted(const DrawList& list, const std::vector<std::uint32_t>& order,
                              const PassUniforms& uniforms, PassMode mode) {
  if (order.empty() || !UploadInstances(list, order)) return;
  GlState::ColorWrite(mode == PassMode::Color);
  const bool depthPass = mode == PassMode::Depth;
  // Blending needs the sorted order kept; opaque draws may go in any order within a material.
  const auto& items = list.Items();
  const bool keepOrder = !depthPass && items[order.front()].material->IsTransparent();
  const auto& instances = list.Instances();
  steps_.clear();
  merged_.Clear();
  std::uint32_t mergedFrom = 0;
  std::uint32_t mergedInstances = 0;
  // Turns the indices appended since the last close into a step. If 36 indices were there and 60
  // are now, the step covers 36 to 59; if none were added, no step is made.
  auto closeMerged = [&](std::uint32_t head) {
    const std::uint32_t to = merged_.IndexCount();
    if (to > mergedFrom) steps_.push_back({head, 0, 0, mergedFrom, to - mergedFrom, mergedInstances});
    mergedFrom = to;
    mergedInstances = 0;
  };
  std::size_t i = 0;
  while (i < order.size()) {
    const std::uint32_t head = order[i];
    std::size_t end = i + 1;
    while (end < order.size() && SameMaterial(items[head], items[order[end]], depthPass)) ++end;
    // Walks the material group in runs of the same mesh. A run whose vertex and instance counts
    // suit MergedGeometry is copied into the merged mesh; another becomes an instanced step of its
    // own.
    for (std::size_t g = i; g < end;) {
      const DrawItem& first = items[order[g]];
      std::uint32_t count = first.instanceCount;
      std::size_t next = g + 1;
      while (next < end && SameMesh(first, items[order[next]]) && (depthPass || SameBatch(first, items[order[next]]))) {
        count += items[order[next]].instanceCount;
        ++next;
      }
      if (MergedGeometry::Takes(first.mesh->Vertices().size(), count)) {
        for (std::size_t k = g; k < next; ++k) {
          const DrawItem& item = items[order[k]];
          merged_.Append(*item.mesh, item.submesh,
                         std::span<const InstanceData>(instances.data() + item.firstInstance, item.instanceCount));
        }
        mergedInstances += count;
      } else {
        // Earlier merged items must be drawn before this run when order matters. With small A,
        // large B and small C in one material, transparent steps are A, B, C, while opaque ones
        // are B and then A and C together.
        if (keepOrder) closeMerged(head);
        steps_.push_back({order[g], uploadFirst_[g], count, 0, 0, 0});
      }
      g = next;
    }
    closeMerged(head);
    i = end;
  }
  for (const DrawStep& step : steps_) {
    if (step.mergedIndexCount > 0) {
      DrawMerged(items[step.item], step.mergedFirstIndex, step.mergedIndexCount, step.mergedInstances, uniforms, mode);
    } else {
      DrawBatch(items[step.item], step.firstInstance, step.instanceCount, uniforms, mode);
    }
  }
}

GLuint RenderSystem::TextureOrWhite(Texture* t) {
  // A texture that is missing or has no GL name is replaced by plain white, so the sampler has
  // something to read.
  const GLuint h = t ? t->Handle() : 0;
  return h ? h : assets_.White()->Handle();
}

bool RenderSystem::PrepareMaterial(const Material& material, bool mirrored, const PassUniforms& u, PassMode mode) {
  Shader& shader = shaders_.Get(mode == PassMode::Depth ? ShaderKind::Depth : material.Shader());
  if (!shader.Use()) return false;
  // Uniform values stay in a program, so the pass-wide ones are sent again just when the shader's
  // stamp differs from the pass's. Whoever changes a PassUniforms between draws needs a new stamp,
  // or shaders already used keep the old values.
  if (shader.PassStamp() != u.stamp) {
    shader.Set(ShaderUniform::ViewProjection, u.viewProjection);
    shader.Set(ShaderUniform::CameraPosition, u.cameraPosition);
    shader.Set(ShaderUniform::LightDirection, u.lightDirection);
    shader.Set(ShaderUniform::LightColor, u.lightColor);
    shader.Set(ShaderUniform::AmbientSky, Vec3(ambientSky_.r, ambientSky_.g, ambientSky_.b));
    shader.Set(ShaderUniform::AmbientGround, Vec3(ambientGround_.r, ambientGround_.g, ambientGround_.b));
    shader.Set(ShaderUniform::ShadowMatrix, u.shadowMatrix);
    shader.Set(ShaderUniform::ShadowStrength, u.shadowStrength);
    shader.Set(ShaderUniform::ShadowTexel, u.shadowTexel);
    shader.Set(ShaderUniform::DepthParams, u.depthParams);
    shader.Set(ShaderUniform::ViewportRect, u.viewportRect);
    shader.SetPassStamp(u.stamp);
  }

  GlState::CullBackFaces(!material.DoubleSided());
  GlState::FrontFaceMirrored(mirrored);
  GlState::DepthTest(true);
  if (mode == PassMode::Color) {
    const MaterialParams& p = material.Params();
    shader.Set(ShaderUniform::MainTexST, p.mainTexST);
    shader.Set(ShaderUniform::Emission, p.emission);
    shader.Set(ShaderUniform::Angle, p.angle);
    shader.Set(ShaderUniform::InvFade, u.cameraDepth != 0 ? p.invFade : 0.0f);
    shader.Set(ShaderUniform::HeightMapOn, p.heightMap ? 1.0f : 0.0f);
    shader.Set(ShaderUniform::HeightMapRect, p.heightMapRect);
    shader.Set(ShaderUniform::FurrowColor, p.furrowColor);
    // Both handles are fetched before anything is bound: PixelTexture::Handle binds unit 0 when it
    // uploads, so fetching the height map after binding the main texture could replace it there.
    const GLuint main = TextureOrWhite(p.mainTex);
    const GLuint height = p.heightMap ? TextureOrWhite(p.heightMap) : 0;
    GlState::BindTexture(texunit::kMain, GL_TEXTURE_2D, main);
    if (material.Shader() == ShaderKind::Lit) {
      GlState::BindTexture(texunit::kShadow, GL_TEXTURE_2D,
                           u.shadowStrength > 0.0f && shadowMap_ ? shadowMap_->Handle() : 0);
      GlState::BindTexture(texunit::kHeightMap, GL_TEXTURE_2D, height);
    } else if (material.Shader() == ShaderKind::Unlit && p.invFade > 0.0f) {
      GlState::BindTexture(texunit::kCameraDepth, GL_TEXTURE_2D, u.cameraDepth);
    }
    GlState::Blend(material.Blend());
    // Transparent surfaces leave the depth buffer alone so that they do not hide blended ones
    // drawn after them.
    GlState::DepthWrite(!material.IsTransparent());
  } else {
    GlState::Blend(BlendMode::Opaque);
    GlState::DepthWrite(true);
  }
  return true;
}

void RenderSystem::DrawInstances(std::uint32_t indexCount, std::uint32_t firstIndex, std::uint32_t firstInstance,
                                 std::uint32_t count) {
  GlState::BindArrayBuffer(instanceBuffer_);
  // OpenGL ES 3.0 draws have no first-instance argument, so the attribute pointers are moved
  // instead. The matrix columns sit at 0, 16, 32 and 48 bytes of an instance and the colour at 64.
  // The pointers go into the vertex array in use, so the mesh must be bound before this is called.
  const std::uintptr_t base = static_cast<std::uintptr_t>(firstInstance) * kInstanceStride;
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(attrib::kModel0 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(base + c * sizeof(Vec4)));
  }
  glVertexAttribPointer(attrib::kInstanceColor, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                        reinterpret_cast<const void*>(base + sizeof(Mat4)));
  // Indices are 4 bytes: firstIndex 36 means byte 144.
  const std::uintptr_t indexOffset = static_cast<std::uintptr_t>(firstIndex) * 4u;
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(indexOffset), static_cast<GLsizei>(count));
  ++frame_.drawCalls;
  frame_.triangles += static_cast<std::int64_t>(indexCount / 3) * count;
  frame_.instances += count;
}

void RenderSystem::DrawBatch(const DrawItem& item, std::uint32_t firstInstance, std::uint32_t count,
                             const PassUniforms& u, PassMode mode) {
  if (!PrepareMaterial(*item.material, item.mirrored, u, mode)) return;
  const std::uint32_t indexCount = item.mesh->IndexCount(item.submesh);
  if (indexCount == 0 || !item.mesh->Bind()) return;
  DrawInstances(indexCount, item.mesh->IndexOffset(item.submesh), firstInstance, count);
}

void RenderSystem::DrawMerged(const DrawItem& head, std::uint32_t firstIndex, std::uint32_t indexCount,
                              std::uint32_t instances, const PassUniforms& u, PassMode mode) {
  // Mirrored instances were wound back when they were merged.
  if (!PrepareMaterial(*head.material, false, u, mode) || !merged_.Bind()) return;
  DrawInstances(indexCount, firstIndex, identityInstance_, 1);
  // DrawInstances counted one instance; this adds the others that the merged geometry stands for.
  frame_.instances += instances - 1;
}

}  // namespace eng
