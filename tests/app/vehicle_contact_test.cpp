// Nothing passes through anything, on level 1 with the real vehicle template: driven into the wall
// behind the start, the buggy's drum stops at the wall's face; driven into the rival, the two drawn
// buggies touch but do not sink into each other; parked on the sell pad, the pad's sign and bin stand
// beside it, never through it. The stick is held through the keyboard axes the joystick reads (the
// input --drive uses). Set ORE_TEST_SHOTS to a folder to keep a frame of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include <SDL.h>

#include "app/game_launcher.h"
#include "build_settings.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/platform/app_host.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "support/pixel_readback.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 0.05f;
// Level 1's south wall: a 1 m thick box centred 15.5 m south of the map's centre.
constexpr float kSouthWallFace = -15.0f;
// How far a drawn part may reach into another body: the contact's own slop.
constexpr float kSlop = 0.08f;
// The buggy as it is drawn, in its own frame: the wheels' outer faces, the tail lights, the drum's
// front.
constexpr float kBuggyHalfWidth = 0.84f;
constexpr float kBuggyTail = -1.45f;
constexpr float kBuggyNose = 1.5f;

eng::Vec2 Flat(const eng::Vec3& v) { return {v.x, v.z}; }

// The corners of a buggy's drawn outline on the ground.
std::array<eng::Vec2, 4> Outline(const eng::Node& vehicle) {
  const eng::Vec2 at = Flat(vehicle.Position());
  const eng::Vec2 right = glm::normalize(Flat(vehicle.Right()));
  const eng::Vec2 forward = glm::normalize(Flat(vehicle.Forward()));
  return {at + right * kBuggyHalfWidth + forward * kBuggyNose, at - right * kBuggyHalfWidth + forward * kBuggyNose,
          at - right * kBuggyHalfWidth + forward * kBuggyTail, at + right * kBuggyHalfWidth + forward * kBuggyTail};
}

// How deep two convex outlines overlap (separating axes); 0 or less when they are apart.
float Overlap(const std::array<eng::Vec2, 4>& a, const std::array<eng::Vec2, 4>& b) {
  float depth = std::numeric_limits<float>::max();
  for (const auto* shape : {&a, &b}) {
    for (int i = 0; i < 4; ++i) {
      const eng::Vec2 edge = (*shape)[(i + 1) % 4] - (*shape)[i];
      const eng::Vec2 axis = glm::normalize(eng::Vec2(-edge.y, edge.x));
      float aMin = std::numeric_limits<float>::max(), aMax = -aMin, bMin = aMin, bMax = -aMin;
      for (const eng::Vec2& p : a) {
        aMin = std::min(aMin, glm::dot(p, axis));
        aMax = std::max(aMax, glm::dot(p, axis));
      }
      for (const eng::Vec2& p : b) {
        bMin = std::min(bMin, glm::dot(p, axis));
        bMax = std::max(bMax, glm::dot(p, axis));
      }
      depth = std::min(depth, std::min(aMax - bMin, bMax - aMin));
    }
  }
  return depth;
}

class VehicleContact : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.headless = true;
    // Big enough for a shot a person can read.
    options_.width = 270;
    options_.height = 480;
    options_.targetFrameRate = 0;
    host_ = std::make_unique<eng::AppHost>(options_);
    ASSERT_TRUE(host_->Start());
    app::GameLaunch launch{data_.Root(), fw::ResourceMode::DevResources,
                           std::string(build_settings::kSourceDir) + "/assets", 0, ""};
    launch.playLevel.level = 1;
    launcher_ = std::make_unique<app::GameLauncher>(*host_, launch);
    ASSERT_TRUE(launcher_->Start());
    for (int i = 0; i < 1200 && !(Me() && Me()->Steerable()); ++i) Frame(eng::Vec2(0.0f));
    ASSERT_TRUE(Me() && Me()->Steerable()) << "level 1 never started";
  }
  void TearDown() override {
    launcher_.reset();
    host_.reset();
  }

  static game::PlayerEntity* Me() {
    game::LevelEntity* level = game::LevelEntity::Instance();
    return level ? level->Player() : nullptr;
  }
  static game::PlayerEntity* Rival() {
    game::LevelEntity* level = game::LevelEntity::Instance();
    if (!level || !game::GF::Entity) return nullptr;
    for (int id : level->PlayersIdList()) {
      fw::Entity* entity = game::GF::Entity->GetEntity(id);
      auto* vehicle = entity ? dynamic_cast<game::PlayerEntity*>(entity->Logic()) : nullptr;
      if (vehicle && !vehicle->IsLocalPlayer()) return vehicle;
    }
    return nullptr;
  }
  static const eng::CapsuleCollider* Drum(game::PlayerEntity& vehicle) {
    for (eng::Collider* c : vehicle.GetNode().GetComponentsInChildren<eng::Collider>()) {
      if (c->GetNode().CompareTag("Grind")) return dynamic_cast<eng::CapsuleCollider*>(c);
    }
    return nullptr;
  }

  void Frame(const eng::Vec2& stick) {
    host_->GetWorld().GetInput().SetKeyAxes(stick);
    host_->RunFrames(1, kFrame, [this] { launcher_->BetweenFrames(); });
  }
  void Drive(const eng::Vec2& stick, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) Frame(stick);
  }
  void Shot(const std::string& name) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host_->Window(), &w, &h);
    testing_support::SaveShot(testing_support::ReadWindow(w, h), name);
  }

  testing_support::TempFolder data_;
  eng::HostOptions options_;
  std::unique_ptr<eng::AppHost> host_;
  std::unique_ptr<app::GameLauncher> launcher_;
};

