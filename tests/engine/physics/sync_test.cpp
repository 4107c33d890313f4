// The sync reads only the nodes that changed, and trigger pairs that nobody hears are not kept.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::Collider;
using eng::Component;

class SyncTest : public PhysicsFixture {
 protected:
  unsigned long Reads() { return Physics().Counts().proxiesRead; }
  unsigned long Pairs() { return Physics().Counts().triggerPairs; }
  bool FoundAt(const Vec3& p, const eng::Node* n) {
    for (Collider* c : Physics().OverlapSphere(p, 0.3f)) {
      if (&c->GetNode() == n) return true;
    }
    return false;
  }
};

// Every way a collider's place changes is seen by the very next query, without a step between.
TEST_F(SyncTest, TheNextQuerySeesEveryKindOfMove) {
  struct Case {
    const char* name;
    Body body;
    bool child;  // the collider sits on a child of the node that moves, 2 m along its x
    std::function<void(eng::Node&)> move;
    Vec3 seenAt;
    bool growing;  // the collider still covers where it was
  };
  const Case cases[] = {
      {"static collider moved", Body::None, false, [](eng::Node& n) { n.SetPosition(Vec3(5, 0, 0)); }, Vec3(5, 0, 0),
       false},
      {"kinematic body moved", Body::Kinematic, false, [](eng::Node& n) { n.SetPosition(Vec3(5, 0, 0)); },
       Vec3(5, 0, 0), false},
      {"simulated body teleported", Body::Simulated, false, [](eng::Node& n) { n.SetPosition(Vec3(5, 0, 0)); },
       Vec3(5, 0, 0), false},
      {"parent of a collider moved", Body::None, true, [](eng::Node& n) { n.SetPosition(Vec3(5, 0, 0)); },
       Vec3(7, 0, 0), false},
      {"parent of a collider turned", Body::None, true, [](eng::Node& n) { n.SetRotation(eng::Euler(Vec3(0, 0, 90))); },
       Vec3(0, 2, 0), false},
      {"collider scaled", Body::None, false, [](eng::Node& n) { n.SetLocalScale(Vec3(24)); }, Vec3(5, 0, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Node* mover = world.CreateNode("mover");
    eng::Node* holder = mover;
    if (c.child) {
      holder = world.CreateNode("child", mover);
      holder->SetLocalPosition(Vec3(2, 0, 0));
    }
    AddBody(holder, c.body);
    holder->AddComponent<eng::BoxCollider>()->SetSize(Vec3(0.5f));
    if (c.body == Body::Simulated) holder->GetComponent<eng::RigidBody>()->SetUseGravity(false);
    Steps(2);
    const Vec3 before = holder->Position();
    ASSERT_TRUE(FoundAt(before, holder));
    c.move(*mover);
    EXPECT_TRUE(FoundAt(c.seenAt, holder));
    if (!c.growing) {
      EXPECT_FALSE(FoundAt(before, holder));
    }
    world.DestroyImmediate(mover);
  }
}

TEST_F(SyncTest, CollidersThatStayPutAreNotReadAgain) {
  constexpr int kStill = 500;
  for (int i = 0; i < kStill; ++i) {
    MakeBox("still", Vec3(static_cast<float>(i % 25) * 2.0f, 0, static_cast<float>(i / 25) * 2.0f), Vec3(0.5f),
            i % 2 ? Body::Kinematic : Body::None, i % 3 == 0);
  }
  eng::Node* mover = MakeBox("mover", Vec3(-10, 0, 0), Vec3(0.5f), Body::Kinematic);
  Steps(2);

  unsigned long before = Reads();
  Steps(1);
  EXPECT_EQ(Reads() - before, 0u) << "a step in which nothing moved";

  before = Reads();
  mover->SetPosition(Vec3(-20, 0, 0));
  EXPECT_TRUE(FoundAt(Vec3(-20, 0, 0), mover));
  // The mover's body and its collider, nothing else.
  EXPECT_LE(Reads() - before, 2u);

  before = Reads();
  for (int i = 0; i < 10; ++i) Physics().OverlapSphere(Vec3(0), 5.0f);
  EXPECT_EQ(Reads() - before, 0u) << "queries after nothing moved";

  before = Reads();
  mover->SetPosition(Vec3(-30, 0, 0));
  Steps(1);
  EXPECT_LE(Reads() - before, 2u) << "a step after one move";
}

TEST_F(SyncTest, ALayerChangeIsSeenByTheNextStep) {
  eng::Layers::Define(8, "Apart");
  eng::PhysicsWorld& physics = Physics();
  eng::LayerCollisionMatrix matrix;
  matrix.SetCollides(8, 0, false);
  physics.SetCollisionMatrix(matrix);
  eng::Node* trigger = MakeBox("trigger", Vec3(0), Vec3(2), Body::None, true);
  auto* log = trigger->AddComponent<TriggerLog>();
  eng::Node* visitor = MakeBox("visitor", Vec3(0), Vec3(0.5f), Body::Kinematic);
  Steps(1);
  ASSERT_EQ(log->enter, 1);
  visitor->SetLayer(8);
  Steps(2);
  EXPECT_EQ(log->exit, 1);
}

// A stay-only listener, as a waiting fragment is.
class StayOnly : public Component {
 public:
  void OnTriggerStay(Collider&) override { ++stays; }
  int stays = 0;
};

class Silent : public Component {};

TEST_F(SyncTest, ComponentsKnowTheTriggerHooksTheirTypeOverrides) {
  eng::Node* n = world.CreateNode("n");
  struct Case {
    const char* name;
    Component* component;
    std::uint8_t hooks;
  };
  const Case cases[] = {
      {"all three", n->AddComponent<TriggerLog>(), Component::kAllTriggerHooks},
      {"stay only", n->AddComponent<StayOnly>(), Component::kTriggerStay},
      {"none", n->AddComponent<Silent>(), 0},
      {"an engine collider", n->AddComponent<eng::BoxCollider>(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.component->TriggerHooks(), c.hooks);
  }
}

TEST_F(SyncTest, TriggerPairsThatNobodyHearsAreNotKept) {
  // A field of kinematic triggers resting on scenery, none with a trigger hook anywhere.
  MakeBox("ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50), Body::None)->AddComponent<Silent>();
  for (int i = 0; i < 50; ++i) {
    MakeBox("frag", Vec3(static_cast<float>(i % 10), 0.05f, static_cast<float>(i / 10)), Vec3(0.3f), Body::Kinematic,
            true)
        ->AddComponent<Silent>();
  }
  Steps(2);
  unsigned long before = Pairs();
  Steps(5);
  EXPECT_EQ(Pairs() - before, 0u);

  // One that listens: its pair with the ground is kept from the next step on, and it hears it begin.
  eng::Node* heard = MakeBox("heard", Vec3(20, 0.05f, 20), Vec3(0.3f), Body::Kinematic, true);
  auto* stays = heard->AddComponent<StayOnly>();
  Steps(1);
  before = Pairs();
  Steps(5);
  EXPECT_EQ(Pairs() - before, 5u);
  EXPECT_EQ(stays->stays, 6);

  // A listener added to a silent fragment mid-overlap hears the overlap begin.
  eng::Node* late = world.FindNode("frag");
  ASSERT_NE(late, nullptr);
  auto* log = late->AddComponent<TriggerLog>();
  Steps(1);
  EXPECT_EQ(log->enter, 1);
  EXPECT_EQ(log->stay, 1);
}

}  // namespace
}  // namespace physics_test
