/*
 * Tests how asset names become file reads: a request is queued by LoadAsset and finished by a
 * later Update, which calls the success or the failure callback with the caller's user data. The
 * tests also cover which names are refused, replacing the step that reads a file, requests made
 * from inside a callback, and extra roots searched after the main one. The results are collected
 * in an Outcome that the callbacks fill in.
 */
#include "framework/resource/resource_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data_test_support.h"
#include "engine/core/log.h"

namespace {

// The calls are counted and not just flagged, so that a callback run twice for one request is
// noticed.
struct Outcome {
  int successes = 0;
  int failures = 0;
  std::string bytes;
  std::string error;
  const void* userData = nullptr;
};

// The callbacks hold a reference to o, so the Outcome must live until the load has finished. One
// Outcome may serve several loads; the later one overwrites the bytes.
fw::LoadAssetCallbacks Record(Outcome& o) {
  fw::LoadAssetCallbacks c;
  c.success = [&o](const std::string&, const std::string& bytes, float, const void* user) {
    ++o.successes;
    o.bytes = bytes;
    o.userData = user;
  };
  c.failure = [&o](const std::string&, const std::string& error, const void* user) {
    ++o.failures;
    o.error = error;
    o.userData = user;
  };
  return c;
}

TEST(ResourceManager, ReadCompletesOnALaterUpdateWithItsUserData) {
  data_test::TempAssets assets;
  // The length is given because the text holds a zero byte, which would end a plain C string after
  // seven characters. The test shows that line ends and zero bytes pass through unchanged.
  const std::string content("bytes\r\n\0z", 9);
  assets.Write("Config/GameConfig.txt", content);
  fw::ResourceManager resources(assets.Root());
  Outcome o;
  const int owner = 0;
  resources.LoadAsset("Assets/MainGame/Config/GameConfig.txt", Record(o), &owner);
  EXPECT_EQ(o.successes + o.failures, 0);
  EXPECT_EQ(resources.PendingCount(), 1u);
  resources.Update();
  EXPECT_EQ(o.successes, 1);
  EXPECT_EQ(o.bytes, content);
  EXPECT_EQ(o.userData, &owner);
  // A finished request leaves the queue, so another update must not report it again.
  resources.Update();
  EXPECT_EQ(o.successes, 1);
}

TEST(ResourceManager, MissingFileFails) {
  data_test::TempAssets assets;
  fw::ResourceManager resources(assets.Root());
  Outcome o;
  const int owner = 0;
  resources.LoadAsset("Assets/MainGame/DataTable/Nope.txt", Record(o), &owner);
  resources.Update();
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(o.successes, 0);
  EXPECT_EQ(o.userData, &owner);
  EXPECT_NE(o.error.find("Nope.txt"), std::string::npos);
  EXPECT_FALSE(resources.AssetExists("Assets/MainGame/DataTable/Nope.txt"));
}

TEST(ResourceManager, NamesOutsideTheAssetsFolderAreRefused) {
  data_test::TempAssets assets;
  assets.Write("inside.txt", "in");
  // Refused are names that climb above the root, such as one folder down and two up, names with a
  // backslash, names whose rest starts with a slash, the bare prefix, and names without the
  // "Assets/MainGame/" prefix.
  const char* refused[] = {
      "Assets/MainGame/../outside.txt",
      "Assets/MainGame/a/../../outside.txt",
      "Assets/MainGame/..",
      "Assets/MainGame//etc/passwd",
      "Assets/MainGame/..\\outside.txt",
      "Assets/MainGame/",
      "Other/inside.txt",
      "inside.txt",
  };
  for (const char* name : refused) {
    // The root is a subfolder of the temporary folder, so a name that climbs one level would still
    // land inside that folder.
    fw::ResourceManager resources(assets.Root() + "/sub");
    eng::LogCapture log;
    Outcome o;
    resources.LoadAsset(name, Record(o));
    // The error is logged during LoadAsset, but the failure callback waits for Update. A caller
    // therefore never gets its callback from within its own request, even for a bad name.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << name;
    EXPECT_EQ(o.failures, 0) << name;
    resources.Update();
    EXPECT_EQ(o.failures, 1) << name;
    EXPECT_FALSE(resources.AssetExists(name)) << name;
  }
}

// Only a path part that is exactly ".." climbs. Names such as "..b" and "c..txt" merely contain
// dots and must keep working.
TEST(ResourceManager, DotsInsideANameAreNotAnEscape) {
  data_test::TempAssets assets;
  assets.Write("a/..b/c..txt", "ok");
  fw::ResourceManager resources(assets.Root());
  EXPECT_TRUE(resources.AssetExists("Assets/MainGame/a/..b/c..txt"));
  EXPECT_FALSE(resources.AssetExists("Assets/MainGame/a"));  // a folder is no asset
}

TEST(ResourceManager, ReadStepCanBeReplaced) {
  // Replaces the read step but leaves the real reading to the default helper, then changes the
  // bytes. The manager owns the helper, so the path it saw is written to a string that the test
  // keeps.
  struct Upper final : fw::LoadResourceAgentHelper {
    std::string* seenPath;
    explicit Upper(std::string* seen) : seenPath(seen) {}
    bool ReadFile(const std::string& fullPath, std::string& bytes, std::string& error) override {
      *seenPath = fullPath;
      fw::DefaultLoadResourceAgentHelper plain;
      if (!plain.ReadFile(fullPath, bytes, error)) return false;
      // Flipping this bit swaps the case of an ASCII letter: 'a' is 0x61 and becomes 0x41, 'A'. It
      // suits the letters used here, not general text.
      for (char& c : bytes) c = static_cast<char>(c ^ 0x20);
      return true;
    }
  };
  data_test::TempAssets assets;
  assets.Write("x.txt", "abc");
  fw::ResourceManager resources(assets.Root());
  std::string seen;
  resources.SetLoadResourceAgentHelper(std::make_unique<Upper>(&seen));
  Outcome o;
  resources.LoadAsset("Assets/MainGame/x.txt", Record(o));
  resources.Update();
  EXPECT_EQ(o.bytes, "ABC");
  EXPECT_EQ(seen, resources.FullPath("Assets/MainGame/x.txt"));

  // Null brings the default read step back and does not leave the manager without one.
  resources.SetLoadResourceAgentHelper(nullptr);
  resources.LoadAsset("Assets/MainGame/x.txt", Record(o));
  resources.Update();
  EXPECT_EQ(o.bytes, "abc");
}

TEST(ResourceManager, ReadStartedByACallbackWaitsForTheNextUpdate) {
  data_test::TempAssets assets;
  assets.Write("x.txt", "x");
  fw::ResourceManager resources(assets.Root());
  Outcome second;
  int firstCalls = 0;
  fw::LoadAssetCallbacks first;
  first.success = [&](const std::string&, const std::string&, float, const void*) {
    ++firstCalls;
    // Adds to the queue while Update is working through it. The new request has to wait for the
    // next update, otherwise a callback that keeps asking for assets could hold one update
    // forever.
    resources.LoadAsset("Assets/MainGame/x.txt", Record(second));
  };
  resources.LoadAsset("Assets/MainGame/x.txt", first);
  resources.Update();
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(second.successes, 0);
  resources.Update();
  EXPECT_EQ(second.successes, 1);
}

}  // namespace

