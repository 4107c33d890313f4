/*
 * Checks the table that decides which pairs of layers collide, first through its setter and then
 * by loading a JSON list of pairs to ignore. A load replaces the whole table or, if the text is
 * rejected, leaves it as it was. Layer names are global, so the fixture defines them before each
 * test and resets them after it.
 */
#include "engine/physics/layer_collision_matrix.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace {

using eng::LayerCollisionMatrix;
using eng::Layers;

class LayerCollisionMatrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Layers::Define(8, "Player");
    Layers::Define(9, "Frag");
    Layers::Define(10, "Brush");
  }
  void TearDown() override { Layers::Reset(); }
};

TEST_F(LayerCollisionMatrixTest, EveryPairCollidesUntilToldOtherwiseAndStaysSymmetric) {
  LayerCollisionMatrix m;
  EXPECT_TRUE(m.Collides(8, 9));
  EXPECT_EQ(m.CollisionMask(31), Layers::kEverything);
  m.SetCollides(9, 8, false);
  EXPECT_FALSE(m.Collides(8, 9));
  EXPECT_FALSE(m.Collides(9, 8));
  EXPECT_EQ(m.CollisionMask(8), Layers::kEverything & ~Layers::Bit(9));
  // A layer of -1 or 32 is out of range: the pair does not collide and the mask is empty.
  EXPECT_FALSE(m.Collides(-1, 8));
  EXPECT_EQ(m.CollisionMask(32), 0u);
}

TEST_F(LayerCollisionMatrixTest, LoadsPairsOfLayerNames) {
  struct Case {
    const char* name;
    const char* json;
    bool ok;
    bool playerFrag;
    bool fragFrag;
    bool playerBrush;  // set to false before loading
  };
  const Case cases[] = {
      {"pairs", R"({"ignore": [["Player", "Frag"], ["Frag", "Frag"]]})", true, false, false, true},
      {"empty list resets", R"({"ignore": []})", true, true, true, true},
      {"unknown name skipped", R"({"ignore": [["Player", "Nope"], ["Frag", "Frag"]]})", true, true, false, true},
      {"not json", R"({"ignore": [)", false, true, true, false},
      {"no ignore key", R"({"pairs": []})", false, true, true, false},
      {"pair of three", R"({"ignore": [["Player", "Frag", "Brush"]]})", false, true, true, false},
      {"numbers", R"({"ignore": [[8, 9]]})", false, true, true, false},
      // Printing this entry in the message recursed once per level and ran out of stack.
      {"entry nested a hundred thousand deep", nullptr, false, true, true, false},
  };
  // The first pair is valid, so playerFrag staying true shows that nothing is applied before the
  // whole list is accepted.
  const std::string deep =
      R"({"ignore": [["Player", "Frag"], )" + std::string(100000, '[') + std::string(100000, ']') + "]}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerCollisionMatrix m;
    // No case asks to ignore this pair, so it tells a replaced table from a kept one: a successful
    // load makes it collide again, a failed one leaves it off.
    m.SetCollides(8, 10, false);
    eng::LogCapture log;
    EXPECT_EQ(m.LoadJson(c.json ? std::string(c.json) : deep), c.ok);
    EXPECT_EQ(m.Collides(8, 9), c.playerFrag);
    EXPECT_EQ(m.Collides(9, 9), c.fragFrag);
    EXPECT_EQ(m.Collides(8, 10), c.playerBrush);
    // An unknown name is skipped without an error.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), c.ok ? 0 : 1);
  }
}

}  // namespace
