// The game's world fixture with the rest of the project's layers, the world's components and logics,
// and test rows of the stone, level and camera view tables.
#pragma once

#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/entity/entity_component.h"
#include "game/data/camera_view_table.h"
#include "game/data/level_table.h"
#include "game/data/stone_table.h"
#include "game/entities/entity_extension.h"
#include "game/world/world_registration.h"
#include "support/game_world_fixture.h"

namespace world_test {

// Id, remark, StonePfb, FragPfb, Hardness, FragReward, FragSize, FragCount.
inline const char* kStoneTable =
    "\t1\tgold\tStone_Gold\tFrag_Gold\t0.75\t1\t0.5\t10\n"
    "\t2\truby\tStone_Ruby\tFrag_Ruby\t0.4\t4\t0.35\t3\n"
    "\t3\tno fragment template\tStone_Lost\tFrag_Lost\t0.5\t1\t0.3\t2\n";
// Id, remark, FollowOffset, AimOffset.
inline const char* kCameraViewTable =
    "\t1\tplay\t0,8,-8\t0,1,0\n"
    "\t2\tfar\t0,10,-10\t0,1,0\n"
    "\t3\tnear\t0,10.5,-10.5\t0,1,0\n"
    "\t4\thigh\t0,20,-20\t0,1,0\n";
// Id, remark, MapTexName, EnvPfbName, LimitTime, ReduceAreaDuration.
inline const char* kLevelTable = "\t1\ttest level\tMap_Test\tLevelTest\t150\t20\n";

// A waiting fragment: a box with a kinematic body, as the fragment templates are.
inline const char* kFragTemplate = R"({"name": "Frag", "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}]})";

class WorldTest : public testing_support::GameWorldTest {
 protected:
  WorldTest() {
    for (auto [index, name] : {std::pair{14, "Ground"}, {15, "ShadowTexBG"}, {16, "ShadowCamera"}}) {
      eng::Layers::Define(index, name);
    }
    static const bool registered = [] {
      game::RegisterWorldComponents(fw::EntityComponent::Registry());
      game::RegisterWorldLogics(fw::EntityComponent::LogicRegistry());
      return true;
    }();
    (void)registered;
    assets.WriteEntity("Frag_Gold", kFragTemplate);
    assets.WriteEntity("Frag_Ruby", kFragTemplate);

    Parse<game::StoneTable>(kStoneTable);
    Parse<game::CameraViewTable>(kCameraViewTable);
    Parse<game::LevelTable>(kLevelTable);
  }

  void RunFor(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  float GameTime() { return W().GetTime().GameTime(); }

  // A node with a unit box collider at `position`, on the Default layer.
  eng::Node* Box(const char* name, const eng::Vec3& position, eng::Node* parent = nullptr) {
    eng::Node* node = W().CreateNode(name, parent);
    node->SetPosition(position);
    node->AddComponent<eng::BoxCollider>();
    return node;
  }
};

}  // namespace world_test
