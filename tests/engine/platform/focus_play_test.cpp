// The keyboard and gamepad focus of the UI through the real input path: SDL events pushed into a
// headless host move the focus over small forms of buttons, press the focused one and hide its outline
// after a mouse click.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/platform/app_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_focus.h"
#include "support/virtual_pad.h"

namespace {

using eng::Vec2;

constexpr float kDt = 0.02f;

SDL_Event Key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A 108 x 192 window over a 1080 x 1920 canvas (a tenth: 10 canvas units to a pixel). Forms are
// stacked; the top one is the focus scope.
class Focus : public ::testing::Test {
 protected:
  struct Form {
    eng::Node* root = nullptr;
    std::map<std::string, eng::Selectable*> widgets;
    eng::FocusScope scope;
  };

  void SetUp() override {
    ASSERT_TRUE(host.Start());
    eng::World& world = host.GetWorld();
    eng::EventSystem::Ensure(world);
    canvas = world.CreateNode("Canvas");
    canvas->SetLayer(eng::Layers::kUI);
    canvas->AddComponent<eng::Canvas>()->SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
    canvas->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
    eng::RectTransform::Of(*canvas);
    eng::UiFocus::Of(world).SetScopeSource([this] { return forms.empty() ? eng::FocusScope{} : forms.back().scope; });
    Frames(1);
  }

  // A form filling the screen; each widget is 200 x 120 canvas units centred at `at` from the centre.
  Form& Open(const std::vector<std::pair<std::string, Vec2>>& buttons, eng::FocusScope scope = {}) {
    Form form;
    eng::RectTransform* rect = eng::RectTransform::CreateChild(*canvas, "Form" + std::to_string(forms.size()));
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    form.root = &rect->GetNode();
    for (const auto& [name, at] : buttons) {
      eng::RectTransform* b = eng::RectTransform::CreateChild(*form.root, name);
      b->SetAnchoredPosition(at);
      b->SetSizeDelta({200, 120});
      b->GetNode().AddComponent<eng::Image>()->SetRaycastTarget(true);
      eng::Selectable* widget = nullptr;
      if (name.starts_with("toggle")) {
        widget = b->GetNode().AddComponent<eng::Toggle>();
      } else {
        auto* button = b->GetNode().AddComponent<eng::Button>();
        button->OnClick().AddListener([this, name] { clicks.push_back(name); });
        widget = button;
      }
      form.widgets[name] = widget;
    }
    scope.root = form.root;
    form.scope = scope;
    forms.push_back(form);
    return forms.back();
  }
  void Close() {
    host.GetWorld().Destroy(forms.back().root);
    forms.pop_back();
  }

  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void Frames(int n) { ASSERT_EQ(host.RunFrames(n, kDt), n); }
  // One key press and release, a frame each.
  void Tap(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    Push(Key(SDL_KEYDOWN, code, mod));
    Frames(1);
    Push(Key(SDL_KEYUP, code, mod));
    Frames(1);
  }
  std::string Focused() const {
    const eng::Selectable* s = eng::UiFocus::Of(const_cast<eng::AppHost&>(host).GetWorld()).Focused();
    return s ? s->GetNode().Name() : "";
  }
  bool OutlineShown(const std::string& name) { return OutlineShown(forms.back(), name); }
  static bool OutlineShown(Form& form, const std::string& name) {
    const eng::Node* outline = form.widgets[name]->GetNode().Find(eng::UiFocus::kOutlineName);
    return outline && outline->ActiveInHierarchy();
  }

