/*
 * Checks a cone-shaped sensor on a child node of a kinematic vehicle: which bodies it finds and
 * which events it raises. The fixture's listeners write "+name" and "-name" to a journal, so a
 * test can compare the number and order of events, while IsDetected and Detected show the current
 * state. Detection is brought up to date by a step, so the tests run at least one between a change
 * and the check of its effect.
 */
#include "engine/physics/trigger_sensor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::Node;
using eng::TriggerSensor;

class TriggerSensorTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    eng::Layers::Define(8, "Player");
    // A vehicle at the origin looking along +z, its sensor a child: 5 m, 90 degrees.
    vehicle = MakeCapsule("self", Vec3(0), 0.5f, 2.0f, Body::Kinematic);
    // The vehicle is on the very layer the sensor looks for, so only belonging to the sensor keeps
    // it from being reported.
    vehicle->SetLayer(8);
    Node* sensorNode = vehicle->CreateChild("SeekViewSensor");
    sensor = sensorNode->AddComponent<TriggerSensor>();
    sensor->SetLength(5.0f);
    // This is the full opening: 45 degrees to either side of the axis.
    sensor->SetAngle(90.0f);
    sensor->SetDetectionMask(eng::Layers::Mask({"Player"}));
    sensor->OnDetected().AddListener([this](Node& n, TriggerSensor& s) {
      EXPECT_EQ(&s, sensor);
      journal.push_back("+" + n.Name());
    });
    sensor->OnLostDetection().AddListener([this](Node& n, TriggerSensor&) { journal.push_back("-" + n.Name()); });
  }

  Node* Rival(const std::string& name, const Vec3& at) {
    Node* n = MakeCapsule(name, at, 0.5f, 2.0f, Body::Kinematic);
    n->SetLayer(8);
    return n;
  }

  Node* vehicle = nullptr;
  TriggerSensor* sensor = nullptr;
  std::vector<std::string> journal;
};

TEST_F(TriggerSensorTest, ReportsABodyEnteringTheConeAndLosingItWhenItLeaves) {
  Node* rival = Rival("rival", Vec3(0, 0, 10));
  Steps(1);
  EXPECT_TRUE(journal.empty());
  // Drive it in along the axis, then out sideways.
  for (float z = 10.0f; z > 3.0f; z -= 0.5f) {
    // The last position is z = 3.5, so the rival spends several steps inside and must still give a
    // single event.
    rival->SetPosition(Vec3(0, 0, z));
    Steps(1);
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"+rival"}));
  EXPECT_TRUE(sensor->IsDetected(*rival));
  EXPECT_EQ(sensor->Detected(), (std::vector<Node*>{rival}));
  // This is 63 degrees off the axis and more than 2 m from the cone's edge, well beyond the
  // capsule's radius.
  rival->SetPosition(Vec3(6, 0, 3));
  Steps(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"+rival", "-rival"}));
  EXPECT_TRUE(sensor->Detected().empty());
}

