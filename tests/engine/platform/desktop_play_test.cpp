// The game played on a desktop: SDL events pushed into a headless host reach the on-screen joystick,
// the back key, the pause while the window is out of focus and the game's shape in a resized window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/layers.h"
#include "engine/platform/app_host.h"
#include "engine/platform/letterbox.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "support/pixel_readback.h"
#include "support/virtual_pad.h"

namespace {

using eng::AppEvent;
using eng::AppHost;
using eng::PixelRect;
using eng::Vec2;
using eng::Vec2i;

constexpr float kDt = 0.02f;

bool SameRect(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// In the landscape case the height limits the game: 1080 * 540 / 960 = 607.5 gives 607 wide, and
// (1920 - 607) / 2 = 656.5 gives 656 on the left. In the sliver case the width would round down to
// nothing and is held at 1, placed at (1000 - 1) / 2 = 499. A shape with a zero side can't be
// fitted, so the whole window is used.
TEST(Letterbox, TheGameKeepsItsShapeCentredInAnyWindow) {
  const struct {
    const char* name;
    Vec2i drawable, shape;
    PixelRect rect;
  } cases[] = {
      {"the same shape fills the window", {540, 960}, {540, 960}, {0, 0, 540, 960}},
      {"the same shape, scaled up", {1080, 1920}, {540, 960}, {0, 0, 1080, 1920}},
      {"landscape: bars beside", {1920, 1080}, {540, 960}, {656, 0, 607, 1080}},
      {"taller than the game: bars above and below", {540, 1200}, {540, 960}, {0, 120, 540, 960}},
      {"a pixel off is not worth bars", {541, 960}, {540, 960}, {0, 0, 541, 960}},
      {"no window yet", {0, 0}, {540, 960}, {0, 0, 0, 0}},
      {"no shape", {300, 200}, {0, 960}, {0, 0, 300, 200}},
      {"a sliver of a window still shows a pixel", {1000, 1}, {1, 1000}, {499, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    const PixelRect got = eng::FitAspect(c.drawable, c.shape);
    EXPECT_TRUE(SameRect(got, c.rect)) << c.name << ": " << got.x << "," << got.y << " " << got.width << "x"
                                       << got.height;
  }
}

// The key symbol is looked up from the scancode, so both fields of the event agree. A repeat other
// than 0 marks the events a keyboard sends while a key is held.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.repeat = repeat;
  return e;
}

// Motion and button data are different members of the SDL_Event union, so only the one that
// belongs to the type may be filled in. The motion state says that the left button is held, which
// makes the move a drag.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels. The fixed
// touch and finger ids make a down, a move and an up belong to one and the same finger.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 4;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The event carries the window's id, so the host can tell that it concerns its own window.
SDL_Event WindowEvent(SDL_Window* window, SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  e.window.windowID = SDL_GetWindowID(window);
  return e;
}

// A 108 x 192 window with a joystick listening on all of it, from a 1080 x 1920 reference: its
// background is 32 pixels across, so 16 pixels of drag push it fully.
class Play : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Start());
    listener = host.AddListener([this](AppEvent e) { events.push_back(e); });
    eng::World& world = host.GetWorld();
    eng::Node* node = world.CreateNode("Canvas");
    node->SetLayer(eng::Layers::kUI);
    node->AddComponent<eng::Canvas>()->SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
    node->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
    eng::RectTransform* area = eng::RectTransform::CreateChild(*node, "Joystick");
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    stick = area->GetNode().AddComponent<eng::Joystick>();
    // BackPressed adds 0 or 1 per frame, so backPresses counts the frames that saw a press, not
    // the SDL events.
    host.GetWorld().AddHook(eng::Phase::Input, [this] { backPresses += host.GetWorld().GetInput().BackPressed(); });
    // One frame runs before any test pushes input, so every test starts with a canvas and joystick
    // that have already lived through a frame.
    Frames(1);
  }
  // Unhooked before the members are destroyed, so nothing the host reports on its way down is
  // added to events.
  void TearDown() override { host.RemoveListener(listener); }
  // SDL copies the event into its queue, so passing the address of the parameter is enough.
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  // The assertion also checks that no frame was refused. On failure it leaves only this helper;
  // the calling test goes on with its next line.
  void Frames(int n) { ASSERT_EQ(host.RunFrames(n, kDt), n); }

