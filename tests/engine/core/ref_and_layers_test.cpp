/*
 * Covers three small core pieces that share no state with each other: refs that follow an object's
 * lifetime, the table of layer names and the parsing of HTML colours. The layer table is static
 * and outlives a test, so that test resets it at both ends.
 */
#include <gtest/gtest.h>

#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"

namespace {

TEST(Ref, ReadsNullOnceTheObjectIsGone) {
  eng::World world;
  eng::Node* n = world.CreateNode("n");
  eng::Ref<eng::Node> ref(n);
  eng::Ref<eng::Node> copy = ref;
  EXPECT_EQ(copy.Get(), n);
  // Takes effect at once, so no Step is needed before the refs are read.
  world.DestroyImmediate(n);
  EXPECT_FALSE(ref);
  EXPECT_EQ(copy.Get(), nullptr);
}

TEST(Layers, NamesAndMasks) {
  eng::Layers::Reset();
  EXPECT_EQ(eng::Layers::NameToLayer("UI"), 5);
  EXPECT_TRUE(eng::Layers::Define(8, "Player"));
  EXPECT_TRUE(eng::Layers::Define(9, "Frag"));
  EXPECT_FALSE(eng::Layers::Define(10, "Player"));  // a name names one layer
  // Layers are bits of a 32-bit mask, so 31 is the highest possible index.
  EXPECT_FALSE(eng::Layers::Define(32, "Out"));
  EXPECT_EQ(eng::Layers::Mask({"Player", "Frag"}), (1u << 8) | (1u << 9));
  // An unknown name adds no bit and does not spoil the mask.
  EXPECT_EQ(eng::Layers::Mask({"Nope"}), 0u);
  eng::Layers::Reset();
  EXPECT_EQ(eng::Layers::NameToLayer("Player"), -1);
}

TEST(Color, HtmlForms) {
  struct Case {
    const char* text;
    bool ok;
    eng::Color expected;
  };
  // Short forms double each digit, so the 8 in #0F08 becomes 0x88, which is 136 of 255. Without
  // alpha digits the colour is opaque.
  const Case cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"#00ff0080", true, {0, 1, 0, 128.0f / 255}},
      {"#F00", true, {1, 0, 0, 1}},
      {"#0F08", true, {0, 1, 0, 136.0f / 255}},
      {"red", true, {1, 0, 0, 1}},
      {"White", true, {1, 1, 1, 1}},
      {"#GG0000", false, {}},
      {"#12345", false, {}},
      {"", false, {}},
      {"notacolour", false, {}},
  };
  for (const Case& c : cases) {
    eng::Color out;
    EXPECT_EQ(eng::Color::TryParseHtml(c.text, out), c.ok) << c.text;
    // For rejected texts only the return value is checked; their expected colour is a filler.
    if (c.ok) {
      EXPECT_NEAR(out.r, c.expected.r, 1e-4f) << c.text;
      EXPECT_NEAR(out.g, c.expected.g, 1e-4f) << c.text;
      EXPECT_NEAR(out.a, c.expected.a, 1e-4f) << c.text;
    }
  }
}

}  // namespace