namespace {

TEST(ResourceManager, FallbackRootsServeWhatTheAssetsRootLacks) {
  data_test::TempAssets folders;
  folders.Write("source/Audio/click.wav", "source");
  folders.Write("generated/Audio/click.wav", "generated");
  folders.Write("generated/Audio/music.wav", "music");
  const std::string source = folders.Root() + "/source";
  fw::ResourceManager resources(source);
  resources.AddFallbackRoot(folders.Root() + "/generated");
  // The three assets cover the search order: click is under both roots, music only under the
  // fallback, and the last under neither.
  Outcome click, music, missing;
  resources.LoadAsset("Assets/MainGame/Audio/click.wav", Record(click));
  resources.LoadAsset("Assets/MainGame/Audio/music.wav", Record(music));
  resources.LoadAsset("Assets/MainGame/Audio/none.wav", Record(missing));
  resources.Update();
  EXPECT_EQ(click.bytes, "source");  // the assets root wins
  EXPECT_EQ(music.bytes, "music");
  EXPECT_EQ(missing.failures, 1);
  EXPECT_TRUE(resources.AssetExists("Assets/MainGame/Audio/music.wav"));
  // For an asset found nowhere, the path given is the one under the assets root, not under a
  // fallback.
  EXPECT_EQ(resources.FullPath("Assets/MainGame/Audio/none.wav"), source + "/Audio/none.wav");
}

}  // namespace