  std::vector<AppEvent> events;
  int backPresses = 0;
  int listener = 0;
  AppHost host{{.width = 108, .height = 192, .headless = true}};
  eng::Joystick* stick = nullptr;
};

TEST_F(Play, ArrowKeysAndWasdSteerTheJoystick) {
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  Frames(1);
  EXPECT_EQ(stick->Direction(), Vec2(0, 1));
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  Frames(1);
  // Two keys give (1, 1), so the axes are independent and the diagonal is not scaled to length 1.
  // Keys steer without counting as a touch, hence Pressed stays false.
  EXPECT_EQ(stick->Direction(), Vec2(1, 1));
  EXPECT_FALSE(stick->Pressed());
  Push(Key(SDL_KEYUP, SDL_SCANCODE_UP));
  Push(Key(SDL_KEYUP, SDL_SCANCODE_D));
  Frames(1);
  EXPECT_EQ(stick->Direction(), Vec2(0));
}

TEST_F(Play, EscapeHeldDownIsOneBackPress) {
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Frames(1);
  // Marked as a repeat, so it must not count. Only the release further down makes the next
  // key-down a new press.
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1));
  Frames(1);
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1));
  Push(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  Frames(2);
  EXPECT_EQ(backPresses, 1);
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Frames(1);
  EXPECT_EQ(backPresses, 2);
}

TEST_F(Play, MouseAndFingerDragsMoveTheJoystick) {
  struct Drag {
    const char* name;
    // Takes window points for both devices, so one sequence of steps serves mouse and finger. The
    // finger's version divides by the window size: (54, 120) becomes (0.5, 0.625).
    std::function<SDL_Event(Uint32, int, int)> event;  // window points
    Uint32 down, move, up;
  };
  const Drag drags[] = {
      {"mouse", [](Uint32 t, int x, int y) { return Mouse(t, x, y); }, SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION,
       SDL_MOUSEBUTTONUP},
      {"finger", [](Uint32 t, int x, int y) { return Finger(t, x / 108.0f, y / 192.0f); }, SDL_FINGERDOWN,
       SDL_FINGERMOTION, SDL_FINGERUP},
  };
  for (const Drag& d : drags) {
    Push(d.event(d.down, 54, 120));
    Frames(1);
    EXPECT_TRUE(stick->Pressed()) << d.name;
    // 40 pixels is well over the 16 that push the stick fully, so the value must be held at 1.
    Push(d.event(d.move, 54 + 40, 120));  // right, past the rim
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f) << d.name;
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f) << d.name;
    // Measured from the press at (54, 120), not from the last move: 8 of 16 pixels give 0.5.
    // Window y grows downwards, so the smaller y is a positive Vertical.
    Push(d.event(d.move, 54, 120 - 8));  // up, half the radius
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 0.05f) << d.name;
    EXPECT_NEAR(stick->Vertical(), 0.5f, 0.05f) << d.name;
    Push(d.event(d.up, 54, 112));
    Frames(1);
    EXPECT_FALSE(stick->Pressed()) << d.name;
    EXPECT_EQ(stick->Direction(), Vec2(0)) << d.name;
  }
}

// Counts what a game component lives through.
struct Clock : eng::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(Play, OutOfFocusTheWorldStandsStillAndTheGamesOwnSpeedIsKept) {
  eng::World& world = host.GetWorld();
  // A scale other than 1, so that coming back from the pause shows whether the game's own value
  // was restored or just reset.
  world.GetTime().SetTimeScale(0.5f);
  auto* clock = world.CreateNode("Clock")->AddComponent<Clock>();
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  Frames(1);
  ASSERT_EQ(stick->Direction(), Vec2(1, 0));

