/*
 * Moves a single focus among the buttons and toggles of the current scope and presses the focused
 * one on submit. Each input phase the hook runs Process(), which first settles the scope and its
 * focus in UpdateScope(), then applies pushes, steps and submit, and last brings the outline in
 * line with the result. Move(), Step() and the default choice all pick from Candidates(), so they
 * agree on what can be focused. When the scope changes, a small stack of left scopes lets a
 * returning one find its widget again.
 */
#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_renderer.h"

namespace eng {

namespace {

constexpr int kOutlineRadius = 14;
const Color kOutlineColor{1.0f, 0.82f, 0.2f, 1.0f};

// Buttons and toggles take the focus: what a click presses. Sliders here are read-outs.
bool Pressable(const Selectable& s) {
  return dynamic_cast<const Button*>(&s) != nullptr || dynamic_cast<const Toggle*>(&s) != nullptr;
}

// Accepts null, so callers can pass a preferred or focused widget without checking it first.
bool Live(const Selectable* s) { return s && s->IsActiveAndEnabled() && s->GetNode().ActiveInHierarchy(); }

bool Under(const Node& node, const Node* root) {
  for (const Node* n = &node; n; n = n->Parent()) {
    if (n == root) return true;
  }
  return false;
}

// The widget's centre on the screen; false when it has no place there yet.
bool ScreenCentre(const Selectable& s, Vec2& centre) {
  const RectTransform* rect = s.GetNode().GetComponent<RectTransform>();
  if (!rect) return false;
  return LocalToScreenPoint(s.GetNode(), rect->Rect().Center(), centre);
}

}  // namespace

UiFocus::UiFocus(World& world) : world_(world) {
  // Through the world rather than `this`: the hook outlives nothing, it finds the system each frame.
  World* w = &world;
  hook_ = world.AddHook(Phase::Input, [w] {
    if (UiFocus* focus = UiFocus::Find(*w)) focus->Process();
  });
}

UiFocus::~UiFocus() { world_.RemoveHook(hook_); }

UiFocus& UiFocus::Of(World& world) {
  return world.EnsureSystem<UiFocus>([&world] { return std::make_unique<UiFocus>(world); });
}

UiFocus* UiFocus::Find(const World& world) { return world.FindSystem<UiFocus>(); }

Selectable* UiFocus::Focused() const { return focused_.Get(); }

Node* UiFocus::ScopeRoot() const { return scopeRoot_.Get(); }

bool UiFocus::OutlineShown() const { return outlined_.Get() != nullptr; }

// Collected afresh from the tree on each call, so widgets that were hidden, disabled or added
// since the last frame are accounted for.
std::vector<Selectable*> UiFocus::Candidates() const {
  std::vector<Selectable*> out;
  const Node* root = scopeRoot_.Get();
  if (!root) return out;
  for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
    if (Pressable(*s) && Live(s) && s->IsInteractable()) out.push_back(s);
  }
  return out;
}

void UiFocus::Process() {
  // The flag describes one frame only, so it is cleared before anything can press.
  submitTaken_ = false;
  UpdateScope();
  const Input& input = world_.GetInput();
  if (input.PointerDown()) pointerHidden_ = true;
  if (scopeRoot_ && scope_.navigable) {
    // A key or pad input after the pointer only brings the outline back.
    const Vec2 push = Push();
    const bool keyed = push != Vec2(0.0f) || input.FocusStep() != 0 || input.SubmitPressed();
    // With nothing focused there is no outline to bring back, so the input falls through and acts
    // at once.
    if (keyed && pointerHidden_ && focused_) {
      pointerHidden_ = false;
    } else {
      if (keyed) pointerHidden_ = false;
      if (push != Vec2(0.0f)) Move(push);
      if (input.FocusStep() != 0) Step(input.FocusStep());
      if (input.SubmitPressed()) submitTaken_ = Submit();
    }
  } else if (input.SubmitPressed()) {
    submitTaken_ = Submit();
  }
  Selectable* shown = scope_.navigable && !pointerHidden_ ? focused_.Get() : nullptr;
  // Runs only on a change: the old outline goes off before the new one comes on, and either side
  // may be null.
  if (shown != outlined_.Get()) {
    ShowOutline(outlined_.Get(), false);
    ShowOutline(shown, true);
    outlined_.Reset(shown);
  }
}

