// A world with every engine component registered, the layers the files name, and in-memory textures.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/engine_component_types.h"
#include "engine/render/texture.h"

namespace registry_test {

// Each test gets a new object of this class, so world, registry and textures start afresh. The
// layer table is the exception, being global, which is why SetUp defines names and TearDown resets
// them.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Layers::Define(8, "Player");
    eng::Layers::Define(11, "Frag");
    eng::Layers::Define(13, "Brush");
    eng::EngineComponentAssets assets = folder.Sources();
    // Textures by path without files: the tests name the ones they add here.
    assets.texture = [this](const std::string& path) {
      // The lookup runs when a texture is requested, so tests may add textures after SetUp as long
      // as they do so before Build. An unknown path gives null.
      auto it = textures.find(path);
      return it == textures.end() ? nullptr : it->second;
    };
    // A fatal failure in SetUp keeps the test body from running with a half-filled registry.
    ASSERT_TRUE(eng::RegisterEngineComponents(registry, assets));
  }
  void TearDown() override { eng::Layers::Reset(); }

  // Gives null if the text does not parse; otherwise the new tree is created in the fixture's
  // world.
  eng::Node* Build(std::string_view text, std::string name = "Test.prefab") {
    auto prefab = eng::Prefab::Parse(text, std::move(name));
    if (!prefab) return nullptr;
    return instantiator.Instantiate(*prefab, world);
  }

  // A 2 x 2 texture whose pixels are all `c`.
  std::shared_ptr<eng::Texture2D> AddTexture(const std::string& path, eng::Color32 c) {
    auto t = eng::Texture2D::FromPixels(2, 2, std::vector<eng::Color32>(4, c), path);
    textures[path] = t;
    return t;
  }

  eng::World world;
  eng::ComponentRegistry registry;
  eng::EngineAssetFolder folder{""};
  std::map<std::string, std::shared_ptr<eng::Texture2D>> textures;
  // Constructed from the registry, so it must stay declared after it.
  eng::PrefabInstantiator instantiator{registry};
};

inline void ExpectColor(const eng::Color& a, const eng::Color& b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

template <typename V>
void ExpectVec(const V& a, const V& b) {
  for (int i = 0; i < V::length(); ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << "component " << i;
}

}  // namespace registry_test
