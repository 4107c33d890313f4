/*
 * Drives eng::AppHost headless through whole frames and checks what comes out: frame counts,
 * screenshots decoded with stb_image, reported AppEvents and the world's input state. The Host
 * fixture starts a 48 by 80 host and records the events it reports; a test then sets up nodes,
 * hooks or SDL events, runs frames and compares. A quit may come from a signal, an SDL event, the
 * game or the host, and Shutdown reports one if the loop did not. Only one host can run at a time,
 * so a second one starts only after the first has shut down.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/platform/app_host.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_renderer.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using eng::AppEvent;
using eng::AppHost;

// One frame of this length gives one fixed step: 25 frames make 25 steps and 25 * 0.02 = 0.5 s.
constexpr float kDt = 0.02f;

// Tests never play through real speakers, whoever runs them.
struct DummyAudioDriver : ::testing::Environment {
  // The final 0 keeps a driver that is already set in the environment.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};
// The variable exists for its initialiser, which registers the environment before main runs the
// tests. GoogleTest owns the object and deletes it.
const auto* const kDummyAudioDriver = ::testing::AddGlobalTestEnvironment(new DummyAudioDriver);

class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the host
    // without checking it again.
    ASSERT_TRUE(host.Start());
    host.AddListener([this](AppEvent e) { events.push_back(e); });
  }
  void TearDown() override {
    // Removing a file that does not exist only returns false, so a test whose screenshot was not
    // written still tears down.
    for (const auto& p : files) fs::remove(p);
  }
  // Notes the path for TearDown before anything is written to it. The process id keeps test
  // processes running side by side from sharing a file.
  std::string TempPng(const char* name) {
    files.push_back(fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".png"));
    return files.back().string();
  }

  // Declared before the host: its destructor still reports Quit into it.
  std::vector<AppEvent> events;
  std::vector<fs::path> files;
  AppHost host{{.width = 48, .height = 80, .headless = true}};
};

// Counts the frames a component lived through and asks for a quit in one of them.
struct QuitAt : eng::Component {
  // Updates count from 1, so -1 matches no frame and the empty quit function, which would throw,
  // is not called.
  int frame = -1;
  int updates = 0;
  std::function<void()> quit;
  void Update() override {
    // Counts first, then compares for equality: frame = 3 asks during the third update, and once
    // only.
    if (++updates == frame) quit();
  }
};

TEST_F(Host, RunsFramesOnAVirtualClock) {
  int fixedSteps = 0;
  host.GetWorld().AddHook(eng::Phase::FixedStep, [&] { ++fixedSteps; });
  EXPECT_EQ(host.RunFrames(25, kDt), 25);
  const eng::Time& time = host.GetWorld().GetTime();
  EXPECT_EQ(time.FrameCount(), 25);
  EXPECT_NEAR(time.UnscaledTime(), 0.5f, 1e-5f);
  EXPECT_EQ(fixedSteps, 25);
  EXPECT_EQ(host.GetWorld().GetScreen().Width(), 48);
  EXPECT_EQ(host.GetWorld().GetScreen().Height(), 80);
  const eng::SafeArea safe = host.GetWorld().GetScreen().GetSafeArea();
  EXPECT_EQ(safe.width, 48.0f);
  EXPECT_EQ(safe.height, 80.0f);
  EXPECT_TRUE(events.empty());
}

TEST_F(Host, ScreenshotHoldsTheFrameTopRowFirst) {
  // Red above, blue below: two cameras clearing their halves, the window's rows counted from the bottom.
  const struct {
    const char* name;
    eng::ViewportRect rect;
    eng::Color colour;
  } halves[] = {{"Top", {0.0f, 0.5f, 1.0f, 0.5f}, eng::Color::Red()},
                {"Bottom", {0.0f, 0.0f, 1.0f, 0.5f}, eng::Color::Blue()}};
  for (const auto& half : halves) {
    auto* camera = host.GetWorld().CreateNode(half.name)->AddComponent<eng::Camera>();
    camera->SetRect(half.rect);
    camera->SetBackgroundColor(half.colour);
  }
  const std::string path = TempPng("host_shot");
  // -1 means the callback has not run; it stores 1 for success and 0 for failure.
  int written = -1;
  host.RequestScreenshot(path, [&](bool ok) { written = ok; });
  EXPECT_EQ(host.RunFrames(3, kDt), 3);
  ASSERT_EQ(written, 1);

  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which the 4-byte step in the
  // lookup below relies on.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 80);
  // Row 0 is the top of the image: (5, 5) lies in the upper 40 rows and starts at byte (5 * 48 +
  // 5) * 4 = 980, while row 75 lies in the lower half.
  auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 4; };
  EXPECT_EQ(at(5, 5)[0], 255);
  EXPECT_EQ(at(5, 5)[2], 0);
  EXPECT_EQ(at(40, 75)[0], 0);
  EXPECT_EQ(at(40, 75)[2], 255);
  EXPECT_EQ(at(40, 75)[3], 255);
  stbi_image_free(pixels);
}

TEST_F(Host, EveryFrameStartsFromTheClearColour) {
  // The fixture's host has to stop first, or the second one would refuse to start.
  host.Shutdown();
  AppHost green({.width = 16, .height = 16, .headless = true, .clearColor = eng::Color(0, 1, 0, 1)});
  ASSERT_TRUE(green.Start());
  const std::string path = TempPng("host_clear");
  green.RequestScreenshot(path);
  ASSERT_EQ(green.RunFrames(1, kDt), 1);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 255);
  EXPECT_EQ(pixels[2], 0);
  stbi_image_free(pixels);
}

TEST_F(Host, ScreenshotToAnUnwritablePlaceFailsAndIsLogged) {
  eng::LogCapture log;
  int written = -1;
  host.RequestScreenshot("/no/such/folder/shot.png", [&](bool ok) { written = ok; });
  host.RunFrames(1, kDt);
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(log.Contains("'/no/such/folder/shot.png' can not be written", eng::LogLevel::Error));
}

class QuitRequest : public Host, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuitRequest, EndsTheLoopAtTheNextFrameAndIsReportedOnce) {
  const std::string how = GetParam();
  auto* counter = host.GetWorld().CreateNode("counter")->AddComponent<QuitAt>();
  counter->frame = 3;
  counter->quit = [&] {
    // raise returns after the handler has run. Under the signal's default action the whole test
    // process would end here.
    if (how == "SIGTERM") std::raise(SIGTERM);
    if (how == "SIGINT") std::raise(SIGINT);
    if (how == "window close") {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    if (how == "game") eng::Application::Quit();
  };
  bool worldWholeAtQuit = false;
  host.AddListener([&](AppEvent e) {
    // Looks the node up while Quit is being reported, because Shutdown empties the world
    // afterwards.
    if (e == AppEvent::Quit) worldWholeAtQuit = host.GetWorld().FindNode("counter") != nullptr;
  });
  // The frame that asks is finished and counted; the loop ends before a fourth update, so 3 of the
  // 10 frames run.
  EXPECT_EQ(host.RunFrames(10, kDt), 3);
  EXPECT_EQ(counter->updates, 3);
  EXPECT_EQ(events, std::vector<AppEvent>{AppEvent::Quit});
  EXPECT_TRUE(worldWholeAtQuit);
  // The quit lasts: a later call runs no frame, and Shutdown below adds no second Quit.
  EXPECT_EQ(host.RunFrames(5, kDt), 0);
  host.Shutdown();
  EXPECT_EQ(events.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sources, QuitRequest, ::testing::Values("SIGTERM", "SIGINT", "window close", "game"),
                         [](const auto& test) {
                           std::string n = test.param;
                           // GoogleTest names may not hold spaces, so "window close" becomes
                           // "window_close".
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST_F(Host, RealTimeLoopRunsUntilAQuitRequest) {
  auto* counter = host.GetWorld().CreateNode("counter")->AddComponent<QuitAt>();
  counter->frame = 4;
  counter->quit = [&] { host.RequestQuit(); };
  EXPECT_EQ(host.Run(), 0);
  EXPECT_EQ(counter->updates, 4);
  EXPECT_EQ(events, std::vector<AppEvent>{AppEvent::Quit});
}

TEST_F(Host, ShutdownReportsQuitWhenTheLoopDidNot) {
  host.RunFrames(2, kDt);
  host.Shutdown();
  EXPECT_EQ(events, std::vector<AppEvent>{AppEvent::Quit});
  EXPECT_EQ(host.GetWorld().RootCount(), 0u);
  // A host that was shut down refuses further frames, though its emptied world can still be read.
  EXPECT_FALSE(host.Frame(kDt));
}

TEST_F(Host, BackgroundAndForegroundAreReportedAndTheLoopGoesOn) {
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  // SDL copies the event into its queue, so the same variable can be changed and pushed again.
  SDL_PushEvent(&e);
  e.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  EXPECT_EQ(host.RunFrames(2, kDt), 2);
  EXPECT_EQ(events, (std::vector<AppEvent>{AppEvent::EnterBackground, AppEvent::EnterForeground}));
}

TEST_F(Host, QueuedEventsReachTheWorldsInputBeforeTheFrame) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 0;
  SDL_PushEvent(&down);
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&back);

  struct Seen {
    bool down = false, back = false;
    eng::Vec2 at{0};
  };
  std::vector<Seen> frames;
  // Takes a copy in each frame's input phase, since the flags of the first frame are gone by the
  // time the loop returns.
  host.GetWorld().AddHook(eng::Phase::Input, [&] {
    const eng::Input& in = host.GetWorld().GetInput();
    frames.push_back({in.PointerDown(), in.BackPressed(), in.PointerPosition()});
  });
  int hooked = 0;
  host.AddEventHook([&](const SDL_Event&) { ++hooked; });
  host.RunFrames(2, kDt);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].down);
  EXPECT_TRUE(frames[0].back);
  // Positions are pixel centres with y counted from the bottom: x = 10 + 0.5, and the top row 0 of
  // 80 becomes 80 - 0.5 = 79.5.
  EXPECT_EQ(frames[0].at, eng::Vec2(10.5f, 79.5f));
  EXPECT_FALSE(frames[1].down);  // "this frame" flags clear on the next
  EXPECT_FALSE(frames[1].back);
  // No button release was pushed, so the pointer stays held after its down flag has cleared.
  EXPECT_TRUE(host.GetWorld().GetInput().PointerHeld());
  // A lower bound, as SDL may queue events of its own beside the two pushed here.
  EXPECT_GE(hooked, 2);
}

TEST(HostStart, OnlyOneHostRunsAtATime) {
  AppHost first({.width = 16, .height = 16, .headless = true});
  AppHost second({.width = 16, .height = 16, .headless = true});
  ASSERT_TRUE(first.Start());
  eng::LogCapture log;
  EXPECT_FALSE(second.Start());
  EXPECT_TRUE(log.Contains("another host is running", eng::LogLevel::Error));
  first.Shutdown();
  // The refused start left the second host usable: it starts once the first has let go.
  EXPECT_TRUE(second.Start());
}

// Without any face every text would be invisible: the host does not start, and says why on stderr
// (the launcher then exits with 1).
TEST(HostStart, NoFontFaceAtAllRefusesToStart) {
  testing_support::TempFolder noFonts;
  AppHost host({.width = 16, .height = 16, .headless = true});
  // The faces are replaced before Start, so its font check meets only these paths.
  eng::UiRenderer::Of(host.GetWorld())
      .SetDefaultFaces({{noFonts.PathOf("gone.ttf"), U'A'}, {noFonts.PathOf("gone.ttc"), U'矿'}}, noFonts.Root());
  eng::LogCapture log;
  ::testing::internal::CaptureStderr();
  const bool started = host.Start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(started);
  EXPECT_FALSE(host.IsStarted());
  EXPECT_NE(err.find("Ore Rush cannot start: no font could be read (" + noFonts.PathOf("gone.ttf")), std::string::npos)
      << err;
  EXPECT_TRUE(log.Contains("Host not started: Ore Rush cannot start: no font could be read", eng::LogLevel::Error));
  // Nothing was left half-open: a host with fonts starts after it.
  AppHost next({.width = 16, .height = 16, .headless = true});
  // The refused host is still alive here, so this also shows that it does not count as the running
  // one.
  EXPECT_TRUE(next.Start());
}

}  // namespace