  Push(WindowEvent(host.Window(), SDL_WINDOWEVENT_FOCUS_LOST));
  Frames(1);
  EXPECT_TRUE(host.FocusPaused());
  // The key was let go with the focus, and nothing moves on.
  EXPECT_EQ(stick->Direction(), Vec2(0));
  // Sampled after the frame that took in the focus loss, so the comparisons below can be exact:
  // not even a rounding error's worth of time may pass.
  const float gameTime = world.GetTime().GameTime();
  const float realTime = world.GetTime().UnscaledTime();
  const int updates = clock->updates;
  Frames(5);
  EXPECT_EQ(world.GetTime().GameTime(), gameTime);
  EXPECT_EQ(world.GetTime().UnscaledTime(), realTime);
  EXPECT_EQ(clock->updates, updates + 5);  // still framed and drawn, only no time passes

  Push(WindowEvent(host.Window(), SDL_WINDOWEVENT_FOCUS_LOST));  // again: still one pause
  Push(WindowEvent(host.Window(), SDL_WINDOWEVENT_FOCUS_GAINED));
  Frames(2);
  EXPECT_FALSE(host.FocusPaused());
  // Two frames of 0.02 s at half speed add 0.02 s of game time; the five paused frames add nothing
  // and are not made up for.
  EXPECT_FLOAT_EQ(world.GetTime().GameTime(), gameTime + 2 * kDt * 0.5f);
  EXPECT_EQ(world.GetTime().TimeScale(), 0.5f);
  EXPECT_EQ(events, (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::FocusGained}));
}

// The focus goes and returns within one frame's queue. The scale found at the loss was 0, so 0 is
// what must come back, not a running speed of 1.
TEST_F(Play, AGamePausedByItselfStaysPausedWhenTheFocusComesBack) {
  eng::World& world = host.GetWorld();
  world.GetTime().SetTimeScale(0.0f);
  Push(WindowEvent(host.Window(), SDL_WINDOWEVENT_FOCUS_LOST));
  Push(WindowEvent(host.Window(), SDL_WINDOWEVENT_FOCUS_GAINED));
  Frames(2);
  EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
  EXPECT_GT(world.GetTime().UnscaledTime(), 0.0f);
}

TEST_F(Play, AResizedWindowKeepsThePortraitGameAndItsInput) {
  SDL_SetWindowSize(host.Window(), 400, 192);  // landscape: bars beside
  Frames(1);
  EXPECT_EQ(host.GetWorld().GetScreen().Width(), 108);
  EXPECT_EQ(host.GetWorld().GetScreen().Height(), 192);
  // The full height gives 192 * 108 / 192 = 108 pixels of width, leaving (400 - 108) / 2 = 146 on
  // each side.
  EXPECT_TRUE(SameRect(host.GameRect(), {146, 0, 108, 192}));

  // A press on a bar is off the game: the joystick stays; one on the game lands where the game is.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 20, 100));
  Frames(1);
  EXPECT_FALSE(stick->Pressed());
  // Positions count from the game's left edge, so a press on the left bar is negative: 20 - 146 +
  // 0.5 = -125.5.
  EXPECT_LT(host.GetWorld().GetInput().PointerPosition().x, 0.0f);
  Push(Mouse(SDL_MOUSEBUTTONUP, 20, 100));
  Frames(1);
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 146 + 54, 120));
  Frames(1);
  EXPECT_TRUE(stick->Pressed());
  // The bar's 146 pixels are taken off and y is turned over: x = 54 + 0.5, y = 192 - 120 - 0.5 =
  // 71.5.
  EXPECT_EQ(host.GetWorld().GetInput().PointerPosition(), Vec2(54.5f, 71.5f));
  Push(Mouse(SDL_MOUSEMOTION, 146 + 54 + 40, 120));
  Frames(1);
  EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
  // Only queued here; the next frame reads it, so the drag is over before the test ends.
  Push(Mouse(SDL_MOUSEBUTTONUP, 146 + 94, 120));

  SDL_SetWindowSize(host.Window(), 216, 384);  // the same shape, larger: no bars
  Frames(1);
  EXPECT_EQ(host.GetWorld().GetScreen().Width(), 216);
  EXPECT_EQ(host.GetWorld().GetScreen().Height(), 384);
  EXPECT_TRUE(SameRect(host.GameRect(), {0, 0, 216, 384}));
}

