/*
 * Lays out a UI tree, gathers its visible graphics and passes their meshes to the renderer. A
 * canvas that draws itself still takes its mode, camera and scale from the topmost enabled canvas
 * above it, so drawing a nested one first lays out the whole tree from the root. The order
 * matters: size the root, run layout, write node positions, place the plane before the camera,
 * then collect. Hit-testing reads the same collected list as drawing, which keeps what is seen on
 * top and what is hit first in agreement.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/component_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_renderer.h"

namespace eng {
namespace {

// Writes positions top-down, each parent before its children. The node passed in is not touched,
// since a root canvas gets its place from PlaceWorldTransform. An inactive child is skipped with
// its whole subtree, which keeps the positions of its last layout.
void ApplyTree(Node& node) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (!child->ActiveInHierarchy()) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) rt->ApplyLayout();
    ApplyTree(*child);
  }
}

// Pre-order walk: a node's graphics come before those of its children, and earlier siblings before
// later ones, so children cover parents. The effect is passed by value, so a group on one branch
// does not leak into its siblings.
void Collect(const Node& node, const Node& canvasNode, CanvasGroup::Effect effect, std::vector<Canvas::Item>& out) {
  if (!node.ActiveInHierarchy()) return;
  if (&node != &canvasNode) {
    bool ownCanvas = false;
    ForEachComponent<Canvas>(node, [&](Canvas& c) {
      ownCanvas = c.Enabled() && c.DrawsItself();
      return !ownCanvas;
    });
    // This subtree is drawn by its own canvas; collecting it here too would draw it twice. A
    // disabled nested canvas does not cut the walk, so its graphics go to the canvas above.
    if (ownCanvas) return;
  }
  effect = CanvasGroup::Apply(effect, node);
  ForEachComponent<Graphic>(node, [&](Graphic& g) {
    if (g.Enabled()) out.push_back({&g, effect.alpha, effect.blocksRaycasts});
    return true;
  });
  for (size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), canvasNode, effect, out);
}

}  // namespace

void Canvas::Awake() { RectTransform::Of(GetNode()); }

void Canvas::OnEnable() { CustomDrawable::OnEnable(); }

void Canvas::OnDisable() { CustomDrawable::OnDisable(); }

void Canvas::Start() { EventSystem::Ensure(GetWorld()); }

CanvasRenderMode Canvas::RenderMode() const { return RootCanvas()->mode_; }

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

// Walks to the very top instead of stopping at the first canvas found, so the highest node with an
// enabled canvas wins. With none above, the canvas is its own root, even while disabled.
const Canvas* Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const Node* n = GetNode().Parent(); n; n = n->Parent()) {
    ForEachComponent<Canvas>(*n, [&](Canvas& c) {
      if (c.Enabled()) root = &c;
      return !c.Enabled();
    });
  }
  return root;
}

Canvas* Canvas::RootCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->RootCanvas()); }

bool Canvas::DrawsItself() const { return overrideSorting_ || IsRootCanvas(); }

int Canvas::SortingOrder() const { return DrawsItself() ? sortingOrder_ : RootCanvas()->sortingOrder_; }

Vec2 Canvas::ScreenSize() const {
  const Screen& s = GetWorld().GetScreen();
  return {static_cast<float>(s.Width()), static_cast<float>(s.Height())};
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  if (root->mode_ == CanvasRenderMode::WorldSpace) return 1.0f;
  const CanvasScaler* scaler = root->GetNode().GetComponent<CanvasScaler>();
  const float f = scaler ? scaler->ComputeScaleFactor(ScreenSize()) : 1.0f;
  // Other methods divide by this factor, so zero, negative and NaN results become 1.
  return f > 0.0f ? f : 1.0f;
}

float Canvas::PixelsPerUnit() const {
  const Canvas* root = RootCanvas();
  if (root->mode_ != CanvasRenderMode::WorldSpace) return ScaleFactor();
  const CanvasScaler* scaler = root->GetNode().GetComponent<CanvasScaler>();
  return scaler ? scaler->DynamicPixelsPerUnit() : 1.0f;
}

// For a 540x960 screen, a 1080x1920 reference and a width match, the factor is 0.5 and a root
// canvas measures 540 / 0.5 = 1080 by 960 / 0.5 = 1920 units.
Vec2 Canvas::Size() const {
  const Canvas* root = RootCanvas();
  if (root != this || mode_ == CanvasRenderMode::WorldSpace) {
    const RectTransform* rt = GetNode().GetComponent<RectTransform>();
    return rt ? rt->Size() : Vec2(0.0f);
  }
  return ScreenSize() / ScaleFactor();
}

// Takes a world scale and divides out the parent's: 0.5 under a parent scaled by 2 becomes a local
// 0.25. The lower bound of 1e-6 prevents a division by zero under a flattened parent, and the
// absolute value keeps a mirrored parent from flipping the sign.
void Canvas::PlaceWorldTransform(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Node& n = GetNode();
  Vec3 parentScale(1.0f);
  if (Node* p = n.Parent()) parentScale = p->LossyScale();
  const Vec3 local = scale / glm::max(glm::abs(parentScale), Vec3(1e-6f));
  if (n.Position() != position || n.Rotation() != rotation) n.SetPositionAndRotation(position, rotation);
  if (n.LocalScale() != local) n.SetLocalScale(local);
}

void Canvas::UpdateLayout() {
  Canvas* root = RootCanvas();
  if (root != this) {
    root->UpdateLayout();
    return;
  }
  RectTransform* rt = RectTransform::Of(GetNode());
  if (mode_ != CanvasRenderMode::WorldSpace) {
    rt->SetSizeDelta(Size());
    // Placement puts the node at the centre of the view, so the pivot has to be the centre of the
    // rect for the canvas to fill it.
    rt->SetPivot(Vec2(0.5f));
  }
  if (mode_ == CanvasRenderMode::ScreenSpaceOverlay) {
    const Vec2 screen = ScreenSize();
    const float f = ScaleFactor();
    // Makes one world unit one pixel, as the overlay projection in Draw expects. On a 540x960
    // screen at factor 0.5 the node sits at (270, 480), and the left edge of a 1080-unit rect
    // lands at 270 - 540 * 0.5 = 0.
    PlaceWorldTransform({screen.x * 0.5f, screen.y * 0.5f, 0.0f}, IdentityQuat(), {f, f, f});
  }
  LayoutSystem::Run(*rt);
  ApplyTree(GetNode());
}

void Canvas::PlaceUndrawn() {
  if (!IsRootCanvas() || mode_ != CanvasRenderMode::ScreenSpaceCamera) return;
  auto draws = [this](const Camera& c) {
    const PixelRect r = c.GetPixelRect();
    return c.IsActiveAndEnabled() && Layers::Contains(c.CullingMask(), GetNode().Layer()) && r.width > 0 &&
           r.height > 0;
  };
  const Camera* camera = nullptr;
  if (worldCameraLife_) {
    // A living world camera that does not draw this layer leaves the canvas where it was; other
    // cameras are tried only when no world camera is set or it was destroyed.
    camera = draws(*worldCamera_) ? worldCamera_ : nullptr;
  } else if (const RenderSystem* render = RenderSystem::Find(GetWorld())) {
    // Cameras draw by depth, ties in the order they were enabled: the last one places the canvas.
    for (const Camera* c : render->Cameras()) {
      if (draws(*c) && (!camera || c->Depth() >= camera->Depth())) camera = c;
    }
  }
  if (!camera) return;
  RenderContext context;
  context.camera = camera;
  context.view = camera->WorldToCameraMatrix();
  context.projection = camera->ProjectionMatrix();
  context.viewProjection = context.projection * context.view;
  context.cameraPosition = camera->GetNode().Position();
  context.cameraForward = glm::normalize(camera->GetNode().Forward());
  PlaceInFront(context);
}

// Projects a point planeDistance_ ahead of the camera to learn its depth, then unprojects the
// view's centre, right edge and top edge at that depth. Going through the matrices serves
// perspective and orthographic cameras alike. When the geometry is degenerate it returns early and
// the canvas keeps its previous place.
void Canvas::PlaceInFront(const RenderContext& context) {
  const Mat4 inverse = glm::inverse(context.viewProjection);
  const Vec3 forward = glm::length(context.cameraForward) > 0.0f ? glm::normalize(context.cameraForward) : kForward;
  const Vec4 clip = context.viewProjection * Vec4(context.cameraPosition + forward * planeDistance_, 1.0f);
  if (clip.w == 0.0f) return;
  const float z = clip.z / clip.w;
  auto unproject = [&](float x, float y) {
    const Vec4 w = inverse * Vec4(x, y, z, 1.0f);
    return Vec3(w) / w.w;
  };
  const Vec3 centre = unproject(0.0f, 0.0f);
  const Vec3 right = unproject(1.0f, 0.0f) - centre;
  const Vec3 up = unproject(0.0f, 1.0f) - centre;
  const Vec2 size = Size();
  if (size.x <= 0.0f || size.y <= 0.0f || glm::length(right) <= 0.0f || glm::length(up) <= 0.0f) return;
  // The edge vectors span half the view, hence the 2: a half width of 5.4 world units across 1080
  // canvas units gives a scale of 0.01.
  const float sx = 2.0f * glm::length(right) / size.x;
  const float sy = 2.0f * glm::length(up) / size.y;
  const Quat rotation = LookRotation(glm::normalize(glm::cross(right, up)), glm::normalize(up));
  PlaceWorldTransform(centre, rotation, {sx, sy, (sx + sy) * 0.5f});
}

// With a 540x960 screen at factor 0.5, the top right pixel corner (540, 960) becomes (270, 480) /
// 0.5 = (540, 960). On a world-space root the output is left unwritten.
bool Canvas::ScreenToCanvasPoint(const Vec2& screen, Vec2& canvasPoint) const {
  const Canvas* root = RootCanvas();
  if (root->mode_ == CanvasRenderMode::WorldSpace) return false;
  canvasPoint = (screen - ScreenSize() * 0.5f) / ScaleFactor();
  return true;
}

Vec2 Canvas::CanvasToScreenPoint(const Vec2& canvasPoint) const {
  return canvasPoint * ScaleFactor() + ScreenSize() * 0.5f;
}

void Canvas::CollectGraphics(std::vector<Item>& out) const {
  const Node* parent = GetNode().Parent();
  // The walk starts at this node, so groups on its ancestors are added up first; otherwise a
  // nested canvas drawing itself would ignore a fade set above it.
  const CanvasGroup::Effect above = parent ? CanvasGroup::EffectOn(*parent) : CanvasGroup::Effect{};
  Collect(GetNode(), GetNode(), above, out);
}

void Canvas::Draw(const RenderContext& context) {
  if (!DrawsItself() || !Layers::Contains(context.cullingMask, GetNode().Layer())) return;
  Canvas* root = RootCanvas();
  if (root->worldCameraLife_ && context.camera != root->WorldCamera()) return;
  root->UpdateLayout();

  Mat4 viewProjection = context.viewProjection;
  bool depthTest = true;
  switch (root->mode_) {
    case CanvasRenderMode::ScreenSpaceOverlay: {
      const Vec2 screen = ScreenSize();
      viewProjection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -10000.0f, 10000.0f);
      depthTest = false;
      break;
    }
    case CanvasRenderMode::ScreenSpaceCamera:
      // Needs the size that UpdateLayout has just set, and is repeated for each camera that draws
      // the canvas, before the graphics' world matrices are read below.
      root->PlaceInFront(context);
      break;
    case CanvasRenderMode::WorldSpace:
      break;
  }

  items_.clear();
  CollectGraphics(items_);
  const float ppu = PixelsPerUnit();
  UiRenderer& renderer = UiRenderer::Of(GetWorld());
  renderer.Begin(viewProjection, depthTest);
  for (const Item& item : items_) {
    Graphic& g = *item.graphic;
    eng::Color tint = g.TransitionTint();
    tint.a *= g.FadeAlpha() * item.alpha;
    if (tint.a <= 0.0f) continue;
    renderer.Add(g.Mesh(ppu), g.GetNode().LocalToWorldMatrix(), tint);
  }
  renderer.End();
}

std::vector<Canvas*> Canvas::DrawingCanvases(const World& world) {
  std::vector<Canvas*> out;
  for (CustomDrawable* d : CustomDrawable::EnabledIn(world)) {
    auto* c = dynamic_cast<Canvas*>(d);
    if (c && c->DrawsItself()) out.push_back(c);
  }
  // Hit-testing walks this list backwards, so equal orders must keep a steady sequence; an
  // unstable sort could swap overlapping canvases.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  return out;
}

}  // namespace eng