  eng::AppHost host{{.width = 108, .height = 192, .headless = true}};
  eng::Node* canvas = nullptr;
  std::vector<Form> forms;
  std::vector<std::string> clicks;
};

// A dialog's grid:   top
//                left  right
//                  bottom
const std::vector<std::pair<std::string, Vec2>> kCross = {
    {"top", {0, 400}}, {"left", {-300, 0}}, {"right", {300, 0}}, {"bottom", {0, -400}}};

TEST_F(Focus, AFormFocusesItsMarkedDefaultElseItsFirstInteractableButton) {
  const struct {
    const char* name;
    const char* preferred;  // empty: none marked
    const char* disabled;   // empty: all interactable
    const char* focused;
  } cases[] = {
      {"no mark: the first button", "", "", "top"},
      {"the marked default", "right", "", "right"},
      {"a marked default that can not be pressed gives way to the first", "right", "right", "top"},
      {"the first can not be pressed: the next", "", "top", "left"},
  };
  for (const auto& c : cases) {
    Form& form = Open(kCross);
    if (*c.preferred) form.scope.preferred = form.widgets[c.preferred];
    if (*c.disabled) form.widgets[c.disabled]->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(Focused(), c.focused) << c.name;
    EXPECT_TRUE(OutlineShown(c.focused)) << c.name;
    Close();
    Frames(1);
    EXPECT_EQ(Focused(), "") << c.name;
  }
}

TEST_F(Focus, AFormOpensOnItsDefaultAndClosingItGivesTheFormBelowTheWidgetThePlayerLeft) {
  Form& below = Open(kCross);
  below.scope.preferred = below.widgets["bottom"];
  Frames(1);
  ASSERT_EQ(Focused(), "bottom");
  Tap(SDL_SCANCODE_UP);  // the player moves on
  ASSERT_EQ(Focused(), "top");
  Open({{"ok", {0, 0}}, {"cancel", {0, -300}}});
  Frames(1);
  EXPECT_EQ(Focused(), "ok");
  EXPECT_TRUE(OutlineShown("ok"));
  for (const char* name : {"top", "left", "right", "bottom"}) EXPECT_FALSE(OutlineShown(forms.front(), name)) << name;
  Tap(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Focused(), "cancel");
  Open({{"yes", {0, 0}}});  // a third over both
  Frames(1);
  EXPECT_EQ(Focused(), "yes");
  Close();
  Frames(1);
  EXPECT_EQ(Focused(), "cancel");
  Close();
  Frames(1);
  EXPECT_EQ(Focused(), "top") << "not the form's default: where the player left it";
}

TEST_F(Focus, ArrowsAndTheDpadMoveToTheNearestButtonThatWay) {
  const struct {
    const char* from;
    SDL_Scancode key;
    const char* to;
  } cases[] = {
      {"top", SDL_SCANCODE_DOWN, "bottom"},  // straight ahead beats nearer but aside
      {"bottom", SDL_SCANCODE_UP, "top"},     {"left", SDL_SCANCODE_RIGHT, "right"},
      {"right", SDL_SCANCODE_DOWN, "bottom"}, {"left", SDL_SCANCODE_UP, "top"},
      {"bottom", SDL_SCANCODE_LEFT, "left"},  {"top", SDL_SCANCODE_UP, "top"},    // nothing further that way: it stays
      {"right", SDL_SCANCODE_RIGHT, "right"}, {"bottom", SDL_SCANCODE_W, "top"},  // WASD are the key axes as well
  };
  for (const auto& c : cases) {
    // A form of its own for each case, so the focus starts where the case does.
    Form& form = Open(kCross);
    form.scope.preferred = form.widgets[c.from];
    Frames(1);
    ASSERT_EQ(Focused(), c.from);
    Tap(c.key);
    EXPECT_EQ(Focused(), c.to) << c.from << " + " << SDL_GetScancodeName(c.key);
    Close();
    Frames(1);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Focus, AHeldDirectionMovesOnceThenRepeats) {
  Open({{"a", {0, 600}}, {"b", {0, 300}}, {"c", {0, 0}}, {"d", {0, -300}}, {"e", {0, -600}}});
  Frames(1);
  ASSERT_EQ(Focused(), "a");
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
  Frames(5);  // 0.1 s: within the repeat delay
  EXPECT_EQ(Focused(), "b");
  Frames(static_cast<int>(eng::UiFocus::kRepeatDelay / kDt));  // past the delay: it repeats
  EXPECT_EQ(Focused(), "c");
  Frames(static_cast<int>(eng::UiFocus::kRepeatInterval / kDt) + 1);
  EXPECT_EQ(Focused(), "d");
  Push(Key(SDL_KEYUP, SDL_SCANCODE_DOWN));
  Frames(30);
  EXPECT_EQ(Focused(), "d");

  // Held into a new form (driving when the result screen comes), the key moves nothing until let go.
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
  Open({{"first", {0, 300}}, {"second", {0, -300}}});
  Frames(40);
  EXPECT_EQ(Focused(), "first");
  Push(Key(SDL_KEYUP, SDL_SCANCODE_DOWN));
  Frames(1);
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focused(), "second");
}

TEST_F(Focus, TabStepsInOrderAndWrapsShiftTabGoesBack) {
  Open(kCross);
  Frames(1);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Tap(SDL_SCANCODE_TAB);
    seen.push_back(Focused());
  }
  Tap(SDL_SCANCODE_TAB, KMOD_LSHIFT);
  seen.push_back(Focused());
  EXPECT_EQ(seen, (std::vector<std::string>{"left", "right", "bottom", "top", "left", "top"}));
}

