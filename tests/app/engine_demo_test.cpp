// The engine demo runs headless on the real host and its screenshot shows the scene.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "app/engine_demo.h"
#include "engine/platform/app_host.h"
#include "engine/render/camera.h"

namespace {

TEST(EngineDemo, ScreenshotShowsTheLitSceneAndTheInterface) {
  eng::HostOptions options;
  options.headless = true;
  eng::AppHost host(options);
  ASSERT_TRUE(host.Start());
  app::BuildEngineDemo(host.GetWorld());
  host.RunFrames(30, 1.0f / 60.0f);

  const std::string path = (std::filesystem::temp_directory_path() / "orerush_engine_demo.png").string();
  bool saved = false;
  host.RequestScreenshot(path, [&saved](bool ok) { saved = ok; });
  host.RunFrames(1, 1.0f / 60.0f);
  ASSERT_TRUE(saved);

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  auto at = [&](int x, int yFromBottom) { return px + ((h - 1 - yFromBottom) * w + x) * 4; };

  // The golden sphere where the main camera sees it.
  eng::Node* sphere = host.GetWorld().FindNode("Sphere");
  ASSERT_NE(sphere, nullptr);
  eng::Camera* camera = eng::Camera::Main(host.GetWorld());
  ASSERT_NE(camera, nullptr);
  const eng::Vec3 s = camera->WorldToScreenPoint(sphere->Position());
  const unsigned char* gold = at(static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_GT(gold[0], 180);
  EXPECT_GT(gold[1], 150);
  EXPECT_LT(gold[2], 110);

  // The green button at the bottom centre, drawn by the interface camera.
  const unsigned char* button = at(w / 2 - 100, 130);
  EXPECT_GT(button[1], button[0] + 60);
  EXPECT_GT(button[1], button[2] + 60);
  stbi_image_free(px);
  std::filesystem::remove(path);
}

}  // namespace
