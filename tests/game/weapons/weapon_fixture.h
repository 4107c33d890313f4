// The game's world fixture with the weapon and vehicle logics, test rows of the weapon table, a sound
// manager without a device in GF::Sound (every play fails, which names the sound), and small templates:
// a target vehicle whose weapon point is at its origin, weapons with tagged fire points, still and moving
// projectiles and effects. There is no upgrade table, so a target has no level, skin or weapon of its own
// (the vehicle logs that) and cannot shoot back.
#pragma once

#include <string>
#include <vector>

#include "framework/event/event_subscription.h"
#include "framework/sound/play_sound_events.h"
#include "framework/sound/sound_manager.h"
#include "game/core/gf.h"
#include "game/data/weapon_table.h"
#include "game/entities/bullet_entity.h"
#include "game/entities/entity_extension.h"
#include "game/entities/player_data.h"
#include "game/entities/weapon_entity.h"
#include "game/entities/weapon_registration.h"
#include "game/vehicles/player_entity.h"
#include "game/vehicles/vehicle_registration.h"
#include "support/game_world_fixture.h"

namespace weapon_test {

// Id, remark, WeaponPfb, WeaponLogic, FirePfb, ExpFxPfb, FireMoveSpeed, ShootSound, ExpSound, WeaponHeight.
// Projectiles of speed 0 stay where they were launched, so their positions name their fire points.
inline const char* kWeaponTable =
    "\t1\tturret, still shots\tWeapon_Turret\tTankEntity\tBullet_Still\tEffect/Hit\t0\tshot_turret.wav\thit.wav\t0.5\n"
    "\t2\tsoldier, row B of the "
    "saucer\tWeapon_Soldier\tSoldierEntity\tBullet_B\tEffect/Hit\t0\tshot_b.wav\thit.wav\t0.5\n"
    "\t3\tsaucer\tWeapon_Saucer\tSpaceshipEntity\tBullet_A\tEffect/Hit\t0\tshot_a.wav\thit.wav\t0.5\n"
    "\t4\tturret, fast shots\tWeapon_Turret\tTankEntity\tBullet_Fast\tEffect/Hit\t20\tshot_turret.wav\thit.wav\t0.5\n";

// The turret's fire points in depth-first order; "Off" is inactive and never fires.
inline const eng::Vec3 kTurretPoints[] = {{-1, 0, 0}, {-1, 1, 0}, {1, 0, 0}};

class WeaponTest : public testing_support::GameWorldTest {
 protected:
  WeaponTest() {
    static const bool registered = [] {
      eng::ComponentRegistry& components = fw::EntityComponent::Registry();
      game::RegisterVehicleComponents(components);
      game::RegisterWeaponComponents(components);
      game::RegisterVehicleLogics(fw::EntityComponent::LogicRegistry());
      game::RegisterWeaponLogics(fw::EntityComponent::LogicRegistry());
      return true;
    }();
    (void)registered;
    WriteTemplates();
    Parse<game::WeaponTable>(kWeaponTable);
    sounds.AddSoundGroup("Sound", 8);
    game::GF::Sound = &sounds;
    soundFailures = env.events->manager.Subscribe<fw::PlaySoundFailureEventArgs>(
        [this](fw::PlaySoundFailureEventArgs& e) { soundsPlayed.push_back(e.SoundAssetName()); });
  }
  ~WeaponTest() override { soundFailures.Reset(); }

