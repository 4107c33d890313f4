/*
 * Turns one pointer position per frame into calls on the handler nearest above the top-most hit
 * graphic. A slot in the world names the event system in charge, and the others return early from
 * their hooks. The hooks reach their system through shared state whose owner is cleared on
 * disable, so they can stay registered while it is off. Hovered and pressed components are held as
 * Refs and checked again before use, because they can be disabled or destroyed between frames.
 */
#include "engine/ui/event_system.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_geometry.h"

namespace eng {

namespace {

// Which event system of the world handles the pointer, in its PointerEvents slot.
struct PointerEvents : WorldSystem {
  static constexpr SystemSlot kSlot = SystemSlot::PointerEvents;
  EventSystem* current = nullptr;
};

PointerEvents& PointerEventsOf(World& world) {
  return world.EnsureSystem<PointerEvents>([] { return std::make_unique<PointerEvents>(); });
}

}  // namespace

EventSystem* EventSystem::Find(const World& world) {
  const auto* events = world.FindSystem<PointerEvents>();
  return events ? events->current : nullptr;
}

EventSystem* EventSystem::Ensure(World& world) {
  if (EventSystem* es = Find(world)) return es;
  return world.CreateNode("EventSystem")->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
  PointerEvents& events = PointerEventsOf(GetWorld());
  // Claims the slot only when it is free; a later system waits until Process finds the slot empty.
  if (!events.current) events.current = this;
  // Enabling again after a disable finds the old hooks still registered, so only the owner is
  // restored. Adding new ones would run Process twice a frame.
  if (hookState_) {
    hookState_->owner = this;
    return;
  }
  hookState_ = std::make_shared<HookState>();
  hookState_->owner = this;
  std::weak_ptr<HookState> weak = hookState_;
  hookToken_ = GetWorld().AddHook(Phase::Input, [weak] {
    if (auto s = weak.lock(); s && s->owner) s->owner->Process();
  });
  layoutHookToken_ = GetWorld().AddHook(Phase::Layout, [weak] {
    if (auto s = weak.lock(); s && s->owner) s->owner->LayOutUndrawn();
  });
}

void EventSystem::LayOutUndrawn() {
  // A drawn frame lays its canvases out as it draws them; game code reads the rects and their world
  // positions between frames all the same.
  if (GetWorld().Drawing()) return;
  for (Canvas* c : Canvas::DrawingCanvases(GetWorld())) {
    // The root's UpdateLayout covers its nested canvases, including those that draw themselves.
    if (!c->IsRootCanvas()) continue;
    c->UpdateLayout();
    c->PlaceUndrawn();
  }
}

void EventSystem::OnDisable() {
  if (auto* events = GetWorld().FindSystem<PointerEvents>(); events && events->current == this)
    events->current = nullptr;
  // The hook stays (removing it could happen inside it, from a click handler); it idles instead.
  if (hookState_) hookState_->owner = nullptr;
  // An interrupted hover or press is dropped without exit, release or click calls.
  hovered_.Reset();
  pressed_.Reset();
  pressing_ = false;
  pressOverUi_ = false;
}

// Destroys are deferred to the end of the frame, outside the hooks, so the hook can go now.
void EventSystem::OnDestroy() {
  if (hookToken_ != 0) GetWorld().RemoveHook(hookToken_);
  if (layoutHookToken_ != 0) GetWorld().RemoveHook(layoutHookToken_);
  hookToken_ = layoutHookToken_ = 0;
  hookState_.reset();
}

// Lays out the roots before testing, so hits use current rects even though this runs ahead of the
// frame's drawing. The group's interactable switch is not consulted here: a graphic under such a
// group still counts as a hit.
std::vector<EventSystem::Hit> EventSystem::RaycastAll(const World& world, const Vec2& screen) {
  std::vector<Hit> hits;
  std::vector<Canvas*> canvases = Canvas::DrawingCanvases(world);
  for (Canvas* c : canvases) {
    if (c->IsRootCanvas()) c->UpdateLayout();
  }
  std::vector<Canvas::Item> items;
  // Walk from the top: last canvas, last drawn graphic first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    if (canvas->RenderMode() == CanvasRenderMode::WorldSpace) continue;
    items.clear();
    canvas->CollectGraphics(items);
    for (auto g = items.rbegin(); g != items.rend(); ++g) {
      if (!g->graphic->RaycastTarget() || !g->blocksRaycasts) continue;
      Vec2 local;
      if (!ScreenToLocalPoint(g->graphic->GetNode(), screen, local)) continue;
      if (g->graphic->Raycast(local)) hits.push_back({g->graphic, canvas});
    }
  }
  return hits;
}

