/*
 * Feeds scripted pointer input to the UI event system and checks which widget reacts. Tests build
 * widgets under a canvas, queue presses, moves and releases through Frame or Tap, then compare
 * click counters, selection states or recorded event values. SetUp has to run a frame first,
 * because the event system only enters the world when a canvas starts. Input positions are pixels
 * counted from the bottom-left corner, while widget rectangles are in canvas units, two to a
 * pixel. Counters add up over a test, so each expectation also covers the steps before it.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_listener.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_test_support.h"

namespace {

using eng::Button;
using eng::Canvas;
using eng::CanvasRenderMode;
using eng::Image;
using eng::Vec2;
using ui_test::Frame;
using ui_test::MakeRect;
using ui_test::Tap;

// The centre of the 540 x 960 test screen, and a point well away from the widgets.
constexpr Vec2 kCentre{270, 480};
// The centred test button covers 220..320 by 430..530 pixels, so this point misses it by 200
// pixels on the left.
constexpr Vec2 kCorner{20, 20};

struct Clickable {
  Button* button;
  int clicks = 0;
};

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceCamera);
    Frame(world);  // the canvas starts and brings the event system
  }
  // A 200 x 200 unit (100 x 100 pixel) button at the centre of `parent`.
  Button* MakeButton(eng::Node& parent, const char* name, int* clicks) {
    // Both anchors sit on the parent's middle, so the size is absolute. Elsewhere anchors {0, 0}
    // and {1, 1} with a zero size stretch a rectangle over its whole parent.
    auto* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // The image is what the pointer can hit; the tests of labels and panels show that a graphic is
    // a raycast target unless that is switched off.
    rt->GetNode().AddComponent<Image>();
    auto* b = rt->GetNode().AddComponent<Button>();
    // The listener keeps the raw pointer, so the counter has to live as long as the button can
    // still be clicked.
    b->OnClick().AddListener([clicks] { ++*clicks; });
    return b;
  }
  eng::World world;
  // Owned by the world; set in SetUp and valid for the whole test body.
  Canvas* canvas = nullptr;
};

// Follows one running count: 1 after a full tap, still 1 after each half-finished click, and 2
// once a press and release queued together have both been handled.
TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  int clicks = 0;
  MakeButton(canvas->GetNode(), "Upgrade", &clicks);
  Tap(world, kCentre);
  EXPECT_EQ(clicks, 1);
  // Pressed on it, released away from it: no click.
  Frame(world, [](eng::Input& in) { in.PointerPressed(kCentre); });
  // The pointer leaves the button while still held, so the release that follows finds a different
  // target from the press.
  Frame(world, [](eng::Input& in) { in.PointerMoved(kCorner); });
  Frame(world, [](eng::Input& in) { in.PointerReleased(kCorner); });
  EXPECT_EQ(clicks, 1);
  // Pressed away, released on it: no click either.
  Frame(world, [](eng::Input& in) { in.PointerPressed(kCorner); });
  Frame(world, [](eng::Input& in) { in.PointerReleased(kCentre); });
  EXPECT_EQ(clicks, 1);
  // Press and release within one frame still click once: the release in the next frame.
  Frame(world, [](eng::Input& in) {
    in.PointerPressed(kCentre);
    in.PointerReleased(kCentre);
  });
  EXPECT_EQ(clicks, 1);
  // No new input is queued here: this frame only delivers the release held back from the one
  // before, which is why the count was still 1 above.
  Frame(world);
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, OnlyTheTopMostTargetGetsThePress) {
  int behind = 0, front = 0;
  MakeButton(canvas->GetNode(), "Behind", &behind);
  // An opaque panel drawn after the button covers it.
  MakeRect(canvas->GetNode(), "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetNode().AddComponent<Image>();
  Tap(world, kCentre);
  // The panel has no click handler, yet the button under it hears nothing: the topmost raycast
  // target ends the search whether or not it can respond.
  EXPECT_EQ(behind, 0);
  // A button on the panel is on top of it.
  MakeButton(canvas->GetNode(), "Front", &front);
  Tap(world, kCentre);
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(front, 1);
}

// Three canvases share the screen here, as the fixture's own empty one is there too. Both buttons
// lie on the same pixels, so only the sorting order can separate them.
TEST_F(EventSystemTest, CanvasSortingOrderDecidesWhatIsOnTop) {
  int hud = 0, dialog = 0;
  Canvas* dialogCanvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceCamera, "Dialog");
  MakeButton(dialogCanvas->GetNode(), "Ok", &dialog);
  // Created later but sorted lower: the dialog stays on top.
  Canvas* hudCanvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceCamera, "Hud");
  MakeButton(hudCanvas->GetNode(), "Upgrade", &hud);
  dialogCanvas->SetSortingOrder(100);
  hudCanvas->SetSortingOrder(0);
  Frame(world);
  Tap(world, kCentre);
  EXPECT_EQ(dialog, 1);
  EXPECT_EQ(hud, 0);
  // Moving from 0 to 200 passes the dialog's 100, and the next tap already goes to the Hud without
  // a separate frame in between.
  hudCanvas->SetSortingOrder(200);
  Tap(world, kCentre);
  EXPECT_EQ(hud, 1);
}

// Front lies exactly over Behind and only Front is inside the group, so the two counters show
// whether a tap was used, swallowed or let through.
TEST_F(EventSystemTest, CanvasGroupSwitches) {
  struct Case {
    const char* name;
    bool interactable;
    bool blocksRaycasts;
    int frontClicks;
    int behindClicks;
  };
  const Case cases[] = {
      {"live group", true, true, 1, 0},
      // A group that is not interactable leaves its buttons deaf, and they still cover what is under them.
      {"not interactable", false, true, 0, 0},
      // A group that does not block raycasts lets the pointer through to what is under it.
      {"not blocking", true, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own world, so no button of an earlier case can cover or catch the tap;
    // the fixture's world stays idle.
    eng::World w;
    Canvas* root = ui_test::MakeCanvas(w, CanvasRenderMode::ScreenSpaceCamera);
    int behind = 0, front = 0;
    MakeButton(root->GetNode(), "Behind", &behind);
    // The form has no image, so it blocks nothing itself: only the Front button can cover Behind.
    auto* form = MakeRect(root->GetNode(), "Form", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* group = form->GetNode().AddComponent<eng::CanvasGroup>();
    group->SetInteractable(c.interactable);
    group->SetBlocksRaycasts(c.blocksRaycasts);
    Button* b = MakeButton(form->GetNode(), "Front", &front);
    Frame(w);
    Tap(w, kCentre);
    EXPECT_EQ(front, c.frontClicks);
    EXPECT_EQ(behind, c.behindClicks);
    // The button's own interactable flag is never touched, so the answer comes from the group
    // above it.
    EXPECT_EQ(b->IsInteractable(), c.interactable);
    // Compares two booleans, so it checks both directions: Disabled when the group is switched
    // off, and any other state when it is on, including the case that does not block raycasts.
    EXPECT_EQ(b->State() == eng::SelectionState::Disabled, !c.interactable);
  }
}

TEST_F(EventSystemTest, GroupIgnoringParentsIsLiveInsideADeadOne) {
  int clicks = 0;
  auto* outer = MakeRect(canvas->GetNode(), "Outer", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  outer->GetNode().AddComponent<eng::CanvasGroup>()->SetInteractable(false);
  auto* inner = MakeRect(outer->GetNode(), "Inner", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // This cuts the chain of groups at Inner. Without it the switched-off Outer would reach the
  // button and the tap would count nothing, as in the "not interactable" case above.
  inner->GetNode().AddComponent<eng::CanvasGroup>()->SetIgnoreParentGroups(true);
  MakeButton(inner->GetNode(), "Button", &clicks);
  Tap(world, kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NotInteractableDisabledOrInactiveButtonsDoNotClick) {
  int clicks = 0;
  Button* b = MakeButton(canvas->GetNode(), "Upgrade", &clicks);
  b->SetInteractable(false);
  Tap(world, kCentre);
  // Each switch is turned back on before the next is turned off, so every tap is stopped by one
  // cause alone.
  b->SetInteractable(true);
  b->SetEnabled(false);
  Tap(world, kCentre);
  b->SetEnabled(true);
  b->GetNode().SetActive(false);
  Tap(world, kCentre);
  // One check is enough for the three taps, because any click among them would have stayed in the
  // count.
  EXPECT_EQ(clicks, 0);
  b->GetNode().SetActive(true);
  // The last tap proves that the button was under the pointer all along and that it recovers from
  // all three switches.
  Tap(world, kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ListenerThatRemovesItselfRunsOnce) {
  int clicks = 0;
  Button* b = MakeButton(canvas->GetNode(), "Once", &clicks);
  int runs = 0;
  int token = 0;
  // The token is captured by reference because AddListener returns it only after the lambda is
  // built; the lambda reads it at the first click, when it has been assigned.
  token = b->OnClick().AddListener([&] {
    ++runs;
    // Removes an entry while the same event is calling its listeners, so the event must cope with
    // its list changing during the call. The counting listener from MakeButton has to survive it,
    // hence two clicks against one run.
    b->OnClick().RemoveListener(token);
  });
  Tap(world, kCentre);
  Tap(world, kCentre);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PointerOverUiAnswersForRaycastTargetsOnly) {
  MakeRect(canvas->GetNode(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200})->GetNode().AddComponent<Image>();
  // Anchored to the bottom-left corner with its centre 100 units in, which is pixel (50, 50); it
  // spans pixels 25..75 both ways.
  auto* label = MakeRect(canvas->GetNode(), "Label", {0, 0}, {0, 0}, {100, 100}, {100, 100});
  label->GetNode().AddComponent<Image>()->SetRaycastTarget(false);
  EXPECT_TRUE(eng::EventSystem::IsPointerOverUI(world, kCentre));
  EXPECT_FALSE(eng::EventSystem::IsPointerOverUI(world, {50, 50}));  // over the label, not a target
  // This is pixel (320, 20): right of the label and far below the panel, which starts at y 430, so
  // nothing lies there.
  EXPECT_FALSE(eng::EventSystem::IsPointerOverUI(world, kCorner + Vec2(300, 0)));
  // A world-space canvas never takes the pointer.
  canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
  // Asked straight after the mode changes, with no frame run, so the query must use the canvas's
  // current mode.
  EXPECT_FALSE(eng::EventSystem::IsPointerOverUI(world, kCentre));
}

TEST_F(EventSystemTest, StatesFollowHoverAndPress) {
  int clicks = 0;
  Button* b = MakeButton(canvas->GetNode(), "Button", &clicks);
  eng::ColorBlock colors = b->Colors();
  // With no fade the tint reaches its target in the frame the state changes, so the exact colour
  // comparisons below hold after a single frame.
  colors.fadeDuration = 0.0f;
  b->SetColors(colors);
  EXPECT_EQ(b->State(), eng::SelectionState::Normal);
  Frame(world, [](eng::Input& in) { in.PointerMoved(kCentre); });
  EXPECT_EQ(b->State(), eng::SelectionState::Highlighted);
  Frame(world, [](eng::Input& in) { in.PointerPressed(kCentre); });
  EXPECT_EQ(b->State(), eng::SelectionState::Pressed);
  EXPECT_EQ(b->TargetGraphic()->TransitionTint(), colors.pressed);
  // The release itself carries the new position, so the button loses press and hover in one frame
  // and goes to Normal, not Highlighted.
  Frame(world, [](eng::Input& in) { in.PointerReleased(kCorner); });
  EXPECT_EQ(b->State(), eng::SelectionState::Normal);
  EXPECT_EQ(b->TargetGraphic()->TransitionTint(), colors.normal);
}

TEST_F(EventSystemTest, TintFadesOnUnscaledTimeWhilePaused) {
  int clicks = 0;
  Button* b = MakeButton(canvas->GetNode(), "Button", &clicks);
  // At scale 0 scaled time stands still, and a fade measured in it would never leave the normal
  // tint.
  world.GetTime().SetTimeScale(0.0f);
  b->SetInteractable(false);
  for (int i = 0; i < 10; ++i) Frame(world);  // 1/6 s, longer than the 0.1 s fade
  EXPECT_EQ(b->TargetGraphic()->TransitionTint(), b->Colors().disabled);
}

TEST_F(EventSystemTest, ToggleFlipsAndShowsItsCheckmark) {
  auto* rt = MakeRect(canvas->GetNode(), "Sound", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  rt->GetNode().AddComponent<Image>();
  auto* toggle = rt->GetNode().AddComponent<eng::Toggle>();
  auto* check = MakeRect(rt->GetNode(), "Checkmark", {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetNode().AddComponent<Image>();
  // The checkmark covers the whole toggle, so it is taken out of raycasts to leave the tap to the
  // toggle's own image.
  check->SetRaycastTarget(false);
  toggle->SetCheckGraphic(check);
  std::vector<bool> heard;
  toggle->OnValueChanged().AddListener([&](bool on) { heard.push_back(on); });
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_FLOAT_EQ(check->FadeAlpha(), 1.0f);
  Tap(world, kCentre);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FLOAT_EQ(check->FadeAlpha(), 0.0f);
  toggle->SetIsOn(false);  // no change, no event
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  // The tap gives false and SetIsOn(true) gives true; the repeated false and the silent change add
  // nothing.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // The silent change still updates the checkmark, and at once, as no frame has run since.
  EXPECT_FLOAT_EQ(check->FadeAlpha(), 0.0f);
}

TEST_F(EventSystemTest, SliderFollowsPressAndDrag) {
  // A 600 x 60 unit bar (300 x 30 pixels) at the centre: pixels 120..420 across.
  auto* bar = MakeRect(canvas->GetNode(), "Progress", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60});
  bar->GetNode().AddComponent<Image>();
  auto* slider = bar->GetNode().AddComponent<eng::Slider>();
  auto* fillArea = MakeRect(bar->GetNode(), "FillArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The fill starts with both x anchors at 0; the slider shows its value by moving the right one.
  auto* fill = MakeRect(fillArea->GetNode(), "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0});
  slider->SetFillRect(fill);
  std::vector<float> heard;
  slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });

  // 195 is 75 pixels into the 300-pixel bar, so the value is 0.25; 345 below is 225 pixels in, so
  // 0.75.
  Frame(world, [](eng::Input& in) { in.PointerPressed({195, 480}); });
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  Frame(world, [](eng::Input& in) { in.PointerMoved({345, 480}); });
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  Frame(world, [](eng::Input& in) { in.PointerMoved({1000, 480}); });  // dragged past the end
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  Frame(world, [](eng::Input& in) { in.PointerReleased({1000, 480}); });
  // One event each for 0.25, 0.75 and 1. The release at the same spot changes nothing and stays
  // silent.
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(fill->AnchorMax().x, 1.0f);

  slider->SetMinValue(0.0f);
  slider->SetMaxValue(10.0f);
  slider->SetWholeNumbers(true);
  // Rounded to the whole number 3, which is 0.3 of the range 0..10.
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.3f);
  // No frame runs after SetValue, so the layout is brought up to date by hand before the fill's
  // size is read: 0.3 of 600 is 180 units.
  canvas->UpdateLayout();
  EXPECT_NEAR(fill->Size().x, 0.3f * 600.0f, 1e-3f);
  // Below the minimum, so it is clamped to 0.
  slider->SetValue(-5.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(EventSystemTest, PointerListenerHearsDragDeltas) {
  auto* pad = MakeRect(canvas->GetNode(), "InputPad", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  pad->GetNode().AddComponent<Image>();
  auto* listener = pad->GetNode().AddComponent<eng::PointerListener>();
  std::vector<Vec2> deltas;
  int ups = 0;
  listener->OnDragged().AddListener([&](const eng::PointerEvent& e) { deltas.push_back(e.delta); });
  listener->OnUp().AddListener([&](const eng::PointerEvent&) { ++ups; });
  Frame(world, [](eng::Input& in) { in.PointerPressed({100, 100}); });
  Frame(world, [](eng::Input& in) { in.PointerMoved({130, 100}); });
  Frame(world);  // held still: no drag
  Frame(world, [](eng::Input& in) { in.PointerMoved({120, 90}); });
  Frame(world, [](eng::Input& in) { in.PointerReleased({120, 90}); });
  // Deltas are pixels moved since the previous position, not since the press: 100 to 130 gives
  // (30, 0), then (130, 100) to (120, 90) gives (-10, -10). Neither the still frame nor the
  // release adds one.
  EXPECT_EQ(deltas, (std::vector<Vec2>{{30, 0}, {-10, -10}}));
  EXPECT_EQ(ups, 1);
}

TEST_F(EventSystemTest, ButtonDestroyedWhilePressedIsForgotten) {
  int clicks = 0;
  Button* b = MakeButton(canvas->GetNode(), "Doomed", &clicks);
  Frame(world, [](eng::Input& in) { in.PointerPressed(kCentre); });
  // The event system still holds this button as pressed, so it must let go of it when the node
  // dies. The pointer b must not be used from here on.
  world.Destroy(&b->GetNode());
  Frame(world);
  // Released where the button used to be; the press must not turn into a click on something that
  // no longer exists.
  Frame(world, [](eng::Input& in) { in.PointerReleased(kCentre); });
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ASecondEventSystemDoesNotHandleThePressAgain) {
  int clicks = 0;
  MakeButton(canvas->GetNode(), "Upgrade", &clicks);
  eng::EventSystem* first = eng::EventSystem::Find(world);
  ASSERT_NE(first, nullptr);
  // Both systems now see the same input, so if each handled it one tap would count two clicks.
  auto* second = world.CreateNode("SceneEventSystem")->AddComponent<eng::EventSystem>();
  EXPECT_EQ(eng::EventSystem::Ensure(world), first);
  Tap(world, kCentre);
  EXPECT_EQ(clicks, 1);
  // With the first gone, the second takes over.
  world.Destroy(&first->GetNode());
  // Lets the removal take effect before the tap, so that the second system is in charge when the
  // press arrives.
  Frame(world);
  Tap(world, kCentre);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(eng::EventSystem::Find(world), second);
}

}  // namespace