  void WriteTemplates() {
    assets.WriteEntity("Target", R"({"name": "Target", "components": [
        {"type": "RigidBody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.5, "height": 2}],
      "children": [
        {"name": "LayerCenter", "children": [{"name": "WeaponPoint"}]},
        {"name": "StoneCracker", "components": [{"type": "CapsuleCollider", "isTrigger": true}],
         "children": [{"name": "Brush", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "SeekViewSensor", "components": [{"type": "TriggerSensor", "detectionMask": ["Player"]}]},
        {"name": "PlayerLvUI"}, {"name": "Trails", "children": [{"name": "SparkFX"}]},
        {"name": "Carriage"}]})");
    // The glowing body and barrel blink; the spare barrel is inactive and keeps its colour.
    assets.WriteEntity("Weapon_Turret", R"({"name": "Turret", "components": [{"type": "AimSolver", "smoothing": 0},
        {"type": "MeshRenderer", "mesh": "box", "materials": [{"shader": "Lit"}]}],
      "children": [{"name": "Shooter", "tag": "Shooter", "children": [
        {"name": "Left", "tag": "FirePoint", "position": [-1, 0, 0],
         "children": [{"name": "LeftHigh", "tag": "FirePoint", "position": [0, 1, 0]}]},
        {"name": "Off", "tag": "FirePoint", "active": false, "position": [0, 5, 0]},
        {"name": "Right", "tag": "FirePoint", "position": [1, 0, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box", "materials": [{"shader": "Lit"}, {"shader": "Unlit"}]}]},
        {"name": "Spare", "active": false,
         "components": [{"type": "MeshRenderer", "mesh": "box", "materials": [{"shader": "Lit"}]}]}]}]})");
    assets.WriteEntity("Weapon_Soldier", R"({"name": "Soldier", "components": [{"type": "Animator",
        "idleClip": "Idle", "triggers": {"Fire": "Fire"}, "clips": [
          {"name": "Idle", "loop": true, "tracks": [{"path": "Shooter", "property": "position",
            "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
          {"name": "Fire", "tracks": [{"path": "Shooter", "property": "position",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.1, "value": [0, 0, -0.2]}, {"time": 0.2, "value": [0, 0, 0]}]}]}]}],
      "children": [{"name": "Shooter", "tag": "Shooter", "children": [{"name": "Muzzle", "tag": "FirePoint"}]}]})");
    assets.WriteEntity("Weapon_Saucer", R"({"name": "Saucer", "children": [{"name": "Shooter", "tag": "Shooter",
      "children": [
        {"name": "FirePointsA", "children": [{"name": "A0", "position": [-1, 0, 0]}, {"name": "A1", "position": [0, 0, 0]},
                                            {"name": "A2", "position": [1, 0, 0]}]},
        {"name": "FirePointsB", "children": [{"name": "B0", "position": [-2, 1, 0]}, {"name": "B1", "position": [2, 1, 0]}]}]}]})");
    for (const char* bullet : {"Bullet_Still", "Bullet_Fast", "Bullet_A", "Bullet_B"}) {
      assets.WriteEntity(bullet, R"({"name": "Bullet"})");
    }
    assets.WriteEntity("Effect/Hit", R"({"name": "Hit"})");
    assets.WriteEntity("Effect/WeaponUpgrade", R"({"name": "Ring"})");
    assets.WriteEntity("Effect/DeathExplosionFX", R"({"name": "Blast"})");
  }

  // A play reads its file with the resource manager's next frame, fails at the sound manager's next
  // update after that, and its failure event comes with the bus's next frame.
  void DeliverSounds() {
    Step();
    sounds.Update();
    Step();
  }
  const game::WeaponTable* Row(int id) const { return RowOf<game::WeaponTable>(id); }

  // A vehicle with an empty carriage at `position`; its destruction is counted in `destroyedCount`.
  game::PlayerEntity* ShowTarget(const eng::Vec3& position) {
    auto* spawn = W().CreateNode("Spawn")->AddComponent<game::PlayerData>();
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::PlayerData, spawn);
    parms->Set(game::EntityParmKey::OnPlayerDestroyed,
               game::PlayerDestroyedCallback([this](bool, int) { ++destroyedCount; }));
    parms->Set(game::EntityParmKey::position, position);
    const int id = game::EntityExtension::ShowEntity<game::PlayerEntity>(
        M(), "Target", game::Const::EntityGroup::Player, std::move(parms));
    Step();
    return LogicOf<game::PlayerEntity>(id);
  }

  // The weapon of row `rowId`, by the row's logic name, at the origin facing +z.
  game::WeaponEntity* ShowWeapon(int rowId, int ownerId, game::DestroyTargetCallback onDestroyTarget = {}) {
    const game::WeaponTable* row = Row(rowId);
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::WeaponData, row);
    parms->Set(game::EntityParmKey::OwnerId, ownerId);
    parms->Set(game::EntityParmKey::OnDestroyTarget, onDestroyTarget);
    parms->Set(game::EntityParmKey::position, eng::Vec3(0.0f));
    const int id = game::EntityExtension::ShowEntity(M(), row->WeaponPfb(), row->WeaponLogic(),
                                                     game::Const::EntityGroup::Default, 100, std::move(parms));
    Step();
    return LogicOf<game::WeaponEntity>(id);
  }

  fw::SoundManager sounds{env.events->manager, env.resources->manager};
  fw::EventSubscription soundFailures;
  std::vector<std::string> soundsPlayed;
  int destroyedCount = 0;
};

}  // namespace weapon_test
