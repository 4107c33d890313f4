// Text: a UI text in its node's rect, drawn from the font's glyph atlas. UTF-8, Latin and CJK (per
// character font fallback), rich-text <size> and <color> tags, 3 x 3 alignment, wrapping, line
// spacing, optional best fit, and an outline or a shadow. Glyphs are rasterised for the canvas's
// screen density, so they stay sharp on any screen.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/text_geometry.h"
#include "engine/ui/text_layout.h"

namespace eng {

class Text : public Graphic, public LayoutSource {
 public:
  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Its own font, else the world's default (UiRenderer::DefaultFont()).
  const std::shared_ptr<eng::Font>& Font() const;
  void SetFont(std::shared_ptr<eng::Font> font);
  float FontSize() const { return settings_.fontSize; }
  void SetFontSize(float size);
  TextAnchor Alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor a);
  bool Wrap() const { return settings_.wrap; }
  void SetWrap(bool wrap);
  float LineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float spacing);
  bool RichText() const { return settings_.richText; }
  void SetRichText(bool rich);
  bool BestFit() const { return settings_.bestFit; }
  void SetBestFit(bool on);
  float MinSize() const { return settings_.minSize; }
  void SetMinSize(float size);
  float MaxSize() const { return settings_.maxSize; }
  void SetMaxSize(float size);
  const TextEffectStyle& Effect() const { return effect_; }
  void SetEffect(const TextEffectStyle& style);

  // The layout for the rect as it is now.
  const TextLayoutResult& Layout();

  // Width of the text on one line (without wrapping), height at the rect's width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;

 protected:
  void BuildMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

 private:
  void Changed();
  TextSettings Settings() const;

  std::string text_;
  TextSettings settings_;
  TextEffectStyle effect_;
  TextLayoutResult layout_;
  UiRect layoutRect_{};
  eng::Color layoutColor_;
  bool layoutDirty_ = true;
  bool cutWarned_ = false;
};

}  // namespace eng
