// Camera: looks along its node's +z with +y up and +x to the right of the picture. Draws every
// active renderer on a layer of its culling mask into its target (the window, or a RenderTexture):
// opaque draws, then transparent ones back to front, then the custom drawables (UI canvases, world
// texts) by sorting order. Cameras draw in order of Depth(), lowest first.
//
// Conversions follow the usual conventions: viewport points run 0..1 from the lower-left corner
// of the camera's view; screen points are pixels of the target from its lower-left corner (as
// eng::Input reports them); the z of a viewport or screen point is the distance in front of the
// camera, in world units.
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/render/render_texture.h"

namespace eng {

// SolidColor: colour and depth. Depth: depth only, the picture below stays. Nothing: neither,
// so what earlier frames drew stays (their depth too) and new drawing adds to it.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool ortho) { orthographic_ = ortho; }
  float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float OrthographicSize() const { return orthographicSize_; }  // half the view's height, world units
  void SetOrthographicSize(float size);
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float d);
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float d);

  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  const Color& BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  LayerMask CullingMask() const { return cullingMask_; }
  void SetCullingMask(LayerMask mask) { cullingMask_ = mask; }
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
  const ViewportRect& Rect() const { return rect_; }
  void SetRect(const ViewportRect& rect) { rect_ = rect; }

  // A depth texture of the opaque scene, which soft particles ("_InvFade") read. Drawn in the
  // frames in which this camera draws a material that reads it.
  bool DepthTextureEnabled() const { return depthTextureEnabled_; }
  void SetDepthTextureEnabled(bool on) { depthTextureEnabled_ = on; }
  const std::shared_ptr<RenderTexture>& DepthTexture() const { return depthTexture_; }

  // Pixel size of the target: the render texture, or the world's screen.
  Vec2i TargetSize() const;
  PixelRect GetPixelRect() const;
  float Aspect() const;
  Mat4 WorldToCameraMatrix() const;  // GL eye space: looks along -z
  Mat4 ProjectionMatrix() const;

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  // From the near plane through the screen point, direction unit length.
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;

  // The first enabled camera whose node is tagged "MainCamera"; null when there is none.
  static Camera* Main(const World& world);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  // The depth texture for a frame, made or resized to the camera's view.
  RenderTexture* PrepareDepthTexture(int width, int height);

  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color background_{0.53f, 0.74f, 0.92f, 1.0f};
  LayerMask cullingMask_ = Layers::kEverything;
  float depth_ = 0.0f;
  std::shared_ptr<RenderTexture> target_;
  ViewportRect rect_;
  bool depthTextureEnabled_ = false;
  std::shared_ptr<RenderTexture> depthTexture_;
};

}  // namespace eng
