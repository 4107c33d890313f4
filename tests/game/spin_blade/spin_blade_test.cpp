// The spin blade turns through the physics step at its speed in degrees per second of game time, and a
// vehicle's energy pool that its cutting volume reaches hears of the cut with the blade's id and height,
// which costs the vehicle nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/physics/box_collider.h"
#include "game/entities/spin_blade_entity.h"
#include "game/vehicles/vehicle_fixture.h"

namespace {

using vehicle_test::VehicleTest;

// A kinematic blade body whose arm (3 m, along x) cuts at 0.8 m, the height of the test vehicle's pool.
const char* kBlade = R"({ "name": "Blade", "components": [
    { "type": "RigidBody", "isKinematic": true, "useGravity": false } ],
  "children": [
    { "name": "Arm", "position": [0, 0.8, 0], "components": [ { "type": "BoxCollider", "size": [3, 0.1, 0.2] } ] },
    { "name": "Cut", "position": [0, 0.8, 0],
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [3.2, 0.3, 0.4] } ] } ] })";

// A vehicle that remembers every cut it hears of.
class CutRecordingVehicle : public game::PlayerEntity {
 public:
  struct Cut {
    int attackerId;
    float height;
  };
  void CutEnergyPool(int attackerId, float height) override { cuts.push_back({attackerId, height}); }
  std::vector<Cut> cuts;
};

// Puts `text` after the first `anchor` of `in`.
std::string InsertAfter(std::string in, const std::string& anchor, const std::string& text) {
  const size_t at = in.find(anchor);
  EXPECT_NE(at, std::string::npos) << anchor;
  if (at != std::string::npos) in.insert(at + anchor.size(), text);
  return in;
}

class SpinBladeTest : public VehicleTest {
 protected:
  SpinBladeTest() {
    static const bool registered =
        fw::EntityComponent::LogicRegistry().Register<CutRecordingVehicle>("CutRecordingVehicle");
    (void)registered;
    assets.WriteEntity("TestBlade", kBlade);
    // The test vehicle with a tagged, solid pool in its carriage (a pool that is a trigger itself would
    // also hear the blade's solid arm entering it); the recording one carries no logic of its
    // own, so the show adds it.
    const std::string pooled = InsertAfter(vehicle_test::kVehicle, R"("children": [ { "name": "WeaponPoint" })",
                                           R"(, { "name": "Pool", "tag": "EnergyPool", "components": [
                                                 { "type": "BoxCollider", "size": [0.8, 0.8, 0.8] } ] })");
    assets.WriteEntity("PoolVehicle", pooled);
    std::string bare = pooled;
    const std::string logic = R"(,
    { "type": "PlayerEntity" })";
    bare.erase(bare.find(logic), logic.size());
    assets.WriteEntity("BarePoolVehicle", bare);
  }

  game::SpinBladeEntity* ShowBlade(const eng::Vec3& position, float yaw = 0.0f) {
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::position, position);
    parms->Set(game::EntityParmKey::rotation, eng::Vec3(0.0f, yaw, 0.0f));
    const int id = game::EntityExtension::ShowEntity<game::SpinBladeEntity>(
        M(), "TestBlade", game::Const::EntityGroup::Default, std::move(parms));
    if (!WaitShown(id)) return nullptr;
    return dynamic_cast<game::SpinBladeEntity*>(M().GetEntity(id)->Logic());
  }

  // A vehicle of template `asset` and logic `logic` at the origin, facing +z, with one layer of ore.
  game::PlayerEntity* ShowPooledVehicle(const char* asset, const char* logic) {
    game::PlayerData& data = SpawnPoint(true, 1);
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::position, eng::Vec3(0.0f));
    parms->Set(game::EntityParmKey::PlayerData, &data);
    parms->Set(game::EntityParmKey::OnPlayerDestroyed, game::PlayerDestroyedCallback([this](bool isLocal, int id) {
                 destroyed.push_back({isLocal, id});
               }));
    const int id =
        game::EntityExtension::ShowEntity(M(), asset, logic, game::Const::EntityGroup::Player, std::move(parms));
    if (!WaitShown(id)) return nullptr;
    Settle();
    return dynamic_cast<game::PlayerEntity*>(M().GetEntity(id)->Logic());
  }

  static float Yaw(const game::SpinBladeEntity& blade) { return blade.GetNode().EulerAngles().y; }
  // a - b as an angle in (-180, 180].
  static float AngleDiff(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
  }
};