TEST_F(Focus, TheSubmitKeyPressesTheFocusedButtonAsAClickDoes) {
  Form& form = Open({{"ok", {0, 0}}, {"toggle", {0, -300}}});
  Frames(1);
  for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}) Tap(key);
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "ok"}));
  // A toggle flips, as under a click.
  auto* toggle = static_cast<eng::Toggle*>(form.widgets["toggle"]);
  Tap(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Focused(), "toggle");
  const bool was = toggle->IsOn();
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_NE(toggle->IsOn(), was);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Focus, AGamepadsDpadMovesAndItsAPresses) {
  const testing_support::VirtualPad virtualPad = testing_support::AttachVirtualPad();
  const int index = virtualPad.index;
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = virtualPad.joystick;
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Open(kCross);
  Frames(1);
  auto button = [&](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
    Frames(1);
    SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
    Frames(1);
  };
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "bottom");
  // The left stick pushed right, then back to rest.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames(1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frames(1);
  EXPECT_EQ(Focused(), "right");
  button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicks, (std::vector<std::string>{"right"}));
  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Frames(1);
}

TEST_F(Focus, AButtonThatCanNotBePressedTakesNoSubmit) {
  Form& form = Open({{"ok", {0, 0}}});
  Frames(1);
  ASSERT_EQ(Focused(), "ok");
  form.widgets["ok"]->SetInteractable(false);
  bool taken = true;
  const int hook = host.GetWorld().AddHook(eng::Phase::PostLateUpdate, [&] {
    if (host.GetWorld().GetInput().SubmitPressed()) taken = eng::UiFocus::Of(host.GetWorld()).SubmitTaken();
  });
  Tap(SDL_SCANCODE_RETURN);
  host.GetWorld().RemoveHook(hook);
  EXPECT_FALSE(taken);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(Focused(), "");  // nothing else to focus
}

TEST_F(Focus, AClickHidesTheOutlineUntilTheNextKeyWhichOnlyBringsItBack) {
  Open(kCross);
  Frames(1);
  ASSERT_TRUE(OutlineShown("top"));
  // A click on the right button (window points: the centre plus 30 across).
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 54 + 30, 96));
  Frames(1);
  Push(Mouse(SDL_MOUSEBUTTONUP, 54 + 30, 96));
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"right"}));
  EXPECT_FALSE(OutlineShown("top"));
  EXPECT_EQ(Focused(), "top");
  // The first key shows the focus where it was; it neither moves nor presses.
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(OutlineShown("top"));
  EXPECT_EQ(clicks.size(), 1u);
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focused(), "bottom");
  EXPECT_TRUE(OutlineShown("bottom"));
  EXPECT_FALSE(OutlineShown("top"));
}

TEST_F(Focus, UnderAFormWhoseKeysSteerOnlyTheMarkedButtonTakesTheSubmitAndNoOutlineShows) {
  Form& hud = Open({{"setting", {400, 800}}, {"upgrade", {300, -700}}});
  hud.scope.preferred = hud.widgets["upgrade"];
  hud.scope.navigable = false;
  hud.widgets["upgrade"]->SetInteractable(false);
  Frames(1);
  EXPECT_EQ(Focused(), "upgrade");
  Tap(SDL_SCANCODE_RETURN);  // not yet affordable
  Tap(SDL_SCANCODE_UP);
  Tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(Focused(), "upgrade");
  EXPECT_TRUE(clicks.empty());
  hud.widgets["upgrade"]->SetInteractable(true);
  Tap(SDL_SCANCODE_SPACE);
  EXPECT_EQ(clicks, (std::vector<std::string>{"upgrade"}));
  EXPECT_FALSE(OutlineShown("upgrade"));
}

TEST_F(Focus, AFormFocusedOnFirstMoveLeavesTheSubmitFreeUntilTheFocusIsMoved) {
  Form& menu = Open({{"setting", {400, 800}}, {"shop", {-400, -800}}});
  menu.scope.focusOnFirstMove = true;
  std::vector<bool> taken;
  const int hook = host.GetWorld().AddHook(eng::Phase::PostLateUpdate, [&] {
    if (host.GetWorld().GetInput().SubmitPressed()) taken.push_back(eng::UiFocus::Of(host.GetWorld()).SubmitTaken());
  });
  Frames(1);
  EXPECT_EQ(Focused(), "");
  Tap(SDL_SCANCODE_RETURN);
  Tap(SDL_SCANCODE_UP);  // from the middle of the screen, up is the setting button
  EXPECT_EQ(Focused(), "setting");
  Tap(SDL_SCANCODE_RETURN);
  host.GetWorld().RemoveHook(hook);
  EXPECT_EQ(taken, (std::vector<bool>{false, true}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"setting"}));
}

}  // namespace
