#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::Collider;

class TriggerTest : public PhysicsFixture {};

TEST_F(TriggerTest, EnterOnceThenStayEveryStepWhileACapsuleSitsInABoxTrigger) {
  eng::Node* zone = MakeBox("zone", Vec3(0), Vec3(4), Body::None, true);
  auto* zoneLog = zone->AddComponent<TriggerLog>();
  eng::Node* capsule = MakeCapsule("vehicle", Vec3(0), 0.5f, 2.0f, Body::Simulated);
  capsule->GetComponent<eng::RigidBody>()->SetUseGravity(false);
  auto* capsuleLog = capsule->AddComponent<TriggerLog>();

  Steps(10);
  EXPECT_EQ(zoneLog->enter, 1);
  EXPECT_EQ(zoneLog->stay, 10);
  EXPECT_EQ(zoneLog->exit, 0);
  // The other side hears the same, with the trigger as the other collider.
  EXPECT_EQ(capsuleLog->enter, 1);
  EXPECT_EQ(capsuleLog->stay, 10);
  ASSERT_FALSE(zoneLog->others.empty());
  EXPECT_EQ(zoneLog->others.front(), capsule->GetComponent<Collider>());
  EXPECT_EQ(capsuleLog->others.front(), zone->GetComponent<Collider>());

  capsule->SetPosition(Vec3(10, 0, 0));
  Steps(3);
  EXPECT_EQ(zoneLog->exit, 1);
  EXPECT_EQ(zoneLog->stay, 10);
  EXPECT_EQ(zoneLog->enter, 1);
}

