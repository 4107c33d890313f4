/*
 * Turns a string into glyph quads and draws them as a block in the world. Setters that affect the
 * quads store the value and mark the text dirty; Rebuild() lays it out later, when Draw(),
 * WorldSize() or ModelMatrix() next needs it. Anchor, character size, camera facing and alpha stay
 * out of that cached mesh and are applied through the model matrix or the tint, so changing them
 * costs no new layout.
 */
#include "engine/ui/text_mesh.h"

#include "engine/core/node.h"
#include "engine/ui/ui_renderer.h"

namespace eng {

TextMesh::TextMesh() = default;

const std::shared_ptr<eng::Font>& TextMesh::Font() const {
  // Both branches are stored pointers of the same type, so the conditional yields a reference to
  // one of them, not to a temporary that would dangle.
  return font_ ? font_ : UiRenderer::Of(GetWorld()).DefaultFont();
}

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  cutWarned_ = false;
  dirty_ = true;
}
void TextMesh::SetFont(std::shared_ptr<eng::Font> font) {
  font_ = std::move(font);
  dirty_ = true;
}
void TextMesh::SetFontSize(int size) {
  fontSize_ = size > 0 ? size : 1;
  dirty_ = true;
}
void TextMesh::SetColor(const eng::Color& c) {
  // Alpha is applied when drawing, so a fading text is not laid out again every frame.
  if (c.r != color_.r || c.g != color_.g || c.b != color_.b) dirty_ = true;
  color_ = c;
}
void TextMesh::SetAlignment(TextAlignment a) {
  alignment_ = a;
  dirty_ = true;
}
void TextMesh::SetLineSpacing(float s) {
  lineSpacing_ = s;
  dirty_ = true;
}
void TextMesh::SetRichText(bool rich) {
  richText_ = rich;
  dirty_ = true;
}
void TextMesh::SetEffect(const TextEffectStyle& style) {
  effect_ = style;
  dirty_ = true;
}

void TextMesh::OnEnable() { CustomDrawable::OnEnable(); }

void TextMesh::OnDisable() { CustomDrawable::OnDisable(); }

void TextMesh::Rebuild() {
  if (!dirty_) return;
  dirty_ = false;
  mesh_.Clear();
  layout_ = {};
  const std::shared_ptr<eng::Font>& font = Font();
  if (!font) return;
  TextSettings s;
  s.font = font;
  s.fontSize = static_cast<float>(fontSize_);
  s.color = {color_.r, color_.g, color_.b, 1.0f};
  s.alignment = alignment_ == TextAlignment::Left     ? TextAnchor::UpperLeft
                : alignment_ == TextAlignment::Center ? TextAnchor::UpperCenter
                                                      : TextAnchor::UpperRight;
  s.wrap = false;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  // A zero-width rect at the origin: lines start at, centre on or end at x = 0, the top at y = 0.
  layout_ = LayoutText(text_, s, UiRect{});
  WarnIfCut(layout_, GetNode().Name(), cutWarned_);
  AppendGlyphQuads(mesh_, *font, layout_, 1.0f, effect_);
}

Vec2 TextMesh::WorldSize() {
  Rebuild();
  return Vec2(layout_.width, layout_.height) * (characterSize_ * 0.1f);
}

Mat4 TextMesh::ModelMatrix(const Mat4& view) {
  Rebuild();
  const Node& n = GetNode();
  Mat4 placement;
  if (faceCamera_) {
    // The first two columns of the inverse view are the camera's right and up in world space.
    // Normalizing drops any scale in the view, so only the node's scale counts.
    const Mat4 eye = glm::inverse(view);
    const Vec3 right = glm::normalize(Vec3(eye[0]));
    const Vec3 up = glm::normalize(Vec3(eye[1]));
    placement = Mat4(1.0f);
    placement[0] = Vec4(right, 0.0f);
    placement[1] = Vec4(up, 0.0f);
    placement[2] = Vec4(glm::cross(right, up), 0.0f);
    placement[3] = Vec4(n.Position(), 1.0f);
    placement = glm::scale(placement, n.LossyScale());
  } else {
    placement = n.LocalToWorldMatrix();
  }
  // Move the block so its anchor point is at the node.
  const float alignX = alignment_ == TextAlignment::Left ? 0.0f : (alignment_ == TextAlignment::Center ? 0.5f : 1.0f);
  const Vec2 anchor = AnchorFraction(anchor_);
  const Vec2 blockMin{-layout_.width * alignX, -layout_.height};
  // Cancels the anchor's position in the block. A centred 40 x 20 block spans (-20, -20) to (20,
  // 0); with an anchor fraction of (0.5, 0.5) the anchor is at (0, -10), so the shift is (0, 10).
  const Vec2 shift = -(blockMin + Vec2(layout_.width, layout_.height) * anchor);
  const float unit = characterSize_ * 0.1f;
  // The shift is in layout units, so it has to act on the vertices before the scale to world units
  // does.
  return glm::translate(glm::scale(placement, Vec3(unit, unit, unit)), Vec3(shift, 0.0f));
}

void TextMesh::Draw(const RenderContext& context) {
  if (!Layers::Contains(context.cullingMask, GetNode().Layer())) return;
  Rebuild();
  if (mesh_.Empty() || color_.a <= 0.0f) return;
  UiRenderer& renderer = UiRenderer::Of(GetWorld());
  renderer.Begin(context.viewProjection, true);
  renderer.Add(mesh_, ModelMatrix(context.view), {1.0f, 1.0f, 1.0f, color_.a});
  renderer.End();
}

}  // namespace eng