TEST_F(Play, AGamepadPluggedInSteersSubmitsAndGoesBackUntilUnplugged) {
  const testing_support::VirtualPad virtualPad = testing_support::AttachVirtualPad();
  const int index = virtualPad.index;
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = virtualPad.joystick;
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Frames(1);
  EXPECT_EQ(host.GamepadCount(), 1);

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Frames(1);
  EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-4f);
  // 2000 out of 32767 is about 0.06. A stick at rest rarely reads exactly 0, so such a small value
  // must give no direction at all.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // resting near the centre
  Frames(1);
  EXPECT_EQ(stick->Direction(), Vec2(0));

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  Frames(1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
  Frames(1);
  EXPECT_EQ(backPresses, 1);

  std::vector<std::pair<bool, bool>> submitAndPointer;  // per frame
  // The hook writes into a local vector by reference, so it is removed as soon as the frames of
  // interest have run.
  const int hook = host.GetWorld().AddHook(eng::Phase::Input, [&] {
    const eng::Input& in = host.GetWorld().GetInput();
    submitAndPointer.emplace_back(in.SubmitPressed(), in.PointerDown());
  });
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  Frames(3);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  Frames(1);
  host.GetWorld().RemoveHook(hook);
  // Submit is true only in the first of the three held frames, and the button never shows up as a
  // pointer press.
  EXPECT_EQ(submitAndPointer,
            (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {false, false}, {false, false}}));
  EXPECT_FALSE(stick->Pressed());

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  // SDL's vertical axis grows downwards, so its lowest value means fully up and gives a Vertical
  // of +1.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Frames(1);
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
  // The stick is still pushed up when the pad goes, so the zero direction below shows that
  // unplugging lets go of it. The test closes its own handle before detaching the device.
  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Frames(1);
  EXPECT_EQ(host.GamepadCount(), 0);
  EXPECT_EQ(stick->Direction(), Vec2(0));
}

TEST(LetterboxDrawing, TheFrameMovesBetweenBlackBars) {
  // Shrunk to a square, the 48 x 96 window's game is 24 x 48 between bars 12 wide. Shrinking keeps the
  // drawing inside the offscreen surface, which keeps its first size.
  AppHost host({.width = 48, .height = 96, .headless = true, .clearColor = eng::Color(0, 1, 0, 1)});
  ASSERT_TRUE(host.Start());
  SDL_SetWindowSize(host.Window(), 48, 48);
  ASSERT_EQ(host.RunFrames(1, kDt), 1);
  ASSERT_TRUE(SameRect(host.GameRect(), {12, 0, 24, 48}));
  const testing_support::Pixels pixels = testing_support::ReadWindow(48, 48);
  ASSERT_EQ(pixels.width, 48);
  testing_support::SaveShot(pixels, "letterbox");
  // The limits leave a little room for rounding in the colours read back.
  auto green = [](int r, int g, int b) { return r < 10 && g > 245 && b < 10; };
  auto black = [](int r, int g, int b) { return r < 10 && g < 10 && b < 10; };
  // The right and bottom bounds are exclusive. The three areas hold 1152 + 576 + 576 = 2304
  // pixels, which is all of 48 * 48, so no pixel goes unchecked.
  EXPECT_EQ(pixels.Count(12, 0, 36, 48, green), 24 * 48);
  EXPECT_EQ(pixels.Count(0, 0, 12, 48, black), 12 * 48);
  EXPECT_EQ(pixels.Count(36, 0, 48, 48, black), 12 * 48);
}

}  // namespace
