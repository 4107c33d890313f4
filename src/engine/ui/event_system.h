// EventSystem: the pointer for the UI, once per frame in the world's input phase. It hit-tests the
// raycast targets of every screen-space canvas (by sorting order, then drawing order, later on top),
// sends enter/exit, press, drag, release and click to the handler above the top-most hit, and then
// lets the on-screen joysticks take a press that no UI element took. A canvas group that does not
// block raycasts lets the pointer through; one that is not interactable leaves its widgets deaf
// (they still block what is under them). World-space canvases are display-only. In a world that
// does not draw it also lays out and places the screen-space canvases, where their draw would have.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class Canvas;
class Graphic;

class EventSystem : public Component {
 public:
  // The world's event system; made on a root node "EventSystem" when no enabled one exists.
  // A world has one at a time: a second one enabled while the first is live stays idle, so no
  // press is handled twice.
  static EventSystem* Ensure(World& world);
  static EventSystem* Find(const World& world);

  struct Hit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
  };
  // Raycast targets under a screen position, top-most first.
  static std::vector<Hit> RaycastAll(const World& world, const Vec2& screen);
  // Whether a screen position is over any UI element that receives the pointer.
  static bool IsPointerOverUI(const World& world, const Vec2& screen);

  // One frame of pointer handling (the input hook calls it).
  void Process();
  // The press of the current frame (or the one still held) went to a UI element.
  bool PressOverUI() const { return pressOverUi_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct HookState {
    EventSystem* owner = nullptr;
  };
  static PointerHandler* HandlerFor(const Graphic* graphic, Component** component);
  static PointerHandler* Live(const Ref<Component>& ref);

  // With the world not drawing, the layout hook lays out and places the canvases a draw would.
  void LayOutUndrawn();

  std::shared_ptr<HookState> hookState_;
  int hookToken_ = 0;
  int layoutHookToken_ = 0;

  Ref<Component> hovered_;
  Ref<Component> pressed_;
  bool pressing_ = false;
  bool pressOverUi_ = false;
  Vec2 pressPosition_{0.0f};
  Vec2 lastPosition_{0.0f};
};

}  // namespace eng
