/*
 * Turns a press, or the key axes when nothing is pressed, into a two-axis direction, and moves the
 * background and handle to match. Enabled sticks register in a per-world list; ProcessPointer then
 * runs the frame: it may start a press, steers while one lasts, and ends it through Release. The
 * pressed flag decides which source owns the axes. Start must see the background at its resting
 * place, since that is where a floating one returns.
 */
#include "engine/ui/joystick.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_renderer.h"

namespace eng {
namespace {

// The world's enabled joysticks, in its Joysticks slot.
struct EnabledJoysticks : WorldSystem {
  static constexpr SystemSlot kSlot = SystemSlot::Joysticks;
  std::vector<Joystick*> list;
};

CanvasGroup* GroupOn(Node& node) {
  if (auto* g = node.GetComponent<CanvasGroup>()) return g;
  return node.AddComponent<CanvasGroup>();
}

}  // namespace

// Hands out the live list: enabling or disabling a stick while looping over it changes the vector
// under the loop.
const std::vector<Joystick*>& Joystick::EnabledIn(const World& world) {
  static const std::vector<Joystick*> kNone;  // empty and immutable: shares nothing between worlds
  const auto* enabled = world.FindSystem<EnabledJoysticks>();
  return enabled ? enabled->list : kNone;
}

void Joystick::Awake() {
  RectTransform::Of(GetNode());
  GroupOn(GetNode());
}

void Joystick::Start() {
  if (!background_) MakeDefaultVisuals();
  // Default visuals bypass SetBackground, so their home is recorded here.
  if (RectTransform* bg = background_.Get()) {
    home_ = bg->AnchoredPosition();
    homeKnown_ = true;
  }
  ShowBackground(!floating_);
}

void Joystick::OnEnable() {
  // Lasts for one ProcessPointer call, so a held press refused then is not picked up later by
  // dragging.
  adoptHeldPress_ = true;
  GetWorld().EnsureSystem<EnabledJoysticks>([] { return std::make_unique<EnabledJoysticks>(); }).list.push_back(this);
}

void Joystick::OnDisable() {
  // Clears the axes and the press first, so a disabled stick does not keep reporting its last
  // direction.
  Release();
  if (auto* enabled = GetWorld().FindSystem<EnabledJoysticks>()) std::erase(enabled->list, this);
}

void Joystick::MakeDefaultVisuals() {
  RectTransform* bg = RectTransform::CreateChild(GetNode(), "Background");
  bg->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
  bg->SetSizeDelta({320.0f, 320.0f});
  auto* ring = bg->GetNode().AddComponent<Image>();
  ring->SetSprite(UiRenderer::Of(GetWorld()).Sprites().Ring(256, 18));
  ring->SetColor({1.0f, 1.0f, 1.0f, 0.7f});
  // As a raycast target the ring would take the press itself, and ProcessPointer ignores presses
  // that went to the UI.
  ring->SetRaycastTarget(false);
  RectTransform* knob = RectTransform::CreateChild(bg->GetNode(), "Handle");
  knob->SetSizeDelta({150.0f, 150.0f});
  auto* disc = knob->GetNode().AddComponent<Image>();
  disc->SetSprite(UiRenderer::Of(GetWorld()).Sprites().Circle(128));
  disc->SetColor({1.0f, 1.0f, 1.0f, 0.85f});
  disc->SetRaycastTarget(false);
  background_.Reset(bg);
  handle_.Reset(knob);
}

void Joystick::SetBackground(RectTransform* rt) {
  background_.Reset(rt);
  homeKnown_ = false;
  if (rt) {
    home_ = rt->AnchoredPosition();
    homeKnown_ = true;
  }
}

void Joystick::SetFloating(bool f) {
  floating_ = f;
  ShowBackground(pressed_ || !floating_);
}

// The result is above zero even with no background or one of no width, because Steer divides by
// it.
float Joystick::Radius() const {
  if (radius_ > 0.0f) return radius_;
  const RectTransform* bg = background_.Get();
  const float r = bg ? bg->Size().x * 0.5f : 0.0f;
  return r > 0.0f ? r : 100.0f;
}

CanvasGroup* Joystick::Group() const { return GetNode().GetComponent<CanvasGroup>(); }

float Joystick::Opacity() const {
  const CanvasGroup* g = Group();
  return g ? g->Alpha() : 1.0f;
}

void Joystick::SetOpacity(float alpha) { GroupOn(GetNode())->SetAlpha(alpha); }

Vec3 Joystick::WorldPosition() const {
  if (const RectTransform* bg = background_.Get()) return bg->WorldCenter();
  return GetNode().Position();
}

Vec2 Joystick::ScreenPosition() const {
  Vec2 screen{0.0f};
  if (const RectTransform* bg = background_.Get()) {
    LocalToScreenPoint(bg->GetNode(), bg->Rect().Center(), screen);
  } else {
    LocalToScreenPoint(GetNode(), Vec2(0.0f), screen);
  }
  return screen;
}

// Hides through alpha on the background's own group, leaving its node enabled and the opacity set
// on the joystick's node unchanged.
void Joystick::ShowBackground(bool show) {
  if (RectTransform* bg = background_.Get()) GroupOn(bg->GetNode())->SetAlpha(show ? 1.0f : 0.0f);
}

void Joystick::MoveBackgroundTo(const Vec2& screen) {
  RectTransform* bg = background_.Get();
  if (!bg || !bg->GetNode().Parent()) return;
  Vec2 p;
  if (!ScreenToLocalPoint(*bg->GetNode().Parent(), screen, p)) return;
  // Put the rect's centre (not its pivot) under the thumb.
  const Vec2 centreOffset = bg->Rect().Center();
  // Layout position minus anchored position is the part the anchors add; subtracting it turns a
  // point in the parent's space into an anchored one. With anchored 0, layout -200 and a target of
  // -100, the result is 100.
  bg->SetAnchoredPosition(bg->AnchoredPosition() + (p - centreOffset) - bg->LayoutLocalPosition());
  // Steer converts the same screen point through this node within the frame, so the new position
  // must be applied now.
  bg->ApplyLayout();
}

// Sets the handle and the axes from the thumb's distance to the background's centre. At radius
// 160, an offset of 240 gives 1.5, cut to length 1 with the handle at 160; an offset of 12 gives
// 0.075, which moves the handle but reads zero under the default dead zone.
void Joystick::Steer(const Vec2& screen) {
  RectTransform* bg = background_.Get();
  Vec2 offset{0.0f};
  if (bg) {
    Vec2 local;
    if (ScreenToLocalPoint(bg->GetNode(), screen, local)) offset = local - bg->Rect().Center();
  } else {
    ScreenToLocalPoint(GetNode(), screen, offset);
  }
  const float radius = Radius();
  Vec2 v = offset / radius;
  const float length = glm::length(v);
  if (length > 1.0f) v /= length;
  if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(v * radius);
  axes_ = glm::length(v) < deadZone_ ? Vec2(0.0f) : v;
}

void Joystick::Release() {
  pressed_ = false;
  axes_ = Vec2(0.0f);
  if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(Vec2(0.0f));
  // A fixed background is not moved, and without a known home a floating one stays where it is.
  if (RectTransform* bg = background_.Get(); bg && floating_ && homeKnown_) bg->SetAnchoredPosition(home_);
  ShowBackground(!floating_);
}

void Joystick::ProcessPointer(const Input& input, bool pressOverUi) {
  const Vec2 pos = input.PointerPosition();
  // A press already held when the stick comes on (the level started under the finger) is taken as
  // if it began now, from where the finger is.
  const bool newPress = input.PointerDown() || (adoptHeldPress_ && input.PointerHeld());
  adoptHeldPress_ = false;
  if (!pressed_ && newPress && !pressOverUi) {
    Vec2 local;
    const RectTransform* area = GetNode().GetComponent<RectTransform>();
    if (area && ScreenToLocalPoint(GetNode(), pos, local) && area->Rect().Contains(local)) {
      pressed_ = true;
      // Moving before Steer puts the centre under the thumb, so a floating stick starts from zero
      // rather than jumping.
      if (floating_) MoveBackgroundTo(pos);
      ShowBackground(true);
    }
  }
  if (pressed_) {
    Steer(pos);
    // The held check also ends a press whose up event did not arrive in this call. Release clears
    // the pressed flag, so the keys below drive the axes in this same frame.
    if (input.PointerUp() || !input.PointerHeld()) Release();
  }
  if (!pressed_) {
    const Vec2 keys = glm::clamp(input.KeyAxes(), Vec2(-1.0f), Vec2(1.0f));
    axes_ = glm::length(keys) < deadZone_ ? Vec2(0.0f) : keys;
  }
}

}  // namespace eng
