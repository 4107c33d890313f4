// The weapons the game ships, loaded from assets/: a fire-point row holds fire points and nothing else
// (the saucer fires from every child of its rows, so a gun mesh beside a point became a shot of its
// own), and one shot launches the projectiles the upgrade table is tuned for.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "build_settings.h"
#include "engine/render/renderer.h"
#include "game/entities/spaceship_entity.h"
#include "weapon_fixture.h"

namespace {

using weapon_test::WeaponTest;

std::string ShippedPrefab(const std::string& name) {
  std::ifstream in(std::string(build_settings::kSourceDir) + "/assets/Prefabs/Entity/" + name + ".prefab",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(WeaponTest, ShippedWeaponsFireFromFirePointsOnlyAndLaunchWhatTheirTuningAssumes) {
  struct Case {
    const char* prefab;
    int row;          // the fixture's row whose logic the prefab carries
    int projectiles;  // a shot: UpgradeTable's levels 9-10 count on the saucer's two
  };
  const Case cases[] = {{"Weapon_Tank", 1, 1}, {"Weapon_Soldier", 2, 1}, {"Weapon_Saucer", 3, 2}};
  game::PlayerEntity* target = ShowTarget({0, 0, 10});
  ASSERT_NE(target, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    const std::string text = ShippedPrefab(c.prefab);
    ASSERT_FALSE(text.empty());
    assets.WriteEntity(Row(c.row)->WeaponPfb(), text);
    game::WeaponEntity* weapon = ShowWeapon(c.row, 0);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->ShooterNode(), nullptr);

    ASSERT_FALSE(weapon->FirePoints().empty());
    for (const eng::Node* point : weapon->FirePoints()) {
      EXPECT_EQ(point->GetComponent<eng::Renderer>(), nullptr) << point->Name() << " is a fire point and a look";
    }
    std::vector<eng::Node*> rows;
    if (auto* saucer = dynamic_cast<game::SpaceshipEntity*>(weapon)) {
      ASSERT_NE(saucer->RPointsNode(), nullptr);
      ASSERT_NE(saucer->BPointsNode(), nullptr);
      rows = {saucer->RPointsNode(), saucer->BPointsNode()};
    }
    for (const eng::Node* row : rows) {
      for (size_t i = 0; i < row->ChildCount(); ++i) {
        const eng::Node* point = row->Child(i);
        EXPECT_TRUE(point->CompareTag("FirePoint")) << row->Name() << "/" << point->Name() << " is no fire point";
        EXPECT_EQ(point->GetComponent<eng::Renderer>(), nullptr) << row->Name() << "/" << point->Name();
        EXPECT_EQ(point->ChildCount(), 0u) << row->Name() << "/" << point->Name();
      }
    }

    const size_t before = Shown<game::BulletEntity>().size();
    weapon->Fire(target, 0.2f);
    Step();
    EXPECT_EQ(Shown<game::BulletEntity>().size() - before, static_cast<size_t>(c.projectiles));
    for (game::BulletEntity* bullet : Shown<game::BulletEntity>()) game::EntityExtension::HideEntitySafe(M(), bullet);
    game::EntityExtension::HideEntitySafe(M(), weapon);
    Step();
  }
}

}  // namespace
