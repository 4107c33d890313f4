// Image: a sprite (or plain colour) in the node's rect. Simple stretches the sprite over the rect;
// Sliced keeps the sprite's border unstretched (9-slice, e.g. rounded panels); Filled shows a part
// of it: FillAmount of the width, the height or the turn around the centre, from FillOrigin.
#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/ui_sprite.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic, public LayoutSource {
 public:
  const std::shared_ptr<UiSprite>& Sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<UiSprite> sprite);
  ImageType Type() const { return type_; }
  void SetType(ImageType t);
  FillMethod Method() const { return method_; }
  void SetFillMethod(FillMethod m);
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool FillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool v);
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v);
  // Scales the sliced border: 2 halves it.
  float PixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void SetPixelsPerUnitMultiplier(float v);

  // Sizes the rect to the sprite.
  void SetNativeSize();

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 protected:
  void BuildMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

 private:
  void BuildSimple(UiMesh& mesh, const UiRect& rect) const;
  void BuildSliced(UiMesh& mesh, const UiRect& rect) const;
  void BuildFilled(UiMesh& mesh, const UiRect& rect) const;
  void BuildRadial(UiMesh& mesh, const UiRect& rect, const Vec2& uvLo, const Vec2& uvHi) const;
  UiRect AspectRect(const UiRect& rect) const;
  void UvBounds(Vec2& lo, Vec2& hi) const;

  std::shared_ptr<UiSprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod method_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool clockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
  float ppuMultiplier_ = 1.0f;
};

}  // namespace eng
