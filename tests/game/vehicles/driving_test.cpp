// Driving: the player's stick, the speed the ore under the drum allows, how a rival wakes, chases,
// stops short of the player and walks its patrol path, and the horizontal touch pad.
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "game/core/builtin_view_component.h"
#include "game/vehicles/input_pad.h"
#include "game/vehicles/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using game::PlayerEntity;

void ExpectNear(const eng::Vec3& actual, const eng::Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Driving : public VehicleTest {
 protected:
  Driving() {
    eng::Node* host = env.world.CreateNode("BuiltinView");
    host->SetActive(false);
    views = host->AddComponent<game::BuiltinViewComponent>();
    stick = env.world.CreateNode("Joystick")->AddComponent<eng::Joystick>();
    views->mJoystick = stick;
    host->SetActive(true);
    game::GF::BuiltinView = views;
  }

  // Holds the stick at `axes`, as the arrow keys do while no touch is on it.
  void HoldStick(eng::Vec2 axes) {
    eng::Input input;
    input.SetKeyAxes(axes);
    stick->ProcessPointer(input, false);
  }

  static eng::RigidBody& Body(PlayerEntity& vehicle) { return *vehicle.GetNode().GetComponent<eng::RigidBody>(); }
  static eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0.0f, v.z}; }

  game::BuiltinViewComponent* views = nullptr;
  eng::Joystick* stick = nullptr;
};

TEST_F(Driving, TheStickSteersOnlyWhileTheVehicleIsSteerable) {
  // Facing +x: a heading the stick would change.
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true), eng::Vec3(0.0f), eng::Vec3(0.0f, 90.0f, 0.0f));
  ASSERT_NE(vehicle, nullptr);
  EXPECT_FALSE(stick->Enabled()) << "a shown vehicle waits for the start with the stick off";

  HoldStick({0.0f, 1.0f});
  Step(10);
  EXPECT_EQ(vehicle->MoveDir(), eng::Vec3(0.0f));
  ExpectNear(vehicle->GetNode().Position(), eng::Vec3(0.0f), 1e-5f);
  ExpectNear(vehicle->GetNode().Forward(), eng::Vec3(1.0f, 0.0f, 0.0f), 1e-4f);

  vehicle->SetSteerable(true);
  EXPECT_TRUE(stick->Enabled());
  HoldStick({0.0f, 1.0f});
  Step();
  EXPECT_EQ(vehicle->MoveDir(), eng::Vec3(0.0f, 0.0f, 1.0f));
  ExpectNear(Body(*vehicle).Velocity(), eng::Vec3(0.0f, 0.0f, 5.0f), 1e-3f);

  // Off again (the level has ended): the stick goes off and a reading it still held is not followed.
  vehicle->SetSteerable(false);
  EXPECT_FALSE(stick->Enabled());
  HoldStick({1.0f, 0.0f});
  Step(5);
  EXPECT_EQ(vehicle->MoveDir(), eng::Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(Body(*vehicle).Velocity().x, 0.0f, 1e-3f);
}

TEST_F(Driving, ARivalDoesNotFollowTheStick) {
  game::PlayerData& data = SpawnPoint(false);
  PlayerEntity* rival = ShowVehicle(data);
  ASSERT_NE(rival, nullptr);
  views->SetEnableJoystick(false);
  rival->SetSteerable(true);
  EXPECT_FALSE(stick->Enabled()) << "a rival's switch leaves the player's stick alone";
  HoldStick({1.0f, 0.0f});
  Step(10);
  EXPECT_EQ(rival->MoveDir(), eng::Vec3(0.0f));
  ExpectNear(rival->GetNode().Position(), eng::Vec3(0.0f), 1e-5f);
}

// The stick's axes are world axes: right is world x, up is world z, whatever the vehicle's heading
// (the follow camera looks along world z, so this is also the screen's up).
struct StickCase {
  const char* name;
  eng::Vec2 axes;
  eng::Vec3 velocity;  // with MoveSpeed 5
};