void UiFocus::RememberLeft(const Node* next) {
  Node* root = scopeRoot_.Get();
  Selectable* focused = focused_.Get();
  // Dropping dead entries first also means that a null `next` cannot match an entry whose root is
  // gone.
  std::erase_if(left_, [](const LeftFocus& l) { return !l.root.Get() || !l.widget.Get(); });
  // Back to a scope below: the ones above it have closed.
  for (size_t i = 0; i < left_.size(); ++i) {
    if (left_[i].root.Get() == next) {
      // Keeps the entry for `next` itself on top, where TakeLeft() looks for it. With A and B
      // remembered under dialog C, going back to A leaves just A.
      left_.resize(i + 1);
      return;
    }
  }
  if (!root || !focused || !scope_.navigable) return;
  // A full stack gives up its oldest entry, the scope least likely to be next.
  if (left_.size() >= kRememberedScopes) left_.erase(left_.begin());
  left_.push_back({Ref<Node>(root), Ref<Selectable>(focused)});
}

void UiFocus::Forget(const Node* root) {
  std::erase_if(left_, [root](const LeftFocus& l) { return l.root.Get() == root; });
}

// Only the top entry is checked, because RememberLeft() has already cut the stack down to the
// returning scope. The entry is popped even if its widget can no longer be used.
Selectable* UiFocus::TakeLeft(const Node* root) {
  if (left_.empty() || left_.back().root.Get() != root) return nullptr;
  Selectable* widget = left_.back().widget.Get();
  left_.pop_back();
  return widget && Live(widget) && Under(widget->GetNode(), root) ? widget : nullptr;
}

void UiFocus::UpdateScope() {
  FocusScope scope = source_ ? source_() : FocusScope{};
  if (scope.root != scopeRoot_.Get()) {
    // Must come before the two resets below, since it reads the old root and the old focus.
    RememberLeft(scope.root);
    scopeRoot_.Reset(scope.root);
    SetFocused(nullptr);
    // Taken once the scope's widgets answer: a form coming back may still be fading in.
    returnTo_.Reset(scope.navigable ? TakeLeft(scope.root) : nullptr);
    // With focusOnFirstMove and no widget to return to, no default is pending, and the focus stays
    // empty until Move() or Step() sets it.
    pendingDefault_ = !scope.focusOnFirstMove || returnTo_.Get();
    // A direction still held from before (driving into a result screen) moves nothing until let go.
    heldDirection_ = Direction(world_.GetInput().KeyAxes());
    // Adding frame time to minus infinity leaves it there, so Push() never reaches the repeat time
    // until the direction changes and restarts the count at zero.
    heldSeconds_ = -std::numeric_limits<float>::infinity();
  }
  scope_ = scope;
  if (!scope_.root) return;
  Selectable* focused = focused_.Get();
  if (!scope_.navigable) {
    // Only the preferred widget, interactable or not: the submit key presses it once it can be.
    Selectable* preferred =
        Live(scope_.preferred) && Under(scope_.preferred->GetNode(), scope_.root) ? scope_.preferred : nullptr;
    if (preferred != focused) SetFocused(preferred);
    return;
  }
  if (focused) {
    const std::vector<Selectable*> candidates = Candidates();
    if (std::find(candidates.begin(), candidates.end(), focused) != candidates.end()) return;
    // Gone, hidden or no longer pressable: the scope's first choice again.
    SetFocused(nullptr);
    pendingDefault_ = true;
  }
  if (!pendingDefault_) return;
  const std::vector<Selectable*> candidates = Candidates();
  if (candidates.empty()) return;  // a form still fading in: try again next frame
  const auto among = [&candidates](const Selectable* s) {
    return s && std::find(candidates.begin(), candidates.end(), s) != candidates.end();
  };
  Selectable* back = returnTo_.Get();
  // Order of choice: the widget the scope had before, then its preferred one, then the first
  // candidate.
  SetFocused(among(back) ? back : among(scope_.preferred) ? scope_.preferred : candidates.front());
  returnTo_.Reset(nullptr);
  pendingDefault_ = false;
}

void UiFocus::SetFocused(Selectable* widget) { focused_.Reset(widget); }

// The stronger axis wins and a tie goes to the horizontal: (0.6, -0.8) gives (0, -1), while (0.3,
// 0.4) is under the threshold and gives none.
Vec2 UiFocus::Direction(const Vec2& axes) {
  if (std::max(std::abs(axes.x), std::abs(axes.y)) < kPushThreshold) return Vec2(0.0f);
  return std::abs(axes.x) >= std::abs(axes.y) ? Vec2(axes.x > 0 ? 1.0f : -1.0f, 0.0f)
                                              : Vec2(0.0f, axes.y > 0 ? 1.0f : -1.0f);
}

