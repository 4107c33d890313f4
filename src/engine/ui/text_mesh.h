// TextMesh: a text in the 3-D world (floating "$N" money texts, labels above vehicles), drawn after
// the scene's meshes, depth-tested without writing depth. One em is CharacterSize x FontSize / 10
// world units; FontSize is also the raster size of the glyphs. The Anchor says which point of the
// text block sits at the node; Alignment lines the lines up within the block. The text lies in its
// node's XY plane (read from the node's -Z side) or, with FaceCamera, turns to face the camera that
// draws it, keeping the node's position and scale.
#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/custom_drawable.h"
#include "engine/ui/text_geometry.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_mesh.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public CustomDrawable {
 public:
  TextMesh();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Its own font, else the world's default (UiRenderer::DefaultFont()).
  const std::shared_ptr<eng::Font>& Font() const;
  void SetFont(std::shared_ptr<eng::Font> font);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size);
  float CharacterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size; }
  const eng::Color& Color() const { return color_; }
  void SetColor(const eng::Color& c);
  TextAnchor Anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a) { anchor_ = a; }
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool RichText() const { return richText_; }
  void SetRichText(bool rich);
  bool FaceCamera() const { return faceCamera_; }
  void SetFaceCamera(bool face) { faceCamera_ = face; }
  const TextEffectStyle& Effect() const { return effect_; }
  void SetEffect(const TextEffectStyle& style);
  int SortingOrder() const override { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Size of the text block in world units, before node scale.
  Vec2 WorldSize();
  // Where the text block's units go in the world for a camera with this view matrix.
  Mat4 ModelMatrix(const Mat4& view);

  void Draw(const RenderContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Rebuild();

  std::string text_;
  std::shared_ptr<eng::Font> font_;
  int fontSize_ = 48;
  float characterSize_ = 0.1f;
  eng::Color color_ = eng::Color::White();
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  TextAlignment alignment_ = TextAlignment::Center;
  float lineSpacing_ = 1.0f;
  bool richText_ = true;
  bool faceCamera_ = false;
  TextEffectStyle effect_;
  int sortingOrder_ = 0;

  UiMesh mesh_;
  TextLayoutResult layout_;
  bool dirty_ = true;
  bool cutWarned_ = false;
};

}  // namespace eng