TEST_F(VehicleContact, TheDrumStopsAtAWall) {
  // Turn round and drive into the wall behind the start, then keep pushing.
  Drive(eng::Vec2(0.0f, -1.0f), 5.0f);
  game::PlayerEntity* me = Me();
  ASSERT_NE(me, nullptr);
  ASSERT_LT(me->GetNode().Forward().z, -0.95f) << "the vehicle should face the wall";
  const eng::CapsuleCollider* drum = Drum(*me);
  ASSERT_NE(drum, nullptr);
  const float drumFront = drum->GetNode().Position().z - drum->Radius();
  EXPECT_GT(drumFront, kSouthWallFace - kSlop)
      << "the drum reaches " << kSouthWallFace - drumFront << " m into the wall";
  for (const eng::Vec2& corner : Outline(me->GetNode())) EXPECT_GT(corner.y, kSouthWallFace - kSlop);
  Shot("vehicle_against_wall");
}

TEST_F(VehicleContact, TwoVehiclesTouchButDoNotSinkIntoEachOther) {
  // Head for the rival and keep pushing into it for a while once they touch.
  float pushed = 0.0f;
  float deepest = 0.0f;
  for (float t = 0.0f; t < 20.0f && pushed < 2.0f; t += kFrame) {
    game::PlayerEntity* me = Me();
    game::PlayerEntity* rival = Rival();
    ASSERT_TRUE(me && rival);
    const eng::Vec2 to = Flat(rival->GetNode().Position() - me->GetNode().Position());
    Frame(glm::length(to) > 1e-3f ? glm::normalize(to) : eng::Vec2(0.0f));
    const float overlap = Overlap(Outline(me->GetNode()), Outline(rival->GetNode()));
    if (overlap > -0.05f) pushed += kFrame;
    deepest = std::max(deepest, overlap);
  }
  EXPECT_GE(pushed, 2.0f) << "the vehicles never met";
  EXPECT_LT(deepest, kSlop) << "the drawn vehicles sank " << deepest << " m into each other";
  Shot("vehicles_in_contact");
}

TEST_F(VehicleContact, TheSellPadsSignStandsBesideAVehicleOnThePad) {
  game::LevelEntity* level = game::LevelEntity::Instance();
  ASSERT_NE(level, nullptr);
  eng::Node* pad = level->GetNode().Find("SellPoint");
  ASSERT_NE(pad, nullptr);
  const eng::Vec2 centre = Flat(pad->Position());
  // Drive until the drum is over the pad's middle, then rest there while the ore sells.
  for (float t = 0.0f; t < 10.0f; t += kFrame) {
    const eng::CapsuleCollider* drum = Drum(*Me());
    ASSERT_NE(drum, nullptr);
    const eng::Vec2 to = centre - Flat(drum->GetNode().Position());
    if (glm::length(to) < 0.3f) break;
    Frame(glm::normalize(to));
  }
  Drive(eng::Vec2(0.0f), 1.0f);
  ASSERT_LT(glm::distance(Flat(Drum(*Me())->GetNode().Position()), centre), 0.6f) << "the drum never got onto the pad";

  // The pad's disc is 1.62 m across its rim; the post and the bin stand outside it, so they never
  // rise through a vehicle that is selling.
  constexpr float kRim = 1.62f;
  const std::array<eng::Vec2, 4> vehicle = Outline(Me()->GetNode());
  for (const char* part : {"Post", "Bin"}) {
    eng::Node* node = pad->Find(part);
    ASSERT_NE(node, nullptr) << part;
    const eng::Vec2 at = Flat(node->Position());
    EXPECT_GT(glm::distance(at, centre), kRim) << part << " stands on the pad";
    const std::array<eng::Vec2, 4> dot = {at + eng::Vec2(0.05f, 0.05f), at + eng::Vec2(0.05f, -0.05f),
                                          at + eng::Vec2(-0.05f, -0.05f), at + eng::Vec2(-0.05f, 0.05f)};
    EXPECT_LE(Overlap(vehicle, dot), 0.0f) << part << " stands through the vehicle";
  }
  Shot("vehicle_on_sell_pad");
}

}  // namespace