Vec2 UiFocus::Push() {
  const Vec2 direction = Direction(world_.GetInput().KeyAxes());
  if (direction != heldDirection_) {
    heldDirection_ = direction;
    heldSeconds_ = 0.0f;
    nextRepeat_ = kRepeatDelay;
    return direction;
  }
  if (direction == Vec2(0.0f)) return direction;
  heldSeconds_ += world_.GetTime().UnscaledDeltaTime();
  if (heldSeconds_ < nextRepeat_) return Vec2(0.0f);
  // Advancing the due time by the interval, not from the current moment, keeps the rhythm steady:
  // repeats fall due at 0.4, 0.55 and 0.7 seconds.
  nextRepeat_ += kRepeatInterval;
  return direction;
}

// Scores each candidate ahead of the focused widget, or of the screen centre when nothing is
// focused, and takes the lowest score.
bool UiFocus::Move(const Vec2& direction) {
  if (direction == Vec2(0.0f)) return false;
  const std::vector<Selectable*> candidates = Candidates();
  if (candidates.empty()) return false;
  Selectable* from = focused_.Get();
  Vec2 origin =
      Vec2(static_cast<float>(world_.GetScreen().Width()), static_cast<float>(world_.GetScreen().Height())) * 0.5f;
  if (from && !ScreenCentre(*from, origin)) return false;
  const Vec2 dir = glm::normalize(direction);
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* s : candidates) {
    Vec2 centre;
    if (s == from || !ScreenCentre(*s, centre)) continue;
    const Vec2 d = centre - origin;
    const float along = glm::dot(d, dir);
    // Skips widgets behind or level with the origin; half a pixel of slack keeps rounding in a row
    // from counting as ahead.
    if (along <= 0.5f) continue;
    // Straight ahead beats nearer but off to the side.
    const float aside = std::abs(d.x * dir.y - d.y * dir.x);
    // A widget 100 ahead and 40 aside scores 180 and loses to one 150 straight ahead, which scores
    // 150.
    const float score = along + 2.0f * aside;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  // From nothing, a push with nothing that way still brings the focus in.
  if (!best && !from)
    best = std::find(candidates.begin(), candidates.end(), scope_.preferred) != candidates.end() ? scope_.preferred
                                                                                                 : candidates.front();
  if (!best) return false;
  SetFocused(best);
  pendingDefault_ = false;
  return true;
}

bool UiFocus::Step(int step) {
  const std::vector<Selectable*> candidates = Candidates();
  if (candidates.empty() || step == 0) return false;
  const auto count = static_cast<long>(candidates.size());
  const auto at = std::find(candidates.begin(), candidates.end(), focused_.Get());
  long index = 0;
  if (at != candidates.end()) {
    // Adding the count keeps the remainder from going negative: from index 0 of 3, a step back
    // gives (0 - 1 + 3) % 3 = 2. Only the sign of the step matters.
    index = ((at - candidates.begin()) + (step > 0 ? 1 : -1) + count) % count;
  } else if (step < 0) {
    index = count - 1;
  }
  SetFocused(candidates[static_cast<size_t>(index)]);
  pendingDefault_ = false;
  return true;
}

bool UiFocus::Submit() {
  Selectable* s = focused_.Get();
  // Focus alone is not enough: a scope that is not navigable may focus its preferred widget before
  // it is interactable.
  if (!Live(s) || !s->IsInteractable()) return false;
  PointerEvent e;
  ScreenCentre(*s, e.position);
  e.pressPosition = e.position;
  // The same path as a click: the widget's own handler decides what a press does.
  s->OnPointerClick(e);
  return true;
}

void UiFocus::ShowOutline(Selectable* widget, bool shown) {
  if (!widget) return;
  Node& node = widget->GetNode();
  // The outline node is made the first time a widget shows it, then only switched on and off.
  Node* outline = node.Find(kOutlineName);
  if (!outline) {
    if (!shown) return;
    RectTransform* rect = RectTransform::CreateChild(node, kOutlineName);
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect->SetAnchoredPosition(Vec2(0.0f));
    // The anchors stretch the outline over the widget, so the size delta is the extra size: 28
    // units, 14 for each side.
    rect->SetSizeDelta(Vec2(2.0f * kOutlineMargin));
    outline = &rect->GetNode();
    outline->SetLayer(node.Layer());
    auto* image = outline->AddComponent<Image>();
    image->SetSprite(UiRenderer::Of(world_).Sprites().RoundedRect(kOutlineRadius));
    image->SetType(ImageType::Sliced);
    image->SetFillCenter(false);
    image->SetColor(kOutlineColor);
    image->SetRaycastTarget(false);
    // Keeps a layout on the widget from giving the outline a place among its real children.
    outline->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  }
  outline->SetActive(shown);
}

}  // namespace eng
