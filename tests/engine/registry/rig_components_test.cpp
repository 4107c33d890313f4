/*
 * Checks that rig components read their numbers from a prefab and that fields naming other nodes
 * end up pointing at the right ones. The aimed-at node is the last child in the text, after the
 * components that refer to it. A second test goes through the registry itself, looking up each
 * component name the engine should provide and registering the same set twice.
 */
#include "engine/rig/aim_solver.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/impulse_source.h"
#include "engine/rig/virtual_camera.h"
#include "registry_fixture.h"

namespace {

using namespace registry_test;
using eng::Vec3;

TEST_F(RegistryTest, RigComponentsGetTheirFieldsAndTargetsFromTheFile) {
  eng::Node* rig = Build(R"({
    "name": "Rig",
    "children": [
      { "name": "Main", "components": [ { "type": "CameraBrain", "blendTime": 1.25 } ] },
      { "name": "Follow", "components": [
          { "type": "VirtualCamera", "follow": "Target", "lookAt": "Target/Head", "priority": 20,
            "followOffset": [0, 12, -8], "damping": [0.5, 0.25, 0] },
          { "type": "ImpulseSource", "defaultVelocity": [0, -0.3, 0], "duration": 0.6, "frequency": 20, "seed": 99 } ] },
      { "name": "Overview", "components": [ { "type": "VirtualCamera", "damping": 2 } ] },
      { "name": "Turret", "components": [
          { "type": "AimSolver", "target": "Target", "weight": 0.5, "smoothing": 0.1, "pitchEnabled": false,
            "minPitch": -10, "maxPitch": 45 } ] },
      { "name": "Target", "children": [ { "name": "Head" } ] } ] })");
  ASSERT_NE(rig, nullptr);
  // Looked up once by name and then compared by pointer, so a reference that ended on another node
  // would fail.
  eng::Node* target = rig->Find("Target");

  EXPECT_FLOAT_EQ(rig->Find("Main")->GetComponent<eng::CameraBrain>()->BlendTime(), 1.25f);

  auto* follow = rig->Find("Follow")->GetComponent<eng::VirtualCamera>();
  EXPECT_EQ(follow->Follow(), target);
  // References are paths that start below the prefab's root: Target/Head is the child Head of
  // Target, and the root's own name Rig is not part of the path.
  EXPECT_EQ(follow->LookAt(), rig->Find("Target/Head"));
  EXPECT_EQ(follow->Priority(), 20);
  ExpectVec(follow->FollowOffset(), Vec3(0, 12, -8));
  // Each axis has its own damping here, and a zero must come through as a real value.
  ExpectVec(follow->Damping(), Vec3(0.5f, 0.25f, 0));
  // A single number is spread over all three axes, so 2 becomes (2, 2, 2).
  ExpectVec(rig->Find("Overview")->GetComponent<eng::VirtualCamera>()->Damping(), Vec3(2, 2, 2));

  // Sits on the same node as the virtual camera, so two components of one node are each given
  // their own fields.
  auto* impulse = rig->Find("Follow")->GetComponent<eng::ImpulseSource>();
  ExpectVec(impulse->DefaultVelocity(), Vec3(0, -0.3f, 0));
  EXPECT_FLOAT_EQ(impulse->Duration(), 0.6f);
  EXPECT_FLOAT_EQ(impulse->Frequency(), 20);
  EXPECT_EQ(impulse->Seed(), 99u);

  auto* aim = rig->Find("Turret")->GetComponent<eng::AimSolver>();
  // The same node is the target of both the camera and the solver, showing that several components
  // may refer to one node.
  EXPECT_EQ(aim->Target(), target);
  EXPECT_FLOAT_EQ(aim->Weight(), 0.5f);
  EXPECT_FLOAT_EQ(aim->Smoothing(), 0.1f);
  // The pitch limits are still stored while pitch is switched off, as the next lines check.
  EXPECT_FALSE(aim->PitchEnabled());
  EXPECT_FLOAT_EQ(aim->MinPitch(), -10);
  EXPECT_FLOAT_EQ(aim->MaxPitch(), 45);
}

// Prefab texts select components by these strings, so renaming one breaks every file that uses it.
// A new engine component should be added to this list.
TEST_F(RegistryTest, EveryEngineComponentTypeIsRegisteredByItsClassName) {
  for (const char* name : {"Camera",
                           "Light",
                           "MeshRenderer",
                           "SpriteRenderer",
                           "ParticleSystem",
                           "RigidBody",
                           "BoxCollider",
                           "SphereCollider",
                           "CapsuleCollider",
                           "TriggerSensor",
                           "RectTransform",
                           "Canvas",
                           "CanvasScaler",
                           "CanvasGroup",
                           "Image",
                           "Text",
                           "Button",
                           "Toggle",
                           "Slider",
                           "LayoutElement",
                           "HorizontalLayoutGroup",
                           "VerticalLayoutGroup",
                           "ContentSizeFitter",
                           "TextMesh",
                           "Joystick",
                           "EventSystem",
                           "PointerListener",
                           "VirtualCamera",
                           "CameraBrain",
                           "ImpulseSource",
                           "AimSolver"}) {
    EXPECT_TRUE(registry.Has(name)) << name;
  }
  // Uses its own registry because the fixture's was already filled in SetUp, where the first call
  // here would find the names taken.
  eng::ComponentRegistry again;
  EXPECT_TRUE(eng::RegisterEngineComponents(again));
  EXPECT_FALSE(eng::RegisterEngineComponents(again));  // every name is taken the second time
}

}  // namespace
