/*
 * Turns a sprite, a colour and fill settings into quads or a triangle fan in rect space. The
 * setters mark the mesh dirty; the base class later calls BuildMesh, which picks a builder by
 * type. Simple and Filled first fit the rect to the sprite's aspect if asked, while Sliced uses
 * the whole rect and falls back to Simple when there is no border. Without a sprite the texture is
 * null and the quad carries the plain colour.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace eng {

void Image::SetSprite(std::shared_ptr<UiSprite> sprite) {
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}
void Image::SetType(ImageType t) {
  type_ = t;
  SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
  method_ = m;
  SetVerticesDirty();
}
void Image::SetFillAmount(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Compared after clamping, so setting the same amount each frame, or 1.5 on a full image, causes
  // no rebuild.
  if (v == fillAmount_) return;
  fillAmount_ = v;
  SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
  clockwise_ = v;
  SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
  fillCenter_ = v;
  SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
  preserveAspect_ = v;
  SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float v) {
  // The multiplier ends up in divisors, so zero and negative values fall back to 1.
  ppuMultiplier_ = v > 0.0f ? v : 1.0f;
  SetVerticesDirty();
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  if (RectTransform* rt = GetRectTransform()) rt->SetSize(sprite_->Size());
}

float Image::PreferredWidth() const {
  if (!sprite_) return 0.0f;
  // A sliced image asks only for the room its borders take: borders of 30 and 30 texels at 1 pixel
  // per unit and a multiplier of 2 give 30.
  if (type_ == ImageType::Sliced)
    return (sprite_->Border().left + sprite_->Border().right) / (sprite_->PixelsPerUnit() * ppuMultiplier_);
  return sprite_->Size().x;
}

float Image::PreferredHeight() const {
  if (!sprite_) return 0.0f;
  if (type_ == ImageType::Sliced)
    return (sprite_->Border().bottom + sprite_->Border().top) / (sprite_->PixelsPerUnit() * ppuMultiplier_);
  return sprite_->Size().y;
}

void Image::UvBounds(Vec2& lo, Vec2& hi) const {
  if (!sprite_) {
    lo = Vec2(0.0f);
    hi = Vec2(1.0f);
    return;
  }
  const UiRect& r = sprite_->TexelRect();
  lo = sprite_->Uv(r.Min());
  hi = sprite_->Uv(r.Max());
}

// Fits the largest rect of the sprite's aspect inside the given one and centres it. A 2:1 sprite
// in a 100 x 100 rect becomes 100 x 50, moved up by 25. Empty rects and sprites return early,
// which keeps the divisions below valid.
UiRect Image::AspectRect(const UiRect& rect) const {
  if (!preserveAspect_ || !sprite_ || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  const Vec2 s = sprite_->Size();
  if (s.x <= 0.0f || s.y <= 0.0f) return rect;
  const float aspect = s.x / s.y;
  UiRect r = rect;
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x += (rect.width - r.width) * 0.5f;
  } else {
    r.height = rect.width / aspect;
    r.y += (rect.height - r.height) * 0.5f;
  }
  return r;
}

void Image::BuildMesh(UiMesh& mesh, const UiRect& rect, float) {
  mesh.SetTexture(sprite_ ? sprite_->Texture() : nullptr);
  switch (type_) {
    case ImageType::Simple:
      BuildSimple(mesh, rect);
      break;
    case ImageType::Sliced:
      BuildSliced(mesh, rect);
      break;
    case ImageType::Filled:
      BuildFilled(mesh, rect);
      break;
  }
}

void Image::BuildSimple(UiMesh& mesh, const UiRect& rect) const {
  const UiRect r = AspectRect(rect);
  Vec2 uvLo, uvHi;
  UvBounds(uvLo, uvHi);
  mesh.AddQuad(r.Min(), r.Max(), uvLo, uvHi, Color());
}

void Image::BuildSliced(UiMesh& mesh, const UiRect& rect) const {
  if (!sprite_ || sprite_->Border().IsZero()) {
    BuildSimple(mesh, rect);
    return;
  }
  const UiBorder& b = sprite_->Border();
  const UiRect& tr = sprite_->TexelRect();
  // Rect units per border texel; a larger multiplier makes thinner borders.
  const float unit = 1.0f / (sprite_->PixelsPerUnit() * ppuMultiplier_);
  float left = b.left * unit, right = b.right * unit, bottom = b.bottom * unit, top = b.top * unit;
  // A rect smaller than the borders shrinks them evenly rather than overlapping them.
  if (left + right > rect.width && left + right > 0.0f) {
    // Borders of 20 and 30 in a width of 25 give k = 0.5, so they become 10 and 15 and the middle
    // column has no width.
    const float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0.0f) {
    const float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  // Four grid lines per axis bound the nine cells. xs and ys are in rect units, us and vs in
  // texels, and equal indices mark the same line in both.
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  const float us[4] = {tr.x, tr.x + b.left, tr.x + tr.width - b.right, tr.x + tr.width};
  const float vs[4] = {tr.y, tr.y + b.bottom, tr.y + tr.height - b.top, tr.y + tr.height};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      // Cells squeezed to nothing, or belonging to a side without a border, add no quad.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, sprite_->Uv({us[i], vs[j]}),
                   sprite_->Uv({us[i + 1], vs[j + 1]}), Color());
    }
  }
}

void Image::BuildFilled(UiMesh& mesh, const UiRect& rect) const {
  if (fillAmount_ <= 0.0f) return;
  const UiRect r = AspectRect(rect);
  Vec2 uvLo, uvHi;
  UvBounds(uvLo, uvHi);
  if (method_ == FillMethod::Radial360) {
    BuildRadial(mesh, r, uvLo, uvHi);
    return;
  }
  Vec2 lo = r.Min(), hi = r.Max(), tlo = uvLo, thi = uvHi;
  // Index into the vectors, so one piece of code serves both x and y.
  const int axis = method_ == FillMethod::Horizontal ? 0 : 1;
  const float f = fillAmount_;
  // Position and texture coordinate are cut by the same fraction, so the sprite is uncovered
  // rather than squeezed. With a width of 200 and an amount of 0.25 from the left, the quad is 50
  // wide and shows the first quarter. A nonzero origin keeps the far edge instead.
  if (fillOrigin_ == 0) {
    hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * f;
    thi[axis] = tlo[axis] + (thi[axis] - tlo[axis]) * f;
  } else {
    lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * f;
    tlo[axis] = thi[axis] - (thi[axis] - tlo[axis]) * f;
  }
  mesh.AddQuad(lo, hi, tlo, thi, Color());
}

// Builds a fan around the centre whose outer points lie on the rect's edge. Corners inside the
// sweep need their own points, or a triangle would cut straight across them.
void Image::BuildRadial(UiMesh& mesh, const UiRect& r, const Vec2& uvLo, const Vec2& uvHi) const {
  const Vec2 c = r.Center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Also protects the divisions by width and height in uvAt.
  if (hw <= 0.0f || hh <= 0.0f) return;
  auto uvAt = [&](const Vec2& p) { return uvLo + (uvHi - uvLo) * Vec2((p.x - r.x) / r.width, (p.y - r.y) / r.height); };
  // A full turn is simply the whole rect, so one quad replaces the fan.
  if (fillAmount_ >= 1.0f) {
    mesh.AddQuad(r.Min(), r.Max(), uvLo, uvHi, Color());
    return;
  }
  constexpr float kPi = std::numbers::pi_v<float>;
  // Start angles for bottom, right, top and left, counter-clockwise from the x axis; origins
  // outside 0 to 3 are clamped.
  const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
  const float start = starts[std::clamp(fillOrigin_, 0, 3)];
  const float sweep = fillAmount_ * 2.0f * kPi;
  const float dir = clockwise_ ? -1.0f : 1.0f;
  // The fan's rim: the start, every rect corner inside the sweep, the end (angles as offsets from the start).
  std::vector<float> offsets{0.0f};
  const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  for (float a : corners) {
    // Measures each corner from the start in the fill's direction, wrapped to one turn. For a
    // square filled clockwise from the bottom, the lower-left corner lies at pi/4 and the
    // upper-left at 3 pi/4; at half fill the sweep is pi, so both are kept and the right-hand
    // corners dropped.
    float off = (a - start) * dir;
    off = std::fmod(off, 2.0f * kPi);
    if (off < 0.0f) off += 2.0f * kPi;
    if (off > 0.0f && off < sweep) offsets.push_back(off);
  }
  offsets.push_back(sweep);
  // Corners were visited in a fixed order, not by distance from the start; an unsorted fan would
  // fold over itself.
  std::sort(offsets.begin(), offsets.end());
  auto rim = [&](float off) {
    const float a = start + dir * off;
    const float cx = std::cos(a), sy = std::sin(a);
    const float tx = std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f;
    const float ty = std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f;
    const float t = std::min(tx, ty);
    return c + Vec2(cx, sy) * t;
  };
  const std::uint32_t centre = mesh.AddVertex(c, uvAt(c), Color());
  std::uint32_t prev = mesh.AddVertex(rim(offsets[0]), uvAt(rim(offsets[0])), Color());
  for (size_t i = 1; i < offsets.size(); ++i) {
    const Vec2 p = rim(offsets[i]);
    const std::uint32_t v = mesh.AddVertex(p, uvAt(p), Color());
    // Neighbouring triangles share a rim vertex. Their winding follows the fill direction, so it
    // flips with clockwise_.
    mesh.AddTriangle(centre, prev, v);
    prev = v;
  }
}

}  // namespace eng