bool EventSystem::IsPointerOverUI(const World& world, const Vec2& screen) { return !RaycastAll(world, screen).empty(); }

// Climbs from the hit graphic, so a press on a label inside a button reaches the button. A
// disabled handler is passed over and the search goes on upward, where an enabled ancestor may
// take the event. The component is returned as well because Refs track components, not handlers.
PointerHandler* EventSystem::HandlerFor(const Graphic* graphic, Component** component) {
  for (const Node* n = &graphic->GetNode(); n; n = n->Parent()) {
    for (size_t i = 0; i < n->ComponentCount(); ++i) {
      Component* c = n->ComponentAt(i);
      auto* h = dynamic_cast<PointerHandler*>(c);
      if (h && c->IsActiveAndEnabled()) {
        *component = c;
        return h;
      }
    }
  }
  *component = nullptr;
  return nullptr;
}

PointerHandler* EventSystem::Live(const Ref<Component>& ref) {
  Component* c = ref.Get();
  return c && c->IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

void EventSystem::Process() {
  // Take over from a current one that went away; stay idle beside a live one.
  PointerEvents& events = PointerEventsOf(GetWorld());
  if (!events.current) events.current = this;
  if (events.current != this) return;
  const Input& input = GetWorld().GetInput();
  const Vec2 pos = input.PointerPosition();

  const std::vector<Hit> hits = RaycastAll(GetWorld(), pos);
  Component* overComponent = nullptr;
  PointerHandler* over = hits.empty() ? nullptr : HandlerFor(hits.front().graphic, &overComponent);

  PointerEvent e;
  e.position = pos;
  e.pressPosition = pressPosition_;
  // Compares components, so moving between two graphics under the same handler sends neither exit
  // nor enter.
  if (hovered_.Get() != overComponent) {
    if (PointerHandler* old = Live(hovered_)) old->OnPointerExit(e);
    hovered_.Reset(overComponent);
    if (over) over->OnPointerEnter(e);
  }

  if (input.PointerDown()) {
    pressing_ = true;
    // Any hit counts, even one with no handler above it, so a plain panel also keeps the press
    // from the joysticks.
    pressOverUi_ = !hits.empty();
    // Setting the last position here means the press itself makes no drag.
    pressPosition_ = lastPosition_ = pos;
    pressed_.Reset(overComponent);
    e.pressPosition = pos;
    if (over) over->OnPointerDown(e);
  }
  if (pressing_ && (input.PointerHeld() || input.PointerUp()) && pos != lastPosition_) {
    e.delta = pos - lastPosition_;
    lastPosition_ = pos;
    // The drag goes to the pressed handler even after the pointer has left it. A move from (100,
    // 200) to (103, 198) gives a delta of (3, -2), which is cleared afterwards so release and
    // click carry none.
    if (PointerHandler* h = Live(pressed_)) h->OnDrag(e);
    e.delta = Vec2(0.0f);
  }
  // A pointer no longer held ends the press even if no release was reported. Down and up in one
  // frame give both a press and a click.
  if (pressing_ && (input.PointerUp() || !input.PointerHeld())) {
    PointerHandler* h = Live(pressed_);
    if (h) h->OnPointerUp(e);
    // Release comes before click, and the click needs the pointer to be over the component that
    // took the press.
    if (h && pressed_.Get() == overComponent) h->OnPointerClick(e);
    pressed_.Reset();
    pressing_ = false;
  }

  // Runs before the flag is cleared below, so on the release frame the joysticks still see that
  // the press belonged to the UI.
  for (Joystick* j : Joystick::EnabledIn(GetWorld())) j->ProcessPointer(input, pressOverUi_);
  if (!pressing_) pressOverUi_ = false;
}

}  // namespace eng