TEST_F(TriggerTest, PairsFollowTheBodiesKinds) {
  struct Case {
    const char* name;
    Body trigger;
    Body other;
    bool otherIsTrigger;
    bool meets;
  };
  const Case cases[] = {
      {"kinematic trigger, kinematic collider", Body::Kinematic, Body::Kinematic, false, true},
      {"kinematic trigger, simulated collider", Body::Kinematic, Body::Simulated, false, true},
      {"kinematic trigger, static collider", Body::Kinematic, Body::None, false, true},
      {"static trigger, kinematic collider", Body::None, Body::Kinematic, false, true},
      {"kinematic trigger, kinematic trigger", Body::Kinematic, Body::Kinematic, true, true},
      {"static trigger, static collider", Body::None, Body::None, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Node* a = MakeBox("trigger", Vec3(0), Vec3(1), c.trigger, true);
    eng::Node* b = MakeSphere("other", Vec3(0.6f, 0, 0), 0.3f, c.other, c.otherIsTrigger);
    if (auto* rb = b->GetComponent<eng::RigidBody>()) rb->SetUseGravity(false);
    auto* log = a->AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_EQ(log->enter, c.meets ? 1 : 0);
    EXPECT_EQ(log->stay, c.meets ? 2 : 0);
    world.DestroyImmediate(a);
    world.DestroyImmediate(b);
  }
}

TEST_F(TriggerTest, KinematicTriggerSeesAKinematicColliderThatMovesIn) {
  eng::Node* frag = MakeBox("frag", Vec3(0), Vec3(0.5f), Body::Kinematic, true);
  auto* log = frag->AddComponent<TriggerLog>();
  eng::Node* drum = MakeCapsule("drum", Vec3(-5, 0, 0), 0.3f, 1.0f, Body::Kinematic);
  Steps(3);
  EXPECT_EQ(log->enter, 0);
  for (int i = 0; i < 10 && log->enter == 0; ++i) {
    drum->Translate(Vec3(0.5f, 0, 0), true);
    Steps(1);
  }
  EXPECT_EQ(log->enter, 1);
}

TEST_F(TriggerTest, ChildTriggerOfABodyMovesWithItAndReportsItself) {
  eng::Node* vehicle = MakeCapsule("vehicle", Vec3(0, 0, -3), 0.5f, 2.0f, Body::Simulated);
  auto* rb = vehicle->GetComponent<eng::RigidBody>();
  rb->SetUseGravity(false);
  auto* vehicleLog = vehicle->AddComponent<TriggerLog>();
  eng::Node* drumNode = vehicle->CreateChild("StoneCracker");
  drumNode->SetLocalPosition(Vec3(0, 0, 1));
  drumNode->SetTag("Grind");
  auto* drum = drumNode->AddComponent<eng::CapsuleCollider>();
  drum->SetDirection(eng::CapsuleCollider::Direction::X);
  drum->SetRadius(0.3f);
  drum->SetIsTrigger(true);

  eng::Node* frag = MakeBox("frag", Vec3(0, 0, 0), Vec3(0.4f), Body::Kinematic, true);
  auto* fragLog = frag->AddComponent<TriggerLog>();
  rb->SetVelocity(Vec3(0, 0, 2));
  for (int i = 0; i < 50 && fragLog->enter == 0; ++i) Steps(1);
  ASSERT_EQ(fragLog->enter, 1);
  // The fragment met the drum, not the vehicle's body capsule, and the drum is the body's.
  EXPECT_EQ(fragLog->others.front(), drum);
  EXPECT_TRUE(fragLog->others.front()->GetNode().CompareTag("Grind"));
  EXPECT_EQ(drum->AttachedRigidbody(), rb);
  // The body's node hears about its child trigger's overlaps too.
  EXPECT_GE(vehicleLog->enter, 1);
  // The drum leads the body by 1 m; the body's own capsule is not there yet.
  EXPECT_LT(vehicle->Position().z, -0.6f);
}

TEST_F(TriggerTest, CollidersOfOneBodyDoNotMeetEachOther) {
  eng::Node* vehicle = MakeCapsule("vehicle", Vec3(0), 0.5f, 2.0f, Body::Kinematic);
  auto* log = vehicle->AddComponent<TriggerLog>();
  MakeBox("drum", Vec3(0), Vec3(1), Body::None, true, vehicle);
  Steps(3);
  EXPECT_EQ(log->enter, 0);
}

TEST_F(TriggerTest, DisablingAColliderEndsTheOverlapWithoutASpuriousEnter) {
  eng::Node* zone = MakeBox("zone", Vec3(0), Vec3(4), Body::None, true);
  auto* log = zone->AddComponent<TriggerLog>();
  eng::Node* frag = MakeBox("frag", Vec3(0), Vec3(0.5f), Body::Kinematic);
  auto* fragCollider = frag->GetComponent<Collider>();
  Steps(2);
  ASSERT_EQ(log->enter, 1);

  fragCollider->SetEnabled(false);
  Steps(3);
  EXPECT_EQ(log->exit, 1);
  EXPECT_EQ(log->enter, 1);
  EXPECT_EQ(log->stay, 2);

  // Back on while still inside: a new overlap begins, once.
  fragCollider->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(log->enter, 2);
  EXPECT_EQ(log->exit, 1);

  // Switched off and on between two steps: it left and came back.
  fragCollider->SetEnabled(false);
  fragCollider->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(log->exit, 2);
  EXPECT_EQ(log->enter, 3);
}

TEST_F(TriggerTest, ATriggerThatComesBackIsWhereAndAsLargeAsItsNodeSays) {
  // Fragments leave and come back as triggers again and again (collected, shown anew from the pool);
  // each time the trigger must meet from its node's new place and size, never its old ones.
  eng::Node* zone = MakeBox("zone", Vec3(0), Vec3(2), Body::None);
  auto* log = zone->AddComponent<TriggerLog>();
  eng::Node* frag = MakeBox("frag", Vec3(0), Vec3(0.5f), Body::Kinematic, true);
  auto* fragCollider = frag->GetComponent<Collider>();
  struct Case {
    const char* name;
    Vec3 place;
    float scale;
    bool inside;
  };
  const Case cases[] = {
      {"back far away", Vec3(10, 0, 0), 1.0f, false},
      {"back in the zone", Vec3(0), 1.0f, true},
      {"back beside it, too small to reach", Vec3(1.6f, 0, 0), 1.0f, false},
      {"back beside it, grown to reach", Vec3(1.6f, 0, 0), 3.0f, true},
  };
  Steps(1);
  bool wasInside = true;
  int enters = 1, exits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fragCollider->SetEnabled(false);
    Steps(1);
    frag->SetPosition(c.place);
    frag->SetLocalScale(Vec3(c.scale));
    fragCollider->SetEnabled(true);
    Steps(2);
    if (wasInside) ++exits;
    if (c.inside) ++enters;
    wasInside = c.inside;
    EXPECT_EQ(log->enter, enters);
    EXPECT_EQ(log->exit, exits);
    const auto found = Physics().OverlapSphere(c.place, 0.05f, eng::Layers::kEverything);
    EXPECT_NE(std::find(found.begin(), found.end(), fragCollider), found.end());
  }
}