TEST_F(SpinBladeTest, TurnsAtItsSpeedInStepsOfThePhysicsStep) {
  struct Case {
    const char* name;
    float startYaw;
    float rotSpeed;
    float timeScale;
    float turnedAfterOneSecond;
  };
  for (const Case& c : {Case{"default speed", 0.0f, game::SpinBladeEntity::kDefaultRotSpeed, 1.0f, 100.0f},
                        Case{"from a placed yaw, across 360", 300.0f, 100.0f, 1.0f, 100.0f},
                        Case{"slower blade", 30.0f, 45.0f, 1.0f, 45.0f}, Case{"backwards", 90.0f, -60.0f, 1.0f, -60.0f},
                        Case{"game paused", 10.0f, 100.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.name);
    game::SpinBladeEntity* blade = ShowBlade(eng::Vec3(20.0f, 0.0f, 0.0f), c.startYaw);
    ASSERT_NE(blade, nullptr);
    ASSERT_NE(blade->Rbody(), nullptr);
    blade->rotSpeed = c.rotSpeed;
    const float start = Yaw(*blade);
    env.world.GetTime().SetTimeScale(c.timeScale);
    float last = start;
    for (int step = 0; step < 50; ++step) {
      Step();
      const float now = Yaw(*blade);
      EXPECT_NEAR(AngleDiff(now, last), c.rotSpeed * kStep * c.timeScale, 1e-3f) << "step " << step;
      last = now;
    }
    EXPECT_NEAR(AngleDiff(Yaw(*blade), start), c.turnedAfterOneSecond, 0.05f);
    const eng::Vec3 euler = blade->GetNode().EulerAngles();
    EXPECT_NEAR(AngleDiff(euler.x, 0.0f), 0.0f, 1e-3f) << "it turns about the vertical axis only";
    EXPECT_NEAR(AngleDiff(euler.z, 0.0f), 0.0f, 1e-3f);
    env.world.GetTime().SetTimeScale(1.0f);
    game::EntityExtension::HideEntitySafe(M(), blade->Id());
    Step();
  }
}

TEST_F(SpinBladeTest, HeightIsTheLocalHeightOfItsBoxColliderAtEveryShow) {
  game::SpinBladeEntity* blade = ShowBlade(eng::Vec3(5.0f, 2.0f, 0.0f));
  ASSERT_NE(blade, nullptr);
  EXPECT_FLOAT_EQ(blade->Height(), 0.8f) << "the local height, not the world one";
  const int id = blade->Id();
  blade->GetNode().Find("Arm")->SetLocalPosition(eng::Vec3(0.0f, 0.3f, 0.0f));
  game::EntityExtension::HideEntitySafe(M(), id);
  Step();
  game::SpinBladeEntity* again = ShowBlade(eng::Vec3(5.0f, 0.0f, 0.0f));
  ASSERT_EQ(again, blade) << "the pooled instance";
  EXPECT_FLOAT_EQ(again->Height(), 0.3f);
}

TEST_F(SpinBladeTest, AnEnergyPoolIsOneTaggedBelowAVehicle) {
  game::PlayerEntity* vehicle = ShowPooledVehicle("PoolVehicle", "PlayerEntity");
  ASSERT_NE(vehicle, nullptr);
  eng::Node& root = vehicle->GetNode();
  auto collider = [](eng::Node& node) { return node.GetComponent<eng::BoxCollider>(); };
  eng::Node* pool = root.Find("LayerCenter/Pool");
  ASSERT_NE(pool, nullptr);
  ASSERT_NE(collider(*pool), nullptr);
  EXPECT_EQ(game::SpinBladeEntity::EnergyPoolOwner(*collider(*pool)), vehicle) << "two levels below the vehicle";

  eng::Node* untagged = root.CreateChild("Untagged");
  untagged->AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
  EXPECT_EQ(game::SpinBladeEntity::EnergyPoolOwner(*collider(*untagged)), nullptr) << "not tagged";

  eng::Node* direct = root.CreateChild("Direct");
  direct->SetTag("EnergyPool");
  direct->AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
  EXPECT_EQ(game::SpinBladeEntity::EnergyPoolOwner(*collider(*direct)), vehicle) << "right below the vehicle";

  // The vehicle is looked for from the collider's parent up: a tag on the vehicle's own node names no pool.
  root.SetTag("EnergyPool");
  root.AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
  EXPECT_EQ(game::SpinBladeEntity::EnergyPoolOwner(*collider(root)), nullptr);

  eng::Node* loose = env.world.CreateNode("LooseParent")->CreateChild("LoosePool");
  loose->SetTag("EnergyPool");
  loose->AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
  EXPECT_EQ(game::SpinBladeEntity::EnergyPoolOwner(*collider(*loose)), nullptr) << "no vehicle above it";
}

TEST_F(SpinBladeTest, TheTurningArmReachesThePoolAndTellsTheVehicleItsIdAndHeight) {
  auto* vehicle = dynamic_cast<CutRecordingVehicle*>(ShowPooledVehicle("BarePoolVehicle", "CutRecordingVehicle"));
  ASSERT_NE(vehicle, nullptr);
  // The pool sits at (0, 0.8, -0.4); the blade stands 1.6 m ahead of it with its arm across, and reaches
  // it only after turning about 70 degrees.
  game::SpinBladeEntity* blade = ShowBlade(eng::Vec3(0.0f, 0.0f, 1.2f));
  ASSERT_NE(blade, nullptr);
  RunFor(0.3f);
  EXPECT_TRUE(vehicle->cuts.empty()) << "the arm has not come round yet";
  RunFor(1.2f);
  ASSERT_EQ(vehicle->cuts.size(), 1u) << "one pass of the arm, one cut";
  EXPECT_EQ(vehicle->cuts[0].attackerId, blade->Id());
  EXPECT_FLOAT_EQ(vehicle->cuts[0].height, 0.8f);
}

TEST_F(SpinBladeTest, ACutCostsTheVehicleNothing) {
  game::PlayerEntity* vehicle = ShowPooledVehicle("PoolVehicle", "PlayerEntity");
  ASSERT_NE(vehicle, nullptr);
  ASSERT_EQ(vehicle->Hp(), 25);
  const int worth = vehicle->StoneWorth();
  game::SpinBladeEntity* blade = ShowBlade(eng::Vec3(0.0f, 0.0f, 1.2f));
  ASSERT_NE(blade, nullptr);
  RunFor(4.0f);  // more than a full turn: both ends of the arm pass through the pool
  EXPECT_EQ(vehicle->Hp(), 25);
  EXPECT_EQ(vehicle->StoneWorth(), worth);
  EXPECT_FALSE(vehicle->Destroyed());
  EXPECT_TRUE(destroyed.empty());
  EXPECT_TRUE(M().HasEntity(vehicle->Id()));
}

}  // namespace
