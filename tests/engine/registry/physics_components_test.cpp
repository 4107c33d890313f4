/*
 * Builds prefabs from JSON text through the shared fixture and reads the physics components back
 * with their getters, so every expectation pairs with a key in the text or with a key left out of
 * it. One test loads a vehicle tree holding a body, several colliders and a sensor; the other
 * splices different spellings of one field into a single-node prefab. Layer names in the text
 * resolve through the table that the fixture's SetUp fills before each test.
 */
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_sensor.h"
#include "registry_fixture.h"

namespace {

using namespace registry_test;
using eng::Vec3;

TEST_F(RegistryTest, PhysicsComponentsGetTheirFieldsFromTheFile) {
  eng::Node* vehicle = Build(R"({
    "name": "Vehicle", "layer": "Player",
    "components": [
      { "type": "RigidBody", "isKinematic": true, "mass": 80, "drag": 0.5, "angularDrag": 2, "useGravity": false,
        "constraints": ["FreezeRotationX", "FreezeRotationZ"], "centerOfMass": [0, -0.5, 0.2] },
      { "type": "CapsuleCollider", "radius": 0.6, "height": 2.5, "direction": "Z", "center": [0, 0.6, 0] } ],
    "children": [
      { "name": "StoneCracker", "components": [
          { "type": "CapsuleCollider", "isTrigger": true, "enabled": false, "radius": 0.3, "height": 1.8, "direction": 0 } ] },
      { "name": "Carriage", "components": [ { "type": "BoxCollider", "size": [1, 0.2, 1.5], "center": [0, 1, -0.5] } ] },
      { "name": "Bumper", "components": [ { "type": "SphereCollider", "radius": 0.25, "isTrigger": true } ] },
      { "name": "SeekViewSensor", "components": [
          { "type": "TriggerSensor", "length": 7, "angle": 60, "detectionMask": ["Player"] } ] } ] })");
  // Build gives null when the text does not parse, and everything below dereferences the node, so
  // the test has to stop here.
  ASSERT_NE(vehicle, nullptr);

  auto* body = vehicle->GetComponent<eng::RigidBody>();
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FLOAT_EQ(body->Mass(), 80);
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 2);
  EXPECT_FALSE(body->UseGravity());
  // A list of names is combined into one bit mask, so the result must equal the two flags joined
  // with OR.
  EXPECT_EQ(body->Constraints(), eng::kFreezeRotationX | eng::kFreezeRotationZ);
  ExpectVec(body->CenterOfMass(), Vec3(0, -0.5f, 0.2f));

  auto* hull = vehicle->GetComponent<eng::CapsuleCollider>();
  EXPECT_FLOAT_EQ(hull->Radius(), 0.6f);
  EXPECT_FLOAT_EQ(hull->Height(), 2.5f);
  EXPECT_EQ(hull->GetDirection(), eng::CapsuleCollider::Direction::Z);
  ExpectVec(hull->Center(), Vec3(0, 0.6f, 0));
  // The text has no isTrigger for this collider, so this checks the value it gets without the key.
  EXPECT_FALSE(hull->IsTrigger());

  auto* drum = vehicle->Find("StoneCracker")->GetComponent<eng::CapsuleCollider>();
  EXPECT_TRUE(drum->IsTrigger());
  EXPECT_FALSE(drum->Enabled());
  // The direction is the number 0 here and the letter Z on the hull; both spellings are accepted,
  // and 0 means X.
  EXPECT_EQ(drum->GetDirection(), eng::CapsuleCollider::Direction::X);
  // StoneCracker has no RigidBody of its own, so its collider must attach to the one on its
  // parent.
  EXPECT_EQ(drum->AttachedRigidbody(), body);

  auto* box = vehicle->Find("Carriage")->GetComponent<eng::BoxCollider>();
  ExpectVec(box->Size(), Vec3(1, 0.2f, 1.5f));
  ExpectVec(box->Center(), Vec3(0, 1, -0.5f));

  auto* sphere = vehicle->Find("Bumper")->GetComponent<eng::SphereCollider>();
  EXPECT_FLOAT_EQ(sphere->Radius(), 0.25f);
  EXPECT_TRUE(sphere->IsTrigger());

  auto* sensor = vehicle->Find("SeekViewSensor")->GetComponent<eng::TriggerSensor>();
  EXPECT_FLOAT_EQ(sensor->Length(), 7);
  EXPECT_FLOAT_EQ(sensor->Angle(), 60);
  // The fixture defines Player as layer 8, so a mask naming only Player has just that bit set.
  EXPECT_EQ(sensor->DetectionMask(), eng::Layers::Bit(8));
}

TEST_F(RegistryTest, ConstraintsNoneAndFreezeRotationCoverTheirAxes) {
  // Each constraints string is a raw JSON value, quotes or brackets included, because it is pasted
  // unchanged after the key. A plain name and a list are both covered.
  const struct {
    const char* constraints;
    std::uint8_t expected;
  } cases[] = {
      {R"("None")", eng::kConstraintsNone},
      {"[]", eng::kConstraintsNone},
      {R"(["FreezeRotation"])", eng::kFreezeRotation},
      {R"("FreezeRotationY")", eng::kFreezeRotationY},
  };
  for (const auto& c : cases) {
    eng::Node* n = Build(std::string(R"({ "name": "Body", "components": [ { "type": "RigidBody", "constraints": )") +
                         c.constraints + " } ] }");
    ASSERT_NE(n, nullptr) << c.constraints;
    EXPECT_EQ(n->GetComponent<eng::RigidBody>()->Constraints(), c.expected) << c.constraints;
  }
}

}  // namespace
