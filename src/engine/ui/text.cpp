/*
 * Holds a UI text's settings and caches its layout. Setters that can move glyphs mark the layout
 * stale and the vertices dirty; Layout() lays out again when next asked, and BuildMesh turns the
 * glyphs into quads. The preferred sizes run layouts of their own and leave the cache alone.
 */
#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_renderer.h"

namespace eng {

Text::Text() = default;

const std::shared_ptr<eng::Font>& Text::Font() const {
  return settings_.font ? settings_.font : UiRenderer::Of(GetWorld()).DefaultFont();
}

void Text::Changed() {
  layoutDirty_ = true;
  SetVerticesDirty();
}

void Text::SetText(std::string text) {
  // Setting the same text again costs no new layout.
  if (text == text_) return;
  text_ = std::move(text);
  cutWarned_ = false;
  Changed();
}
void Text::SetFont(std::shared_ptr<eng::Font> font) {
  settings_.font = std::move(font);
  Changed();
}
void Text::SetFontSize(float size) {
  settings_.fontSize = size;
  Changed();
}
void Text::SetAlignment(TextAnchor a) {
  settings_.alignment = a;
  Changed();
}
void Text::SetWrap(bool wrap) {
  settings_.wrap = wrap;
  Changed();
}
void Text::SetLineSpacing(float spacing) {
  settings_.lineSpacing = spacing;
  Changed();
}
void Text::SetRichText(bool rich) {
  settings_.richText = rich;
  Changed();
}
void Text::SetBestFit(bool on) {
  settings_.bestFit = on;
  Changed();
}
void Text::SetMinSize(float size) {
  settings_.minSize = size;
  Changed();
}
void Text::SetMaxSize(float size) {
  settings_.maxSize = size;
  Changed();
}
void Text::SetEffect(const TextEffectStyle& style) {
  effect_ = style;
  // The effect comes in when the quads are built, so the cached layout stays valid.
  SetVerticesDirty();
}

TextSettings Text::Settings() const {
  TextSettings s = settings_;
  // Filled in on the copy, so a text without its own font looks up the default anew each time.
  s.font = Font();
  s.color = Color();
  return s;
}

const TextLayoutResult& Text::Layout() {
  const RectTransform* rt = GetRectTransform();
  const UiRect rect = rt ? rt->Rect() : UiRect{};
  // Colours are baked into the laid-out glyphs, so a new colour lays out again.
  if (layoutDirty_ || rect != layoutRect_ || layoutColor_ != Color()) {
    layout_ = LayoutText(text_, Settings(), rect);
    WarnIfCut(layout_, GetNode().Name(), cutWarned_);
    layoutRect_ = rect;
    layoutColor_ = Color();
    layoutDirty_ = false;
  }
  return layout_;
}

float Text::PreferredWidth() const {
  TextSettings s = Settings();
  s.wrap = false;
  // Best fit would shrink the text to its smallest size in the empty rect used here.
  s.bestFit = false;
  return LayoutText(text_, s, UiRect{}).width;
}

float Text::PreferredHeight() const {
  const RectTransform* rt = GetRectTransform();
  TextSettings s = Settings();
  s.bestFit = false;
  const float width = rt ? rt->Rect().width : 0.0f;
  // The zero height shifts glyphs but does not enter the measured height. A zero width, as without
  // a RectTransform, turns wrapping off.
  return LayoutText(text_, s, UiRect{0.0f, 0.0f, width, 0.0f}).height;
}

void Text::BuildMesh(UiMesh& mesh, const UiRect&, float pixelsPerUnit) {
  const std::shared_ptr<eng::Font>& font = Font();
  if (!font) return;
  AppendGlyphQuads(mesh, *font, Layout(), pixelsPerUnit, effect_);
}

}  // namespace eng
