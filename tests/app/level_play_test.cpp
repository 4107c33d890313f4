// Level 1 played through the real launcher and host, headless, with the joystick a player holds:
// grind a stone field, collect the fragments that pop out, sell them at the sell point, grind again
// and pay for two upgrades at the upgrade point. The stick is pointed, frame by frame, from the
// vehicle towards its next goal through the keyboard axes the joystick reads (the input --drive
// uses); nothing moves the vehicle or its ore by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/game_launcher.h"
#include "build_settings.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/app_host.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/core/gf.h"
#include "game/data/upgrade_table.h"
#include "game/progress/user_data_component.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "game/world/stone.h"
#include "game/world/stone_frag_entity.h"
#include "support/temp_folder.h"

namespace {

// The game runs on a virtual clock: five physics steps a frame keep the drawing, which costs the
// most headless, to a few hundred frames; the stick is still re-aimed every 0.1 s of game time.
constexpr float kFrame = 0.1f;
// The sell and upgrade pads are 3.2 m squares: within 1.2 m of the centre the drum is well inside,
// 3 m away it is still clear of the volume.
constexpr float kOnPad = 1.2f;
constexpr float kNearPad = 3.0f;
// How far from the vehicle the driver looks for ore to pick up or knock loose.
constexpr float kOreSight = 7.0f;

eng::Vec2 Flat(const eng::Vec3& v) { return {v.x, v.z}; }

class LevelPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.headless = true;
    // Small frames: the pictures are not looked at, only the game's state.
    options_.width = 90;
    options_.height = 160;
  }

  app::GameLaunch Launch() const {
    app::GameLaunch launch{data_.Root(), fw::ResourceMode::DevResources,
                           std::string(build_settings::kSourceDir) + "/assets", 0, ""};
    launch.playLevel.level = 1;
    return launch;
  }

  static game::PlayerEntity* Vehicle() {
    game::LevelEntity* level = game::LevelEntity::Instance();
    return level ? level->Player() : nullptr;
  }
  static eng::Node* LevelNode(std::string_view path) {
    game::LevelEntity* level = game::LevelEntity::Instance();
    return level ? level->GetNode().Find(path) : nullptr;
  }
  static eng::Node* Drum(game::PlayerEntity& vehicle) {
    for (eng::Collider* c : vehicle.GetNode().GetComponentsInChildren<eng::Collider>()) {
      if (c->GetNode().CompareTag("Grind")) return &c->GetNode();
    }
    return nullptr;
  }
  static std::string ActiveSkin(game::PlayerEntity& vehicle) {
    eng::Node* skins = vehicle.GetNode().Find("Skins");
    if (!skins) return "";
    for (size_t i = 0; i < skins->ChildCount(); ++i) {
      if (skins->Child(i)->ActiveSelf()) return skins->Child(i)->Name();
    }
    return "";
  }

  // Frames until `done` (answers how many ran, -1 when `limit` ran out first). Before every frame
  // the stick points from the drum to where `goal` says (none: the stick rests): the vehicle turns
  // its nose, and so the drum, onto the goal.
  int Drive(const std::function<std::optional<eng::Vec2>(game::PlayerEntity&)>& goal,
            const std::function<bool(game::PlayerEntity&)>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      game::PlayerEntity* vehicle = Vehicle();
      if (!vehicle || vehicle->Destroyed()) return -1;
      eng::Vec2 stick(0.0f);
      eng::Node* drum = Drum(*vehicle);
      if (!drum) return -1;
      if (const auto target = goal(*vehicle)) {
        const eng::Vec2 to = *target - Flat(drum->Position());
        if (glm::length(to) > 0.05f) stick = glm::normalize(to);
      }
      host_->GetWorld().GetInput().SetKeyAxes(stick);
      host_->RunFrames(1, kFrame, [&] { launcher_->BetweenFrames(); });
      if (done(*vehicle)) return i;
    }
    return -1;
  }

  // The stone-field driver: the nearest loose fragment in sight (to be swept up), else the nearest
  // fragment still waiting in a broken stone (the drum knocks it loose), else the nearest whole
  // stone of `fields`.
  static std::optional<eng::Vec2> NextOre(game::PlayerEntity& vehicle, const std::vector<std::string>& fields) {
    const eng::Vec2 at = Flat(vehicle.GetNode().Position());
    std::optional<eng::Vec2> loose, waiting;
    float looseDistance = kOreSight, waitingDistance = kOreSight;
    for (fw::Entity* entity : game::GF::Entity->GetAllLoadedEntities()) {
      auto* frag = dynamic_cast<game::StoneFragEntity*>(entity->Logic());
      if (!frag || frag->IsCollected() || !frag->rbody) continue;
      const eng::Vec2 p = Flat(frag->GetNode().Position());
      const float d = glm::distance(p, at);
      if (!frag->rbody->IsKinematic() && d < looseDistance) {
        looseDistance = d;
        loose = p;
      } else if (frag->rbody->IsKinematic() && d < waitingDistance) {
        waitingDistance = d;
        waiting = p;
      }
    }
    // Close to a loose piece the stick rests until its collect delay is over.
    if (loose) return looseDistance < 1.5f ? std::nullopt : loose;
    if (waiting) return waiting;
    std::optional<eng::Vec2> stone;
    float stoneDistance = std::numeric_limits<float>::max();
    for (const std::string& field : fields) {
      eng::Node* node = LevelNode("StoneFields/" + field);
      if (!node) continue;
      for (game::Stone* s : node->GetComponentsInChildren<game::Stone>()) {
        if (s->Spawned()) continue;
        const eng::Vec2 p = Flat(s->GetNode().Position());
        if (glm::distance(p, at) < stoneDistance) {
          stoneDistance = glm::distance(p, at);
          stone = p;
        }
      }
    }
    return stone;
  }

  // Drives towards the pad at `path` until the drum is within `reach` of its centre, then rests the
  // stick.
  bool DriveToPad(std::string_view path, float reach, int limit) {
    eng::Node* pad = LevelNode(path);
    if (!pad) return false;
    const eng::Vec2 centre = Flat(pad->Position());
    auto drumThere = [centre, reach](game::PlayerEntity& v) {
      eng::Node* drum = Drum(v);
      return drum && glm::distance(Flat(drum->Position()), centre) < reach;
    };
    return Drive([centre](game::PlayerEntity&) { return std::optional<eng::Vec2>(centre); }, drumThere, limit) > 0;
  }

  void Rest(float seconds) {
    Drive([](game::PlayerEntity&) { return std::nullopt; }, [](game::PlayerEntity&) { return false; },
          static_cast<int>(std::ceil(seconds / kFrame)));
  }

  testing_support::TempFolder data_;
  eng::HostOptions options_;
  eng::AppHost* host_ = nullptr;
  app::GameLauncher* launcher_ = nullptr;
};

