// Canvas: the root of a UI tree and what draws it. Render modes:
// - ScreenSpaceCamera (the game's main mode): the canvas is a plane in front of the camera at
//   PlaneDistance, filling its view; it is depth-tested against the scene without writing depth,
//   so 3-D objects nearer the camera (e.g. ore moved onto the "UI" layer) appear over it. Without a
//   world camera it is placed in front of whichever camera draws it.
// - ScreenSpaceOverlay: drawn over everything in screen pixels.
// - WorldSpace: a rect in the world where its node is (labels above vehicles).
// A screen-space canvas is the screen's size divided by the scale factor of its CanvasScaler.
// A nested canvas draws with its root canvas unless it overrides sorting; then it draws itself at its
// own sorting order. Canvases draw (and receive the pointer) by sorting order, later ones on top.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/custom_drawable.h"

namespace eng {

class Graphic;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public CustomDrawable {
 public:
  // A nested canvas follows its root canvas's mode.
  CanvasRenderMode RenderMode() const;
  void SetRenderMode(CanvasRenderMode mode) { mode_ = mode; }

  template <typename C>
  void SetWorldCamera(C* camera) {
    static_assert(std::is_same_v<C, Camera>, "a canvas renders through an eng::Camera");
    worldCamera_ = camera;
    worldCameraLife_.Reset(camera);
  }
  void SetWorldCamera(std::nullptr_t) {
    worldCamera_ = nullptr;
    worldCameraLife_.Reset();
  }
  // Null when none was set or it has been destroyed.
  Camera* WorldCamera() const { return worldCameraLife_ ? worldCamera_ : nullptr; }
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }

  int SortingOrder() const override;
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  const Canvas* RootCanvas() const;
  // A root canvas or a nested one that overrides sorting.
  bool DrawsItself() const;

  // Screen pixels per canvas unit (screen-space roots; nested canvases use their root's).
  float ScaleFactor() const;
  // Texel density that texts on this canvas rasterise for.
  float PixelsPerUnit() const;
  // Size in canvas units: the screen over the scale factor, or the rect of a world-space canvas.
  Vec2 Size() const;

  // Sizes the root rect, runs layout groups and writes every rect's node position.
  void UpdateLayout();
  // For a world that does not draw: puts a screen-space-camera root canvas where drawing it would,
  // in front of its world camera (or the last camera to draw its layer), so world positions of its
  // rects read the same as in a drawn frame.
  void PlaceUndrawn();

  // Screen pixels (lower-left origin) to the root canvas's own space (origin at its centre) and back;
  // false for world-space canvases.
  bool ScreenToCanvasPoint(const Vec2& screen, Vec2& canvasPoint) const;
  Vec2 CanvasToScreenPoint(const Vec2& canvasPoint) const;

  // What this canvas draws, in drawing order, with the canvas groups' effect on each.
  struct Item {
    Graphic* graphic;
    float alpha;
    bool blocksRaycasts;
  };
  void CollectGraphics(std::vector<Item>& out) const;

  void Draw(const RenderContext& context) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // The canvases of a world that draw themselves, lowest sorting order first (ties: enabling order).
  static std::vector<Canvas*> DrawingCanvases(const World& world);

 private:
  Vec2 ScreenSize() const;
  void PlaceInFront(const RenderContext& context);
  void PlaceWorldTransform(const Vec3& position, const Quat& rotation, const Vec3& scale);

  CanvasRenderMode mode_ = CanvasRenderMode::ScreenSpaceCamera;
  Camera* worldCamera_ = nullptr;
  Ref<Object> worldCameraLife_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  std::vector<Item> items_;
};

}  // namespace eng
