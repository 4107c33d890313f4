// Sprites: cards in their node's plane, billboards, and the cone-shaped sector shader.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::kClear;
using render_test::NearColor;

class Sprites : public render_test::RenderTest {
 protected:
  eng::SpriteRenderer* MakeSprite(const eng::Vec3& position, const eng::Vec3& euler = {}) {
    eng::Node* n = world_.CreateNode("Sprite");
    n->SetPosition(position);
    n->SetEulerAngles(euler);
    return n->AddComponent<eng::SpriteRenderer>();
  }
};

// Blending is part of the check: red at half alpha over the black clear colour must read as half
// red.
TEST_F(Sprites, SizeAndColourAndTextureShapeTheCard) {
  eng::Camera* camera = MakeCamera({0, 0, -10});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(2.0f);  // 4 m across 64 px: 16 px per metre
  eng::SpriteRenderer* s = MakeSprite({0, 0, 0});
  s->SetSize({2.0f, 1.0f});
  s->SetColor(eng::Color(1.0f, 1.0f, 1.0f, 0.5f));
  s->SetTexture(eng::Texture2D::Solid(eng::Color::Red()));
  world_.Step(0.02f);
  // The card's half width of 1 m is 16 px and its half height of 0.5 m is 8 px. So 14 px right of
  // the centre is on the card, while 18 px right and 10 px up are past its edges.
  EXPECT_TRUE(NearColor(Pixel(32 + 14, 32), eng::Color(0.5f, 0, 0))) << Describe(Pixel(46, 32));
  EXPECT_TRUE(NearColor(Pixel(32 + 18, 32), kClear)) << Describe(Pixel(50, 32));
  EXPECT_TRUE(NearColor(Pixel(32, 32 + 10), kClear)) << Describe(Pixel(32, 42));
  // A new texture goes on the card's own material.
  s->SetTexture(eng::Texture2D::Solid(eng::Color::Green()));
  world_.Step(0.02f);
  EXPECT_TRUE(NearColor(Centre(), eng::Color(0, 0.5f, 0))) << Describe(Centre());
  // After two SetTexture calls the default material must still hold no main texture.
  EXPECT_EQ(s->DefaultMaterial()->GetTexture("_MainTex"), nullptr);
}

TEST_F(Sprites, BillboardsFaceTheCameraFromAnySide) {
  // The line of sight from (8, 2, 0) to the origin stays in the plane z = 0, which is the
  // unrotated card's own plane.
  eng::Camera* camera = MakeCamera({8, 2, 0});
  camera->GetNode().LookAt({0, 0, 0});
  eng::SpriteRenderer* flat = MakeSprite({0, 0, 0});
  flat->SetColor(eng::Color::Red());
  world_.Step(0.02f);
  // Seen edge-on, a card in the x-y plane shows (almost) nothing.
  EXPECT_TRUE(NearColor(Centre(), kClear)) << Describe(Centre());
  // Only the flag changes between the two frames, so red at the centre comes from the billboard
  // turning and not from a moved node or camera.
  flat->SetBillboard(true);
  world_.Step(0.02f);
  EXPECT_TRUE(NearColor(Centre(), eng::Color::Red())) << Describe(Centre());
}

TEST_F(Sprites, SectorShowsTheConeOfItsAngle) {
  // The seek-view cone: a card lying on the ground, opening forward by "Angle" on each side.
  eng::Camera* camera = MakeCamera({0, 10, 0});
  // Pitched by 90 degrees, the camera looks straight down with +z towards the top of the picture.
  // The card gets the same pitch, so its upward direction, the cone's "ahead", is +z too.
  camera->GetNode().SetEulerAngles({90, 0, 0});
  camera->SetOrthographic(true);
  // Shows 1.5 m each way from the centre, so even the probe at z = 1.2 lands inside the picture.
  camera->SetOrthographicSize(1.5f);
  eng::SpriteRenderer* cone = MakeSprite({0, 0, 0}, {90, 0, 0});
  cone->SetSize({2.0f, 2.0f});
  auto m = eng::Material::Create(eng::ShaderKind::Sector, eng::BlendMode::Alpha);
  m->SetDoubleSided(true);
  m->SetFloat("Angle", 45.0f);
  cone->SetSharedMaterial(m);
  world_.Step(0.02f);
  Shot("sector");
  // Maps a ground point to its screen pixel and reads the last frame drawn; after a material
  // change, step the world before calling it.
  auto at = [&](float x, float z) {
    const eng::Vec3 s = camera->WorldToScreenPoint({x, 0, z});
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  struct Probe {
    const char* name;
    float x, z;
    bool inside;
  };
  // The card is 2 m wide, so the radius is 1. The point (0.35, 0.6) lies atan(0.35 / 0.6), about
  // 30 degrees, off the axis and passes the 45 degree limit. The point (-0.7, 0.4) is about 60
  // degrees off but only 0.81 from the centre, so the angle alone excludes it.
  const Probe probes[] = {
      {"ahead", 0.0f, 0.6f, true},
      {"30 degrees right", 0.35f, 0.6f, true},
      {"60 degrees left", -0.7f, 0.4f, false},
      {"behind", 0.0f, -0.6f, false},
      {"ahead past the radius", 0.0f, 1.2f, false},
      {"beside", 0.9f, 0.0f, false},
  };
  // Comparing with p.inside tests both ways: an outside probe fails if it comes out near white.
  for (const Probe& p : probes) {
    EXPECT_EQ(NearColor(at(p.x, p.z), eng::Color::White(), 40), p.inside) << p.name << " " << Describe(at(p.x, p.z));
  }
  // The cone holds this same material, so the new angle shows after the next step. The point (0.7,
  // 0.1) is about 82 degrees off the axis: outside at 45, inside at 90.
  m->SetFloat("Angle", 90.0f);
  world_.Step(0.02f);
  EXPECT_TRUE(NearColor(at(0.7f, 0.1f), eng::Color::White(), 40)) << Describe(at(0.7f, 0.1f));
}

}  // namespace
