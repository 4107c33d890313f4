/*
 * Fires two rows of points at once instead of cycling through single ones. OnInit finds both row
 * nodes under the shooter, and AttackTarget launches from each of their children through the
 * base's LaunchBullet. The rows differ in the weapon row they use, and either can be absent
 * without stopping the other.
 */
#include "game/entities/spaceship_entity.h"

#include "engine/core/log.h"
#include "framework/data_table/data_table_manager.h"
#include "game/core/gf.h"
#include "game/data/weapon_table.h"

namespace game {
namespace {

constexpr const char* kRowAName = "FirePointsA";
constexpr const char* kRowBName = "FirePointsB";

}  // namespace

void SpaceshipEntity::OnInit(const std::any& userData) {
  WeaponEntity::OnInit(userData);
  eng::Node* shooter = ShooterNode();
  if (!shooter) return;
  rPointsNode_ = shooter->Find(kRowAName);
  bPointsNode_ = shooter->Find(kRowBName);
  if (!rPointsNode_ || !bPointsNode_) {
    eng::Log::Warning("Spaceship weapon '{}' lacks \"{}\" or \"{}\" under its shooter: that row does not fire.",
                      GetNode().Name(), kRowAName, kRowBName);
  }
}

// The base version is not called, so the fire point index stays unused and the fire effect has to
// be started here, once for the whole volley.
void SpaceshipEntity::AttackTarget(Vehicle* atkTarget, float damageRatio) {
  PlayFireFX();
  if (bPointsNode_) {
    const auto* table = GF::DataTable ? GF::DataTable->GetDataTable<WeaponTable>() : nullptr;
    const WeaponTable* r2 = table ? table->GetDataRow(kSecondRowWeaponId) : nullptr;
    // A missing table and a missing row both end here, and the weapon's own row below still fires.
    if (!r2) {
      eng::Log::Error("WeaponTable has no row {}: the \"{}\" row of '{}' does not fire.", kSecondRowWeaponId, kRowBName,
                      GetNode().Name());
    } else {
      for (size_t i = 0; i < bPointsNode_->ChildCount(); ++i) {
        LaunchBullet(*r2, *bPointsNode_->Child(i), atkTarget, damageRatio);
      }
    }
  }
  if (rPointsNode_) {
    if (!WeaponData()) {
      eng::Log::Error("Weapon '{}' has no weapon row: its \"{}\" row does not fire.", GetNode().Name(), kRowAName);
      return;
    }
    for (size_t i = 0; i < rPointsNode_->ChildCount(); ++i) {
      LaunchBullet(*WeaponData(), *rPointsNode_->Child(i), atkTarget, damageRatio);
    }
  }
}

}  // namespace game