class StickToWorld : public Driving, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickToWorld, DirectionAndSpeed) {
  const StickCase& c = GetParam();
  // Facing half-way between +x and +z: no case's direction is straight ahead or straight behind.
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true), eng::Vec3(0.0f), eng::Vec3(0.0f, 45.0f, 0.0f));
  ASSERT_NE(vehicle, nullptr);
  vehicle->SetSteerable(true);
  const eng::Vec3 forward = vehicle->GetNode().Forward();
  HoldStick(c.axes);
  Step();

  EXPECT_EQ(vehicle->MoveDir(), eng::Vec3(c.axes.x, 0.0f, c.axes.y));
  ExpectNear(Body(*vehicle).Velocity(), c.velocity, 1e-3f);
  const eng::Vec3 turned = vehicle->GetNode().Forward();
  if (c.velocity == eng::Vec3(0.0f)) {
    ExpectNear(turned, forward, 1e-4f);
  } else {
    // A fifth of the way round per step towards the stick's direction.
    const eng::Vec3 dir = glm::normalize(c.velocity);
    EXPECT_GT(glm::dot(turned, dir), glm::dot(forward, dir) + 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, StickToWorld,
                         ::testing::Values(StickCase{"Up", {0.0f, 1.0f}, {0.0f, 0.0f, 5.0f}},
                                           StickCase{"Right", {1.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
                                           StickCase{"HalfLeftIsHalfSpeed", {-0.5f, 0.0f}, {-2.5f, 0.0f, 0.0f}},
                                           StickCase{"DownRight", {0.6f, -0.8f}, {3.0f, 0.0f, -4.0f}},
                                           StickCase{"AtRestStops", {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Stone kinds: 1 hardness 0.75, 2 hardness 0.5, 3 hardness 1.5. Level 1 grinds with PowerRatio 1.2,
// level 2 with 0.8; both have MoveSpeed 5.
struct GrindCase {
  const char* name;
  int playerLv;
  std::vector<std::pair<int, bool>> ore;  // (stone kind, still held in place) under the drum
  float speed;
  float glow;  // after one step; the drum glows once the speed is 2 or less
};

class GrindSpeed : public Driving, public ::testing::WithParamInterface<GrindCase> {};

TEST_P(GrindSpeed, TheSoftestHeldOreUnderTheDrumSetsTheSpeed) {
  const GrindCase& c = GetParam();
  game::PlayerData& data = SpawnPoint(true, 0, c.playerLv);
  PlayerEntity* vehicle = ShowVehicle(data);
  ASSERT_NE(vehicle, nullptr);
  ASSERT_FLOAT_EQ(vehicle->CurMoveSpeed(), 5.0f);
  // Shown away from the vehicle, then put under the drum together, so that all of them are measured
  // in the same step, before the drum can knock a held one loose.
  std::vector<game::StoneFragEntity*> frags;
  for (const auto& [kind, held] : c.ore) {
    frags.push_back(ShowFrag(kind, eng::Vec3(20.0f + 2.0f * static_cast<float>(frags.size()), 0.0f, 20.0f), !held));
    ASSERT_NE(frags.back(), nullptr);
  }
  const eng::Vec3 drum = vehicle->GetNode().Find("StoneCracker")->Position();
  for (size_t i = 0; i < frags.size(); ++i) {
    frags[i]->GetNode().SetPosition(drum + eng::Vec3(-0.25f + 0.25f * static_cast<float>(i), 0.0f, 0.0f));
  }
  Step();
  EXPECT_NEAR(vehicle->CurMoveSpeed(), c.speed, 1e-4f);
  EXPECT_NEAR(vehicle->GrindEmissionDamping(), c.glow, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Hardness, GrindSpeed,
    ::testing::Values(GrindCase{"NothingUnderTheDrum", 1, {}, 5.0f, 0.0f},
                      GrindCase{"HalfHardAtPower1_2", 1, {{2, true}}, 3.0f, 0.0f},
                      GrindCase{"SoftAtPower1_2", 1, {{1, true}}, 4.5f, 0.0f},
                      GrindCase{"HalfHardAtPower0_8GlowsAtTheTrigger", 2, {{2, true}}, 2.0f, 0.02f},
                      // Hardness above 1 never raises the speed above what power alone allows.
                      GrindCase{"HardOreCountsAsOne", 2, {{3, true}}, 4.0f, 0.0f},
                      GrindCase{"PowerAboveOneClampsToMoveSpeed", 1, {{3, true}}, 5.0f, 0.0f},
                      GrindCase{"TheSoftestOfSeveral", 1, {{3, true}, {2, true}, {1, true}}, 3.0f, 0.0f},
                      // Loose ore is no grinding work, but the drum still touches it.
                      GrindCase{"LooseOreCostsOnlyPower", 2, {{2, false}}, 4.0f, 0.0f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Driving, SpeedDropsAtOnceAndClimbsBackGradually) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(vehicle, nullptr);
  game::StoneFragEntity* frag = ShowFrag(2, eng::Vec3(20.0f, 0.0f, 20.0f), false);
  ASSERT_NE(frag, nullptr);
  frag->GetNode().SetPosition(vehicle->GetNode().Find("StoneCracker")->Position());
  Step();
  ASSERT_NEAR(vehicle->CurMoveSpeed(), 3.0f, 1e-4f);

  frag->GetNode().SetPosition(eng::Vec3(20.0f, 0.0f, 20.0f));
  float expected = 3.0f;
  for (int i = 0; i < 3; ++i) {
    Step();
    expected += (5.0f - expected) * kStep;
    EXPECT_NEAR(vehicle->CurMoveSpeed(), expected, 1e-4f) << "step " << i;
  }
}

// A rival facing +z, at `distance` along +x from the player's vehicle, woken up. Defaults of the spawn
// point: stopDistance 5, attackRange 10; MoveSpeed 5 at npcMoveSpeedScale 0.5.
struct ChaseCase {
  const char* name;
  float distance;
  float triggerDistance;
  bool moves;
  bool turns;
};

class Chase : public Driving, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(Chase, StopsAndOnlyTurnsWithinTheStopDistance) {
  const ChaseCase& c = GetParam();
  ASSERT_NE(ShowLevel(), nullptr);
  PlayerEntity* player = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(game::LevelEntity::Instance()->Player(), player);
  game::PlayerData& data = SpawnPoint(false);
  data.triggerDistance = c.triggerDistance;
  const eng::Vec3 start(c.distance, 0.0f, 0.0f);
  PlayerEntity* rival = ShowVehicle(data, start);
  ASSERT_NE(rival, nullptr);
  rival->SetSteerable(true);

  Step();
  ASSERT_TRUE(rival->AIActive());
  ExpectNear(rival->GetNode().Position(), start, 1e-5f);
  ExpectNear(Body(*rival).Velocity(), eng::Vec3(0.0f), 1e-5f);

  Step();
  ExpectNear(Body(*rival).Velocity(), c.moves ? eng::Vec3(-2.5f, 0.0f, 0.0f) : eng::Vec3(0.0f), 1e-3f);
  if (!c.moves) ExpectNear(rival->GetNode().Position(), start, 1e-5f);
  // Towards the player is -x; a fifth of a quarter turn is sin(18 degrees) = 0.31 of it.
  EXPECT_NEAR(-rival->GetNode().Forward().x, c.turns ? 0.309f : 0.0f, 0.01f);
  EXPECT_TRUE(destroyed.empty());
}

INSTANTIATE_TEST_SUITE_P(Distances, Chase,
                         ::testing::Values(ChaseCase{"ExactlyAtTheStopDistance", 5.0f, 10.0f, false, true},
                                           ChaseCase{"JustBeyondTheStopDistance", 5.05f, 10.0f, true, true},
                                           ChaseCase{"ExactlyAtTheAttackRange", 10.0f, 20.0f, true, true},
                                           // Out of range, without a path: it waits.
                                           ChaseCase{"BeyondTheAttackRange", 10.05f, 20.0f, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Nothing here brakes a body (no ground, no drag): a rival that only stopped steering would drift on
// into the player at its chasing speed.
TEST_F(Driving, AChasingRivalComesToRestAtTheStopDistance) {
  ASSERT_NE(ShowLevel(), nullptr);
  ASSERT_NE(ShowVehicle(SpawnPoint(true)), nullptr);
  PlayerEntity* rival = ShowVehicle(SpawnPoint(false), eng::Vec3(7.0f, 0.0f, 0.0f));
  ASSERT_NE(rival, nullptr);
  rival->SetSteerable(true);

  int steps = 0;
  while (rival->GetNode().Position().x > 5.0f && steps < 100) {
    Step();
    ++steps;
  }
  ASSERT_LE(rival->GetNode().Position().x, 5.0f) << "never came within the stop distance";
  Step();
  ExpectNear(Body(*rival).Velocity(), eng::Vec3(0.0f), 1e-3f);
  const eng::Vec3 stopped = rival->GetNode().Position();
  EXPECT_GT(stopped.x, 4.9f);
  Step(25);
  ExpectNear(rival->GetNode().Position(), stopped, 1e-3f);
}

TEST_F(Driving, AnAsleepRivalWakesOnlyWithinTheTriggerDistance) {
  ASSERT_NE(ShowLevel(), nullptr);
  PlayerEntity* player = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(player, nullptr);
  game::PlayerData& data = SpawnPoint(false);
  data.triggerDistance = 8.0f;
  data.attackRange = 20.0f;
  PlayerEntity* rival = ShowVehicle(data, eng::Vec3(8.0f, 0.0f, 0.0f));
  ASSERT_NE(rival, nullptr);
  rival->SetSteerable(true);
  Step(10);
  EXPECT_FALSE(rival->AIActive()) << "woken at exactly the trigger distance";
  ExpectNear(Body(*rival).Velocity(), eng::Vec3(0.0f), 1e-5f);

  player->GetNode().SetPosition(eng::Vec3(0.5f, 0.0f, 0.0f));
  Step();
  EXPECT_TRUE(rival->AIActive());
  // Awake for good, even with the player back out of reach of the trigger.
  player->GetNode().SetPosition(eng::Vec3(-10.0f, 0.0f, 0.0f));
  Step(2);
  EXPECT_TRUE(rival->AIActive());
  EXPECT_LT(Body(*rival).Velocity().x, -2.0f) << "chasing within the attack range";
}

TEST_F(Driving, ARivalWithoutAPathStandsStillUntilItChases) {
  ASSERT_NE(ShowLevel(), nullptr);
  PlayerEntity* player = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(player, nullptr);
  game::PlayerData& data = SpawnPoint(false);
  data.triggerDistance = 10.0f;
  data.attackRange = 4.5f;
  data.stopDistance = 1.0f;
  ASSERT_TRUE(data.movePath.empty());
  const eng::Vec3 start(6.0f, 0.0f, 0.0f);
  PlayerEntity* rival = ShowVehicle(data, start);
  ASSERT_NE(rival, nullptr);
  rival->SetSteerable(true);

  Step(50);
  ASSERT_TRUE(rival->AIActive());
  ExpectNear(rival->GetNode().Position(), start, 1e-5f);
  ExpectNear(Body(*rival).Velocity(), eng::Vec3(0.0f), 1e-5f);
  ExpectNear(rival->GetNode().Forward(), eng::Vec3(0.0f, 0.0f, 1.0f), 1e-4f);

  player->GetNode().SetPosition(eng::Vec3(2.0f, 0.0f, 0.0f));
  Step(5);
  ExpectNear(Body(*rival).Velocity(), eng::Vec3(-2.5f, 0.0f, 0.0f), 1e-3f);
  EXPECT_LT(rival->GetNode().Position().x, start.x - 0.1f);
}

TEST_F(Driving, ARivalWalksItsPathInOrderAndLoops) {
  ASSERT_NE(ShowLevel(), nullptr);
  ASSERT_NE(ShowVehicle(SpawnPoint(true)), nullptr);
  game::PlayerData& data = SpawnPoint(false);
  data.triggerDistance = 10.0f;
  data.attackRange = 3.0f;
  // The first point is high above the ground: a point counts as reached at the rival's own height.
  data.movePath = {eng::Vec3(2.0f, 3.0f, 6.0f), eng::Vec3(2.0f, 0.0f, 8.0f), eng::Vec3(0.0f, 0.0f, 8.0f)};
  PlayerEntity* rival = ShowVehicle(data, eng::Vec3(0.0f, 0.0f, 6.0f));
  ASSERT_NE(rival, nullptr);
  rival->SetSteerable(true);

  std::vector<int> reached;
  for (int i = 0; i < 400 && reached.size() < 5; ++i) {
    const int before = rival->AIPathIdx();
    Step();
    if (rival->AIPathIdx() == before) continue;
    reached.push_back(before);
    const eng::Vec3 point = data.movePath[static_cast<size_t>(before)];
    EXPECT_LT(glm::distance(Flat(rival->GetNode().Position()), Flat(point)), 0.5f) << "point " << before;
    EXPECT_NEAR(rival->GetNode().Position().y, 0.0f, 1e-4f) << "lifted towards the point";
  }
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1}));
}

// The sleepy rival of a first level: it walks its loop while asleep, wakes when it is hit (the player
// still out of its trigger distance), and once awake it lets npcFireDelay pass before its first shot
// and shoots npcFireIntervalScale times as seldom as its row says.
TEST_F(Driving, ASleepyRivalPatrolsWakesWhenHitAndHoldsItsFire) {
  ASSERT_NE(ShowLevel(), nullptr);
  PlayerEntity* player = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(player, nullptr);
  game::PlayerData& data = SpawnPoint(false, 1);
  data.triggerDistance = 4.0f;
  data.attackRange = 20.0f;
  data.stopDistance = 2.0f;
  data.npcPatrolAsleep = true;
  data.npcFireDelay = 2.0f;
  data.npcFireIntervalScale = 2.0f;
  data.movePath = {eng::Vec3(8.0f, 0.0f, 4.0f), eng::Vec3(8.0f, 0.0f, 0.0f)};
  PlayerEntity* rival = ShowVehicle(data, eng::Vec3(8.0f, 0.0f, 0.0f));
  ASSERT_NE(rival, nullptr);
  EXPECT_FLOAT_EQ(rival->AtkFreq(), 2.0f) << "twice the row's 1 s between shots";
  rival->SetSteerable(true);

  Step(25);
  EXPECT_FALSE(rival->AIActive());
  EXPECT_GT(rival->GetNode().Position().z, 0.5f) << "asleep, it still walks its loop";
  EXPECT_FLOAT_EQ(rival->LastFireTime(), 0.0f);

  ASSERT_GT(rival->Hp(), 0);
  rival->Damage(player->Id(), 0.2f, true);
  Step();
  ASSERT_TRUE(rival->AIActive()) << "a hit wakes it";
  const float woke = Now();

  // Awake, it closes in on the player, who is soon in its cone; its first shot waits.
  RunFor(4.0f);
  EXPECT_GE(rival->LastFireTime(), woke + data.npcFireDelay - kStep);
}

// Frames of 0.02 s: each drag step moves the pad a fifth of the way to the clamped drag.
TEST_F(VehicleTest, TheInputPadEasesTowardsTheDragAndBackToZeroOnRelease) {
  auto* pad = env.world.CreateNode("InputPad")->AddComponent<game::InputPad>();
  ASSERT_EQ(game::InputPad::Instance(), pad);
  Step();
  struct Move {
    float dx;
    float herizontal;
  };
  const Move moves[] = {{30.0f, 0.2f}, {30.0f, 0.36f}, {-0.5f, 0.188f}, {-0.5f, 0.0504f}};
  for (const Move& move : moves) {
    eng::PointerEvent e;
    e.delta = eng::Vec2(move.dx, 0.0f);
    pad->OnTouchMove(e);
    EXPECT_NEAR(pad->Herizontal(), move.herizontal, 1e-4f) << move.dx;
  }

  pad->SetHerizontal(0.5f);
  pad->OnTouchCancel(eng::PointerEvent{});
  Step(2);  // 0.04 s of the 0.1 s ease
  EXPECT_GT(pad->Herizontal(), 0.05f);
  EXPECT_LT(pad->Herizontal(), 0.45f);
  Step(4);
  EXPECT_NEAR(pad->Herizontal(), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace vehicle_test