TEST_F(TriggerSensorTest, DetectsWhatReachesIntoTheConeOnly) {
  struct Case {
    const char* name;
    Vec3 at;
    bool detected;
  };
  // The capsule has radius 0.5 (it reaches half a metre towards the cone).
  const Case cases[] = {
      {"ahead", Vec3(0, 0, 4), true},
      {"at the rim", Vec3(0, 0, 5.4f), true},
      {"past the rim", Vec3(0, 0, 5.7f), false},
      {"inside the opening", Vec3(2.5f, 0, 3), true},
      {"outside the opening", Vec3(3.5f, 0, 1.5f), false},
      {"behind", Vec3(0, 0, -3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At z = 5.4 the capsule's near side is at 4.9, within the length of 5; at 5.7 it is at 5.2.
    Node* rival = Rival("rival", c.at);
    Steps(1);
    EXPECT_EQ(sensor->IsDetected(*rival), c.detected);
    world.DestroyImmediate(rival);
    // Lets the sensor drop the destroyed rival before the next one is made.
    Steps(1);
  }
}

TEST_F(TriggerSensorTest, ResizedConeTakesEffectAtTheNextStep) {
  Node* rival = Rival("rival", Vec3(0, 0, 7));
  Steps(1);
  EXPECT_FALSE(sensor->IsDetected(*rival));
  // The rival's near side is at 6.5, beyond 5 but within 8.
  sensor->SetLength(8.0f);
  Steps(1);
  EXPECT_TRUE(sensor->IsDetected(*rival));
  // Narrowed to a 10 degree opening, a rival 30 degrees off the axis drops out.
  rival->SetPosition(Vec3(3.5f, 0, 6));
  Steps(1);
  EXPECT_TRUE(sensor->IsDetected(*rival));
  sensor->SetAngle(10.0f);
  Steps(1);
  EXPECT_FALSE(sensor->IsDetected(*rival));
}

TEST_F(TriggerSensorTest, TurnsWithItsNode) {
  Node* rival = Rival("rival", Vec3(4, 0, 0));
  Steps(1);
  EXPECT_FALSE(sensor->IsDetected(*rival));
  // The sensor's node is a child of the vehicle, so its cone turns too.
  vehicle->SetRotation(eng::Euler(0, 90, 0));  // forward is now +x
  Steps(1);
  EXPECT_TRUE(sensor->IsDetected(*rival));
}

TEST_F(TriggerSensorTest, FiltersByLayerIgnoresItsOwnVehicleAndReportsEachObjectOnce) {
  Node* other = MakeBox("crate", Vec3(0, 0, 3), Vec3(1), Body::Kinematic);  // Default layer
  Node* rival = Rival("rival", Vec3(0, 0, 3.5f));
  // A second collider of the rival's body, also inside: still one rival.
  Node* part = MakeBox("part", Vec3(0.5f, 0, 3.5f), Vec3(0.5f), Body::None, false, rival);
  part->SetLayer(8);
  // A collider of the sensor's own vehicle reaching into the cone.
  Node* bumper = MakeBox("bumper", Vec3(0, 0, 1.5f), Vec3(1), Body::None, false, vehicle);
  bumper->SetLayer(8);
  // The second step would reveal an event repeated for the rival or its part.
  Steps(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"+rival"}));
  EXPECT_FALSE(sensor->IsDetected(*other));
  EXPECT_FALSE(sensor->IsDetected(*vehicle));
}

TEST_F(TriggerSensorTest, DisabledCollidersAreLostAndDeletedObjectsDropSilently) {
  Node* a = Rival("a", Vec3(-1, 0, 3));
  Node* b = Rival("b", Vec3(1, 0, 3));
  Steps(1);
  ASSERT_EQ(journal.size(), 2u);
  a->GetComponent<eng::Collider>()->SetEnabled(false);
  // No "-b" may follow: listeners take a reference to the node, and this one is gone.
  world.DestroyImmediate(b);
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"+a", "+b", "-a"}));
}

TEST_F(TriggerSensorTest, DisabledSensorForgetsWithoutEventsAndStartsAfresh) {
  Node* rival = Rival("rival", Vec3(0, 0, 3));
  Steps(1);
  sensor->SetEnabled(false);
  Steps(1);
  EXPECT_TRUE(sensor->Detected().empty());
  EXPECT_EQ(journal, (std::vector<std::string>{"+rival"}));
  sensor->SetEnabled(true);
  // The earlier detection was forgotten, so the rival counts as new although it did not move.
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"+rival", "+rival"}));
  EXPECT_TRUE(sensor->IsDetected(*rival));
}

TEST_F(TriggerSensorTest, ListenersMayRemoveThemselvesWhileTheEventRuns) {
  int calls = 0;
  int token = 0;
  // The listener captures token by reference, because its value is assigned only after AddListener
  // returns. The event first runs in the step below.
  token = sensor->OnDetected().AddListener([&](Node&, TriggerSensor& s) {
    ++calls;
    s.OnDetected().RemoveListener(token);
  });
  EXPECT_EQ(sensor->OnDetected().ListenerCount(), 2u);
  Rival("a", Vec3(-1, 0, 3));
  Rival("b", Vec3(1, 0, 3));
  Steps(1);
  // Both rivals come in within one step. The listener is gone by the second, which the fixture's
  // own listener still records.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sensor->OnDetected().ListenerCount(), 1u);
  EXPECT_EQ(journal.size(), 2u);

  // Clearing every listener from inside the event silences the rest of it: both rivals are lost in this
  // step, only the first is heard.
  sensor->OnLostDetection().AddListener([](Node&, TriggerSensor& s) { s.OnLostDetection().RemoveAllListeners(); });
  // With no opening left, even the bare axis misses both rivals: they stand 1 m to the side with a
  // radius of 0.5.
  sensor->SetAngle(0.0f);
  Steps(1);
  EXPECT_EQ(sensor->OnLostDetection().ListenerCount(), 0u);
  EXPECT_EQ(journal, (std::vector<std::string>{"+a", "+b", "-a"}));
}

}  // namespace
}  // namespace physics_test
