/*
 * Checks how SDL events become the engine's pointer, axis and key state. The static coordinate and
 * stick conversions are tested on their own first. The rest hand-builds events and passes them
 * straight to one translator, which writes to an Input that the test then reads. The translator
 * remembers across events what is held and who owns the pointer, while presses and releases last
 * for one frame of the Input. The order of events and BeginFrame calls is therefore part of what
 * each test checks.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl_input.h"

namespace {

using eng::Input;
using eng::SdlInputTranslator;
using eng::Vec2;
using eng::ViewSize;

// Coordinates are window points counted from the top left, as SDL reports them. Passing
// SDL_TOUCH_MOUSEID as `which` makes the event look like one SDL synthesised from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Here x and y are fractions of the window, 0 to 1 from the top left, not points. The touch device
// is the same for each event, so only the finger id tells fingers apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero `repeat` marks the system's repeat of a held key. Modifiers stay zero, so a test that
// needs Shift sets them on the returned event.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.repeat = repeat;
  return e;
}

// `pad` is the joystick instance id. Tests with several pads rely on it to keep their states
// apart, and a removal event must carry the same id.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

void ExpectAt(const Vec2& got, const Vec2& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
}

// The half point is added before scaling, then y is flipped. With two pixels per point, (270, 480)
// gives x = 270.5 * 2 = 541 and y = 1920 - 480.5 * 2 = 959.
TEST(SdlInput, TopLeftPointsBecomeLowerLeftPixelCentres) {
  const struct {
    ViewSize view;
    int x, y;
    Vec2 screen;
  } cases[] = {
      {{{540, 960}, {540, 960}}, 0, 0, {0.5f, 959.5f}},      // top-left pixel
      {{{540, 960}, {540, 960}}, 539, 959, {539.5f, 0.5f}},  // bottom-right pixel
      {{{540, 960}, {540, 960}}, 100, 200, {100.5f, 759.5f}},
      {{{540, 960}, {1080, 1920}}, 0, 0, {1.0f, 1919.0f}},  // high-DPI: two pixels per point
      {{{540, 960}, {1080, 1920}}, 270, 480, {541.0f, 959.0f}},
  };
  for (const auto& c : cases) {
    ExpectAt(SdlInputTranslator::MouseToScreen(c.x, c.y, c.view), c.screen);
  }
  // A touch is already a fraction, so no half pixel is added: 0.25 down a height of 1920 is 480
  // from the top, or 1440 from the bottom.
  const ViewSize phone{{1080, 1920}, {1080, 1920}};
  ExpectAt(SdlInputTranslator::TouchToScreen(0.5f, 0.25f, phone), {540.0f, 1440.0f});
  ExpectAt(SdlInputTranslator::TouchToScreen(0.0f, 1.0f, phone), {0.0f, 0.0f});
}

TEST(SdlInput, BarsAroundTheGameAreLeftOutOfItsCoordinates) {
  // A 200 x 100 window showing a 50 x 100 game between bars 75 pixels wide.
  const ViewSize view{{200, 100}, {200, 100}, {75, 0}, {50, 100}};
  EXPECT_EQ(view.GameSize(), eng::Vec2i(50, 100));
  // The bar is taken off after the pixel centre is found: 75.5 - 75 = 0.5. Points on a bar are not
  // clamped, so x = 10 gives 10.5 - 75 = -64.5.
  ExpectAt(SdlInputTranslator::MouseToScreen(75, 99, view), {0.5f, 0.5f});
  ExpectAt(SdlInputTranslator::MouseToScreen(10, 0, view), {-64.5f, 99.5f});  // on a bar: off the game
  // Touch fractions span the whole window, bars included: 0.5 * 200 - 75 = 25.
  ExpectAt(SdlInputTranslator::TouchToScreen(0.5f, 0.5f, view), {25.0f, 50.0f});
  // With no game rectangle given, the game takes up the whole view.
  const ViewSize whole{{20, 40}, {20, 40}};
  EXPECT_EQ(whole.GameSize(), eng::Vec2i(20, 40));
}

// The default dead zone is 0.2 and applies to the stick's length: (4000, -3000) is 5000 / 32767,
// about 0.15, so it reads as zero. Beyond it the rest is stretched to 0..1, so half a push gives
// 0.3 / 0.8 = 0.375. SDL's y grows downwards and is negated.
TEST(SdlInput, StickAxesHaveADeadZoneAndReachOneAtTheRim) {
  const struct {
    const char* name;
    Sint16 x, y;
    Vec2 axes;
  } cases[] = {
      {"centred", 0, 0, {0, 0}},
      {"resting a little off centre", 4000, -3000, {0, 0}},
      {"full right", 32767, 0, {1, 0}},
      {"full left, one further than right", -32768, 0, {-1, 0}},
      {"pushed away is up", 0, -32768, {0, 1}},
      {"pulled back is down", 0, 32767, {0, -1}},
      {"past the dead zone rises from zero", 16384, 0, {(0.5f - 0.2f) / 0.8f, 0}},
      {"a square pad's corner is no longer than one", 32767, 32767, {0.70710678f, -0.70710678f}},
  };
  for (const auto& c : cases) {
    const Vec2 got = SdlInputTranslator::StickToAxes(c.x, c.y);
    EXPECT_NEAR(got.x, c.axes.x, 1e-4f) << c.name;
    EXPECT_NEAR(got.y, c.axes.y, 1e-4f) << c.name;
  }
  // Without a dead zone the plain fraction comes through, about 0.12, which the default would have
  // zeroed.
  EXPECT_EQ(SdlInputTranslator::StickToAxes(4000, 0, 0.0f), Vec2(4000.0f / 32767.0f, 0));
}

// Each test gets a fresh translator and Input, so nothing is held at the start. Feed does not
// begin a frame: events fed between two BeginFrame calls count as one frame, and tests must call
// it themselves to clear presses and releases.
class Translator : public ::testing::Test {
 protected:
  void Feed(const SDL_Event& e) { translator.Handle(e, input, view); }
  SdlInputTranslator translator;
  Input input;
  // One pixel per point keeps the sums short: a mouse y of 20 becomes 200 - 20.5 = 179.5.
  ViewSize view{{100, 200}, {100, 200}};
};

TEST_F(Translator, LeftMouseButtonIsThePrimaryPointer) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(input.PointerHeld());

  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  EXPECT_TRUE(input.PointerDown());
  EXPECT_TRUE(input.PointerHeld());
  ExpectAt(input.PointerPosition(), {10.5f, 179.5f});

  // Clears the press but not the hold, so the motion below moves a held pointer without pressing
  // it again.
  input.BeginFrame();
  Feed(MouseMotion(30, 40));
  ExpectAt(input.PointerPosition(), {30.5f, 159.5f});
  EXPECT_FALSE(input.PointerDown());

  Feed(MouseButton(SDL_MOUSEBUTTONUP, 30, 40));
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
}

TEST_F(Translator, FirstFingerIsThePrimaryPointerAndOthersAreIgnored) {
  Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  // SDL repeats touches as mouse events; they must not move or press the pointer again.
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 90, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Feed(MouseMotion(90, 10, SDL_TOUCH_MOUSEID));
  // Finger 7 owns the pointer, so the position stays at its 0.5 * 100, 0.5 * 200.
  Feed(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  Feed(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
  ExpectAt(input.PointerPosition(), {50.0f, 100.0f});

  input.BeginFrame();
  Feed(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f));
  ExpectAt(input.PointerPosition(), {25.0f, 50.0f});

  // Only the owning finger's lift releases the pointer.
  Feed(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
  EXPECT_TRUE(input.PointerHeld());
  Feed(Finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_TRUE(input.PointerUp());

  // Once it lifts, the next finger down takes over.
  input.BeginFrame();
  Feed(Finger(SDL_FINGERDOWN, 8, 1.0f, 0.0f));
  EXPECT_TRUE(input.PointerDown());
  ExpectAt(input.PointerPosition(), {100.0f, 200.0f});
}

// The button's release went somewhere else (off the window, a lost event): the next press is a
// press all the same, after the input has let the old one go.
TEST_F(Translator, APressWithoutTheLastReleaseIsANewPress) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  input.BeginFrame();
  // One frame can't show both a release and a new press of the same pointer, so the release is
  // reported now and the press waits for the next BeginFrame.
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 60, 70));
  EXPECT_TRUE(input.PointerUp());
  input.BeginFrame();
  EXPECT_TRUE(input.PointerDown());
  ExpectAt(input.PointerPosition(), {60.5f, 129.5f});

  Feed(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));  // nothing of a finger's
  input.BeginFrame();
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 60, 70));
  EXPECT_TRUE(input.PointerUp());
  // The same finger down twice, likewise.
  input.BeginFrame();
  Feed(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f));
  input.BeginFrame();
  Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  EXPECT_TRUE(input.PointerUp());
  input.BeginFrame();
  EXPECT_TRUE(input.PointerDown());
  ExpectAt(input.PointerPosition(), {50.0f, 100.0f});
}

// Whoever pressed first keeps the pointer until its own release. The finger's lift must not end
// the mouse's hold, nor its position replace the mouse's.
TEST_F(Translator, MouseAndFingerDoNotTakeEachOthersPointer) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Feed(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f));
  Feed(Finger(SDL_FINGERUP, 1, 0.9f, 0.9f));
  EXPECT_TRUE(input.PointerHeld());
  ExpectAt(input.PointerPosition(), {10.5f, 189.5f});
}

TEST_F(Translator, EscapeAndAndroidBackAreTheBackKeyOncePerPress) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    input.BeginFrame();
    Feed(Key(SDL_KEYDOWN, code));
    EXPECT_TRUE(input.BackPressed()) << code;
    input.BeginFrame();
    Feed(Key(SDL_KEYDOWN, code, 1));  // held: the system repeats it
    EXPECT_FALSE(input.BackPressed()) << code;
    Feed(Key(SDL_KEYUP, code));
  }
  input.BeginFrame();
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  EXPECT_FALSE(input.BackPressed());
}

// Axes come from the set of keys held, not from counting presses. Each case releases its keys and
// checks for zero, so none leaks into the next.
TEST_F(Translator, ArrowsAndWasdAreKeyAxes) {
  const struct {
    std::vector<SDL_Scancode> held;
    Vec2 axes;
  } cases[] = {
      {{SDL_SCANCODE_RIGHT}, {1, 0}},
      {{SDL_SCANCODE_A}, {-1, 0}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {1, 1}},
      {{SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, {-1, -1}},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, {0, 0}},  // opposite keys cancel
      {{SDL_SCANCODE_UP, SDL_SCANCODE_W}, {0, 1}},        // the same direction twice is still 1
  };
  for (const auto& c : cases) {
    for (auto k : c.held) Feed(Key(SDL_KEYDOWN, k));
    EXPECT_EQ(input.KeyAxes(), c.axes);
    for (auto k : c.held) Feed(Key(SDL_KEYUP, k));
    EXPECT_EQ(input.KeyAxes(), Vec2(0));
  }
  // Letting go of one of two keys of a direction keeps it.
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
  Feed(Key(SDL_KEYUP, SDL_SCANCODE_A));
  EXPECT_EQ(input.KeyAxes(), Vec2(-1, 0));
}

TEST_F(Translator, LosingFocusLetsGoOfKeysSticksAndPointer) {
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  Feed(PadAxis(2, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed(focus);
  // Axes drop to zero at once, with no new frame needed, unlike the pointer below.
  EXPECT_EQ(input.KeyAxes(), Vec2(0));
  input.BeginFrame();  // the release follows the press's frame
  EXPECT_FALSE(input.PointerHeld());
  // The key-up that never came does not matter, and the mouse can press again.
  input.BeginFrame();
  // The press shows in this same frame, which proves the translator forgot the old button. Had it
  // still counted as held, a release would come first.
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 20, 20));
  EXPECT_TRUE(input.PointerDown());
}

TEST_F(Translator, GamepadSticksAndDpadSteerWithTheKeys) {
  Feed(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  EXPECT_EQ(input.KeyAxes(), Vec2(1, 0));
  Feed(PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, -32768));  // the right stick does not steer
  EXPECT_EQ(input.KeyAxes(), Vec2(1, 0));
  Feed(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768));
  // Right and up together are both at full, yet one stick's vector is cut to length 1.
  EXPECT_NEAR(glm::length(input.KeyAxes()), 1.0f, 1e-4f);
  Feed(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 0));
  EXPECT_EQ(input.KeyAxes(), Vec2(0, 1));

  // A key and a second pad add up, each axis held within -1..1.
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_DPAD_UP));
  // The stick and the D-pad both push up, and 1 + 1 is held to 1. The sum is clamped per axis, not
  // by length, so the diagonal is longer than 1.
  EXPECT_EQ(input.KeyAxes(), Vec2(-1, 1));
  Feed(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  Feed(PadButton(SDL_CONTROLLERBUTTONUP, 5, SDL_CONTROLLER_BUTTON_DPAD_UP));
  EXPECT_EQ(input.KeyAxes(), Vec2(0, 1));

  // Unplugged while pushed: it no longer steers.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal, SDL puts the instance id here, matching the `which` of the pad's axis events.
  removed.cdevice.which = 3;
  Feed(removed);
  EXPECT_EQ(input.KeyAxes(), Vec2(0));
}

TEST_F(Translator, GamepadBIsTheBackKeyAndAEnterAndSpaceAreTheSubmitKey) {
  Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_B));
  EXPECT_TRUE(input.BackPressed());
  EXPECT_FALSE(input.SubmitPressed());
  Feed(PadButton(SDL_CONTROLLERBUTTONUP, 1, SDL_CONTROLLER_BUTTON_B));

  // A pad sends no repeats, so its `held` event is the release of a different button, which must
  // not submit either.
  const struct {
    const char* name;
    SDL_Event down, held, up;
  } cases[] = {
      {"pad A", PadButton(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_A),
       PadButton(SDL_CONTROLLERBUTTONUP, 1, SDL_CONTROLLER_BUTTON_X),
       PadButton(SDL_CONTROLLERBUTTONUP, 1, SDL_CONTROLLER_BUTTON_A)},
      {"Enter", Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 1),
       Key(SDL_KEYUP, SDL_SCANCODE_RETURN)},
      {"keypad Enter", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, 1),
       Key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER)},
      {"Space", Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1),
       Key(SDL_KEYUP, SDL_SCANCODE_SPACE)},
  };
  for (const auto& c : cases) {
    input.BeginFrame();
    Feed(c.down);
    EXPECT_TRUE(input.SubmitPressed()) << c.name;
    // No press of the pointer: a submit presses the focused button, not whatever is under a spot.
    EXPECT_FALSE(input.PointerDown()) << c.name;
    EXPECT_FALSE(input.BackPressed()) << c.name;
    input.BeginFrame();
    Feed(c.held);  // the system's key repeat, or another pad button
    EXPECT_FALSE(input.SubmitPressed()) << c.name;
    Feed(c.up);
    EXPECT_FALSE(input.SubmitPressed()) << c.name;
  }

  // A mouse holding the pointer does not stop the submit key, nor does the submit key let go of it.
  input.BeginFrame();
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  input.BeginFrame();
  Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(input.SubmitPressed());
  EXPECT_TRUE(input.PointerHeld());
  ExpectAt(input.PointerPosition(), {10.5f, 189.5f});
}

// Held Tab keeps stepping, unlike the back and submit keys, which ignore repeats. The direction
// comes from the modifiers in the Tab event itself, as no Shift key press is fed.
TEST_F(Translator, TabStepsTheFocusForwardAndShiftTabBack) {
  const struct {
    const char* name;
    Uint16 mod;
    Uint8 repeat;
    int step;
  } cases[] = {
      {"Tab", KMOD_NONE, 0, 1},
      {"held Tab repeats", KMOD_NONE, 1, 1},
      {"Shift+Tab", KMOD_LSHIFT, 0, -1},
      {"right Shift+Tab", KMOD_RSHIFT, 0, -1},
  };
  for (const auto& c : cases) {
    input.BeginFrame();
    // BeginFrame must have cleared the previous case's step, or steps would carry over between
    // frames.
    EXPECT_EQ(input.FocusStep(), 0) << c.name;
    SDL_Event tab = Key(SDL_KEYDOWN, SDL_SCANCODE_TAB, c.repeat);
    tab.key.keysym.mod = c.mod;
    Feed(tab);
    EXPECT_EQ(input.FocusStep(), c.step) << c.name;
    EXPECT_EQ(input.KeyAxes(), Vec2(0)) << c.name;
    Feed(Key(SDL_KEYUP, SDL_SCANCODE_TAB));
  }
}

}  // namespace