TEST_F(TriggerTest, DeactivatingTheTriggersNodeGivesItNoCallbacksAndTheOtherAnExit) {
  eng::Node* zone = MakeBox("zone", Vec3(0), Vec3(4), Body::None, true);
  auto* zoneLog = zone->AddComponent<TriggerLog>();
  eng::Node* frag = MakeBox("frag", Vec3(0), Vec3(0.5f), Body::Kinematic);
  auto* fragLog = frag->AddComponent<TriggerLog>();
  Steps(2);
  zone->SetActive(false);
  Steps(2);
  EXPECT_EQ(zoneLog->exit, 0);  // inactive: its components hear nothing
  EXPECT_EQ(fragLog->exit, 1);
  EXPECT_EQ(fragLog->stay, 2);
}

TEST_F(TriggerTest, DestroyingANodeMidOverlapIsSafe) {
  eng::Node* zone = MakeBox("zone", Vec3(0), Vec3(4), Body::None, true);
  auto* log = zone->AddComponent<TriggerLog>();
  eng::Node* a = MakeBox("a", Vec3(0), Vec3(0.5f), Body::Kinematic);
  eng::Node* b = MakeBox("b", Vec3(1, 0, 0), Vec3(0.5f), Body::Kinematic);
  Steps(2);
  ASSERT_EQ(log->enter, 2);
  world.Destroy(a);  // at the end of the next frame: it still stays for that frame's step
  world.DestroyImmediate(b);
  Steps(3);
  // A deleted collider causes no exit (there is nothing to pass), and nothing else goes wrong.
  EXPECT_EQ(log->exit, 0);
  EXPECT_EQ(log->stay, 5);
  EXPECT_EQ(log->enter, 2);
}

// Destroys its node at once from inside a callback.
class SelfDestroyer : public eng::Component {
 public:
  void OnTriggerEnter(Collider&) override { GetWorld().DestroyImmediate(&GetNode()); }
};