TEST_F(LevelPlay, GrindCollectSellAndUpgradeOnLevelOne) {
  const std::vector<std::string> nearFields = {"Field1", "Field2", "Field4"};
  int storedMoney = 0;
  {
    eng::AppHost host(options_);
    ASSERT_TRUE(host.Start());
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    host_ = &host;
    launcher_ = &launcher;

    // The level shows behind the menu and play starts once the vehicle and its starting cargo are in.
    auto ready = [](game::PlayerEntity& v) {
      return v.Steerable() && v.Hp() > 0 &&
             static_cast<int>(v.GetNode().GetComponentsInChildren<game::StoneFragEntity>().size()) == v.Hp();
    };
    int waited = 0;
    for (; waited < 600 && !(Vehicle() && ready(*Vehicle())); ++waited) {
      host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    }
    game::PlayerEntity* vehicle = Vehicle();
    ASSERT_NE(vehicle, nullptr) << "level 1 never showed the player's vehicle";
    ASSERT_TRUE(ready(*vehicle)) << "play never started";
    ASSERT_NE(game::GF::UserData, nullptr);
    const int startHp = vehicle->Hp();
    const int startMoney = game::GF::UserData->MONEY();
    EXPECT_EQ(vehicle->PlayerLV(), 1);
    const std::string startSkin = ActiveSkin(*vehicle);
    EXPECT_EQ(startSkin, "Skin_Buggy");

    // Into the field in front of the start: stones break, fragments pop and land in the carriage.
    auto field = [&](game::PlayerEntity& v) { return NextOre(v, {"Field1"}); };
    ASSERT_GT(Drive(
                  field, [&](game::PlayerEntity& v) { return v.Hp() >= startHp + 20; }, 1500),
              0)
        << "collected only " << vehicle->Hp() - startHp << " fragments";
    int broken = 0;
    for (game::Stone* s : LevelNode("StoneFields/Field1")->GetComponentsInChildren<game::Stone>()) {
      if (s->Spawned()) ++broken;
    }
    EXPECT_GE(broken, 4) << "20 fragments come from at least 4 gold stones of 6 each";
    for (int id : vehicle->StoneFragList()) {
      fw::Entity* entity = game::GF::Entity->GetEntity(id);
      ASSERT_NE(entity, nullptr);
      auto* frag = dynamic_cast<game::StoneFragEntity*>(entity->Logic());
      ASSERT_NE(frag, nullptr);
      EXPECT_TRUE(frag->IsCollected());
      EXPECT_EQ(game::GF::Entity->GetParentEntity(*frag->Entity()), vehicle->Entity()) << "carried on the vehicle";
    }

    // At the sell point everything is sold; the money rises by the cargo's worth as the pieces land.
    EXPECT_GE(vehicle->StoneWorth(), startHp + 20) << "a gold fragment is worth 1";
    ASSERT_TRUE(DriveToPad("SellPoint", kNearPad, 600)) << "the vehicle never came near the sell point";
    const int worth = vehicle->StoneWorth();  // with what was picked up on the way
    ASSERT_TRUE(DriveToPad("SellPoint", kOnPad, 100)) << "the drum never reached the sell point";
    ASSERT_GT(
        Drive([](game::PlayerEntity&) { return std::nullopt; }, [](game::PlayerEntity& v) { return v.Hp() == 0; }, 300),
        0)
        << "still carrying " << vehicle->Hp() << " fragments on the sell point";
    EXPECT_EQ(vehicle->StoneWorth(), 0);
    Rest(1.0f);  // the last jumps (at most 0.58 s) land
    EXPECT_EQ(game::GF::UserData->MONEY(), startMoney + worth);
    storedMoney = game::GF::UserData->MONEY();

    // Ore for two upgrades (level 2 keeps the buggy's body, level 3 is the digger), then onto the
    // upgrade point, where the player presses the HUD's upgrade button: it pays the next level's
    // CostNum with UpgradeByOre, the ore flying to the button.
    auto* upgrades = game::GF::DataTable->GetDataTable<game::UpgradeTable>();
    ASSERT_NE(upgrades, nullptr);
    ASSERT_NE(upgrades->GetDataRow(3), nullptr);
    const int cost2 = upgrades->GetDataRow(2)->CostNum();
    const int cost3 = upgrades->GetDataRow(3)->CostNum();
    auto fields = [&](game::PlayerEntity& v) { return NextOre(v, nearFields); };
    ASSERT_GT(Drive(
                  fields, [&](game::PlayerEntity& v) { return v.StoneWorth() >= cost2 + cost3; }, 3000),
              0)
        << "ore worth only " << vehicle->StoneWorth() << " of " << cost2 + cost3;
    ASSERT_TRUE(DriveToPad("UpgradePoint", kOnPad, 600)) << "the drum never reached the upgrade point";
    Rest(0.5f);
    const int moneyBeforeUpgrades = game::GF::UserData->MONEY();
    // No HUD is open in a --play-level run: the ore flies to the pad instead of the button.
    const eng::Vec3 button = LevelNode("UpgradePoint")->Position();

    const int worthBefore = vehicle->StoneWorth();
    ASSERT_TRUE(vehicle->UpgradeByOre(cost2, button));
    EXPECT_EQ(vehicle->PlayerLV(), 2);
    ASSERT_NE(vehicle->LvData(), nullptr);
    EXPECT_EQ(vehicle->LvData(), upgrades->GetDataRow(2));
    EXPECT_EQ(vehicle->StoneWorth(), worthBefore - cost2) << "gold pieces of 1 pay the cost exactly";
    EXPECT_EQ(ActiveSkin(*vehicle), startSkin) << "level 2 is the same buggy with a tuned engine";
    Rest(2.0f);  // the paid ore has flown off

    ASSERT_TRUE(vehicle->UpgradeByOre(cost3, button));
    EXPECT_EQ(vehicle->PlayerLV(), 3);
    EXPECT_EQ(vehicle->StoneWorth(), worthBefore - cost2 - cost3);
    EXPECT_EQ(ActiveSkin(*vehicle), "Skin_Digger") << "level 3 is the first new body";
    EXPECT_EQ(game::GF::UserData->MONEY(), moneyBeforeUpgrades) << "upgrades are paid in ore, not money";

    // The new body drives: the stick moves it off the pad.
    const eng::Vec2 before = Flat(vehicle->GetNode().Position());
    Drive(
        [](game::PlayerEntity& v) { return std::optional<eng::Vec2>(Flat(v.GetNode().Position()) + eng::Vec2(0, 5)); },
        [](game::PlayerEntity&) { return false; }, 30);
    EXPECT_GT(glm::distance(Flat(vehicle->GetNode().Position()), before), 1.0f);

    // Quit as a player does: the store is saved on the way out.
    host.RequestQuit();
    host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    host_ = nullptr;
    launcher_ = nullptr;
  }
  // The money the sale earned is in the player's stored data.
  fw::SettingManager stored(data_.PathOf("settings.db"));
  EXPECT_EQ(stored.GetInt("UserData.MONEY", -1), storedMoney);
}

}  // namespace
