// The keyboard and gamepad focus of the UI: one focused button or toggle inside the scope the game
// names (the top form: a dialog, a screen), outlined while it is shown. Once a frame in the input
// phase it asks for the scope and reads the input: the key axes move the focus to the nearest widget
// in their direction (once per push, then repeating while held), Tab steps along the widgets in order,
// and the submit key presses the focused one the way a click does. A press of the pointer hides the
// outline until the next key or pad input, whose first move or submit only brings it back. A scope
// that comes back (a dialog over it closed) gets back the widget it had, where the player left it;
// the owner of a scope that closes says so with Forget(), so that it opens again on its default.
//
//   UiFocus::Of(world).SetScopeSource([&] { return FocusScope{.root = &topForm, .preferred = okButton}; });
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world_system.h"

namespace eng {

class Node;
class Selectable;
class World;

struct FocusScope {
  // The widgets under this node take the focus; none when null.
  Node* root = nullptr;
  // Focused when the scope comes (and again when the focus is lost); else the first widget.
  Selectable* preferred = nullptr;
  // The key axes and Tab move the focus and the outline shows it. A scope that is not navigable
  // leaves the axes to the game (they steer) and only ever focuses `preferred`, for the submit key.
  bool navigable = true;
  // Nothing is focused until the first move, so the submit key stays free for the scope's owner
  // (a start screen that starts on it).
  bool focusOnFirstMove = false;
};

class UiFocus : public WorldSystem {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::UiFocus;
  // Key axes past this on one axis are a push in that direction.
  static constexpr float kPushThreshold = 0.5f;
  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatInterval = 0.15f;
  // The outline stands this far (canvas units) outside the widget.
  static constexpr float kOutlineMargin = 14.0f;
  // The node the outline is drawn with, a child of the focused widget.
  static constexpr const char* kOutlineName = "FocusOutline";

  explicit UiFocus(World& world);
  ~UiFocus() override;
  // Made on first use, with its input hook.
  static UiFocus& Of(World& world);
  static UiFocus* Find(const World& world);

  using ScopeSource = std::function<FocusScope()>;
  // Asked once a frame; an empty source means no scope.
  void SetScopeSource(ScopeSource source) { source_ = std::move(source); }

  Selectable* Focused() const;
  Node* ScopeRoot() const;
  // The focused widget shows its outline.
  bool OutlineShown() const;
  // This frame's submit key pressed the focused widget, so nothing else should act on it.
  bool SubmitTaken() const { return submitTaken_; }

  // What the input drives, for games that steer the focus themselves. Each answers whether the focus
  // moved or a widget was pressed.
  bool Move(const Vec2& direction);
  bool Step(int step);
  bool Submit();
  // The widgets of the scope that can take the focus, in hierarchy order.
  std::vector<Selectable*> Candidates() const;
  // A scope that closed (as against one covered by the next) forgets the widget it had.
  void Forget(const Node* root);

  // One frame: the scope, then the pointer, the axes, Tab and the submit key (the input hook calls it).
  void Process();

 private:
  void UpdateScope();
  void SetFocused(Selectable* widget);
  void ShowOutline(Selectable* widget, bool shown);
  // Scopes covered by the next one keep their focused widget, a stack as deep as dialogs go: the
  // scope being left is pushed, or the stack drops to `next` when it is below.
  void RememberLeft(const Node* next);
  // The widget a scope coming back had, taken off the stack; null if none, or if it went.
  Selectable* TakeLeft(const Node* root);
  // The axes as one of the four directions, or none.
  static Vec2 Direction(const Vec2& axes);
  // Reads the axes as a push: the first frame of a direction, and its repeats while held.
  Vec2 Push();

  World& world_;
  int hook_ = 0;
  ScopeSource source_;
  FocusScope scope_;
  Ref<Node> scopeRoot_;
  Ref<Selectable> focused_;
  Ref<Selectable> outlined_;
  struct LeftFocus {
    Ref<Node> root;
    Ref<Selectable> widget;
  };
  static constexpr size_t kRememberedScopes = 8;
  std::vector<LeftFocus> left_;
  Ref<Selectable> returnTo_;  // the widget a scope that came back had, until it can take the focus
  bool pendingDefault_ = false;
  bool pointerHidden_ = false;
  bool submitTaken_ = false;
  Vec2 heldDirection_{0.0f};
  float heldSeconds_ = 0.0f;
  float nextRepeat_ = 0.0f;
};

}  // namespace eng