// Disables the other collider from inside a callback.
class OtherDisabler : public eng::Component {
 public:
  void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(TriggerTest, CallbacksMayDestroyOrDisableWhatTheyTouch) {
  eng::Node* zone = MakeBox("zone", Vec3(0), Vec3(4), Body::None, true);
  auto* log = zone->AddComponent<TriggerLog>();
  eng::Node* doomed = MakeBox("doomed", Vec3(0), Vec3(0.5f), Body::Kinematic);
  doomed->AddComponent<SelfDestroyer>();
  eng::Node* switched = MakeBox("switched", Vec3(1, 0, 0), Vec3(0.5f), Body::Kinematic);
  switched->AddComponent<OtherDisabler>();
  auto* switchedCollider = switched->GetComponent<Collider>();
  Steps(3);
  EXPECT_EQ(world.FindNode("doomed"), nullptr);
  EXPECT_FALSE(zone->GetComponent<Collider>()->Enabled());
  EXPECT_TRUE(switchedCollider->Enabled());
  // Both entered; neither stayed (one was deleted, the other switched the zone off in its enter); the
  // switched-off overlap ended with an exit at the next step, the deleted one without.
  EXPECT_EQ(log->enter, 2);
  EXPECT_EQ(log->stay, 0);
  EXPECT_EQ(log->exit, 1);
}

TEST_F(TriggerTest, ExitOfALeftColliderMayDisableAnotherBeforeItsStay) {
  // The exit of a collider that left between steps comes before the step's other callbacks; what that
  // exit does to other colliders holds for them at once.
  class DisableOnExit : public eng::Component {
   public:
    void OnTriggerExit(Collider&) override {
      if (target) target->SetEnabled(false);
    }
    Collider* target = nullptr;
  };
  eng::Node* zone = MakeBox("zone", Vec3(0), Vec3(4), Body::None, true);
  auto* log = zone->AddComponent<TriggerLog>();
  auto* disabler = zone->AddComponent<DisableOnExit>();
  eng::Node* a = MakeBox("a", Vec3(-1, 0, 0), Vec3(0.5f), Body::Kinematic);
  eng::Node* b = MakeBox("b", Vec3(1, 0, 0), Vec3(0.5f), Body::Kinematic);
  auto* bCollider = b->GetComponent<Collider>();
  Steps(1);
  ASSERT_EQ(log->enter, 2);
  ASSERT_EQ(log->stay, 2);
  disabler->target = bCollider;
  a->GetComponent<Collider>()->SetEnabled(false);
  log->others.clear();
  Steps(1);
  // a's exit; b, switched off by it, neither stays nor exits in this step.
  EXPECT_EQ(log->others, (std::vector<Collider*>{a->GetComponent<Collider>()}));
  disabler->target = nullptr;
  Steps(1);
  EXPECT_EQ(log->others, (std::vector<Collider*>{a->GetComponent<Collider>(), bCollider}));
  EXPECT_EQ(log->exit, 2);
  EXPECT_EQ(log->stay, 2);
}

TEST_F(TriggerTest, LayerMatrixAppliesToTriggers) {
  eng::Layers::Define(10, "Brush");
  eng::Layers::Define(11, "Player");
  eng::LayerCollisionMatrix matrix;
  matrix.SetCollides(10, 11, false);
  Physics().SetCollisionMatrix(matrix);
  eng::Node* zone = MakeBox("brush", Vec3(0), Vec3(4), Body::None, true);
  zone->SetLayer(10);
  auto* log = zone->AddComponent<TriggerLog>();
  eng::Node* vehicle = MakeCapsule("vehicle", Vec3(0), 0.5f, 2.0f, Body::Kinematic);
  vehicle->SetLayer(11);
  Steps(2);
  EXPECT_EQ(log->enter, 0);
  // Changing the node's layer is seen at the next step.
  vehicle->SetLayer(0);
  Steps(1);
  EXPECT_EQ(log->enter, 1);
}

TEST_F(TriggerTest, TriggerTurnedSolidInItsCallbackKeepsTheOverlapWithATrigger) {
  // A waiting fragment touched by the drum becomes a solid simulated body while the drum is inside.
  class PopOnGrind : public eng::Component {
   public:
    void OnTriggerStay(Collider& other) override {
      auto* rb = GetComponent<eng::RigidBody>();
      if (!other.GetNode().CompareTag("Grind") || !rb->IsKinematic()) return;
      ++pops;
      GetComponent<Collider>()->SetIsTrigger(false);
      rb->SetIsKinematic(false);
      rb->AddVelocityChange(Vec3(0, 5, 0));
    }
    int pops = 0;
  };
  eng::Node* frag = MakeBox("frag", Vec3(0), Vec3(0.3f), Body::Kinematic, true);
  auto* pop = frag->AddComponent<PopOnGrind>();
  auto* log = frag->AddComponent<TriggerLog>();
  eng::Node* drum = MakeCapsule("drum", Vec3(0), 0.5f, 2.0f, Body::Kinematic, true);
  drum->SetTag("Grind");
  Steps(3);
  EXPECT_EQ(pop->pops, 1);
  EXPECT_EQ(log->enter, 1);
  EXPECT_GT(frag->Position().y, 0.0f);
  EXPECT_GT(frag->GetComponent<eng::RigidBody>()->Velocity().y, 4.0f);
}

}  // namespace
}  // namespace physics_test
