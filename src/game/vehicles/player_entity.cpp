// Set-up, skin, upgrade level, stats, level text and drum glow of a vehicle.
#include "game/vehicles/player_entity.h"

#include <algorithm>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_sensor.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text_mesh.h"
#include "framework/config/config_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "framework/event/event_manager.h"
#include "framework/event/reference_pool.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/data/player_table.h"
#include "game/data/upgrade_table.h"
#include "game/data/weapon_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/player_data.h"
#include "game/entities/weapon_entity.h"
#include "game/progress/user_data_changed_event_args.h"
#include "game/world/camera_follower.h"

namespace game {
namespace {

float ConfigFloat(std::string_view key, float fallback) {
  return GF::Config ? GF::Config->GetFloat(key, fallback) : fallback;
}
int ConfigInt(std::string_view key, int fallback) { return GF::Config ? GF::Config->GetInt(key, fallback) : fallback; }

// A node of the template that the vehicle cannot do without; a missing one is a
// template fault.
eng::Node* TemplateNode(eng::Node& root, std::string_view path) {
  eng::Node* node = root.Find(path);
  if (!node) eng::Log::Error("Vehicle template '{}' has no node '{}'.", root.Name(), path);
  return node;
}

template <typename T>
T* TemplateComponent(eng::Node* node, std::string_view what) {
  // TemplateNode has already logged a missing node, so the null passes through without a second
  // message. Callers get null for either fault and must test for it.
  if (!node) return nullptr;
  T* component = node->GetComponent<T>();
  if (!component) eng::Log::Error("Vehicle node '{}' has no {}.", node->Path(), what);
  return component;
}

}  // namespace

PlayerEntity::PlayerEntity() = default;
PlayerEntity::~PlayerEntity() = default;

// Looks up the template's nodes and keeps the pointers for later shows; what belongs to a single
// show is reset in OnShow. A missing node is logged and left null.
void PlayerEntity::OnInit(const std::any& userData) {
  EntityBase::OnInit(userData);
  stoneFragList_.clear();
  enemyInSeekList_.clear();
  // Ore still in place waits on its own layer and slows the drum; loose ore, on "Frag", is what can be
  // collected. Each query looks at its own layer and skips the other's bodies.
  castFragMask_ = eng::Layers::Mask({"WaitingFrag"});
  collectFragMask_ = eng::Layers::Mask({"Frag"});
  castStoneMask_ = eng::Layers::Mask({"Stone"});

  eng::Node& root = GetNode();
  rBody_ = TemplateComponent<eng::RigidBody>(&root, "rigid body");
  if (rBody_) rBody_->SetCenterOfMass(eng::Vec3(0.0f));
  bodyCollider_ = TemplateComponent<eng::CapsuleCollider>(&root, "capsule collider");
  layerCenter_ = TemplateNode(root, "LayerCenter");
  weaponPoint_ = TemplateNode(root, "LayerCenter/WeaponPoint");
  eng::Node* cracker = TemplateNode(root, "StoneCracker");
  crackerCollider_ = TemplateComponent<eng::CapsuleCollider>(cracker, "capsule collider");
  crackerBrushSpr_ = TemplateComponent<eng::SpriteRenderer>(TemplateNode(root, "StoneCracker/Brush"), "sprite");
  seekViewSensor_ = TemplateComponent<eng::TriggerSensor>(TemplateNode(root, "SeekViewSensor"), "trigger sensor");
  if (seekViewSensor_) {
    // Bound here and not in OnShow, which would add another pair of listeners with every show and
    // report a detection several times.
    seekViewSensor_->OnDetected().AddListener(
        [this](eng::Node& obj, eng::TriggerSensor& sensor) { OnSeekViewDetected(obj, sensor); });
    seekViewSensor_->OnLostDetection().AddListener(
        [this](eng::Node& obj, eng::TriggerSensor& sensor) { OnSeekViewLostDetected(obj, sensor); });
  }
  playerLvUI_ = TemplateNode(root, "PlayerLvUI");
  mOnDestroyTargetCallback_ = [this] { OnDestroyTarget(); };
  sparkFx_ = TemplateNode(root, "Trails/SparkFX");
  sparkSystems_ =
      sparkFx_ ? sparkFx_->GetComponentsInChildren<eng::ParticleSystem>(true) : std::vector<eng::ParticleSystem*>{};

  emissionRedSpeed_ = ConfigFloat("EmissionRedSpeed", 1.0f);
  sparkCount_ = ConfigInt("SparkCount", 50);
  sellCountGroup_ = ConfigInt("SellCountGroup", 10);
  sellInterval_ = ConfigFloat("SellInterval", 0.1f);

  backWheels_.clear();
  if (eng::Node* carriage = TemplateNode(root, "Carriage")) {
    for (size_t i = 0; i < carriage->ChildCount(); ++i) backWheels_.push_back(carriage->Child(i));
  }
}

// Resets the vehicle before the spawn data is applied. The order matters: the sentinel values are
// set before the setters that compare against them, and pLvData_ is cleared before SetPlayerLV
// fills it.
void PlayerEntity::OnShow(const std::any& userData) {
  EntityBase::OnShow(userData);
  const EntityParmMap* parms = EntityParms();
  playerDt_ = parms ? parms->Get(EntityParmKey::PlayerData, nullptr) : nullptr;
  isLocalPlayer_ = playerDt_ && playerDt_->isLocalPlayer;
  SetPlayerColor(isLocalPlayer_);

  if (GF::Event) {
    userDataSubscription_ = GF::Event->Subscribe<UserDataChangedEventArgs>(
        [this](const void* sender, UserDataChangedEventArgs& e) { OnUserDataChanged(sender, e); });
  }

  aiActive_ = false;
  aiPathIdx_ = 0;
  aiHpSeen_ = -1;
  // No real rate is -1, so SetSparkEmissionNum(0) below is not skipped as unchanged and the
  // particle systems really are set to 0. weaponLv_ uses -1 in the same way, which makes the first
  // SetWeaponLv write the label even for 0.
  sparkEmissionNum_ = -1;
  weaponLv_ = -1;
  // With 0 as the old level, a spawn at level 3 counts as a rise, so SetPlayerLV sets the skin and
  // passes isUpgrade as true.
  playerLV_ = 0;
  atkTarget_.Reset();
  pLvData_ = nullptr;
  weaponData_ = nullptr;
  SetSteerable(false);
  destroyed_ = false;

  collectInterval = ConfigFloat("CollectFragInterval", 0.2f);
  maxCollectCount = ConfigInt("CollectFragCountMax", 8);
  npcCargoLayersAboveStart_ = ConfigInt("NpcCargoLayersAboveStart", -1);
  grindEmissionTrigger_ = ConfigFloat("GrindEmissionTrigger", 2.0f);

  SetSparkEmissionNum(0);

  stoneFragList_.clear();
  loadingRewards_.clear();
  enemyInSeekList_.clear();
  // The list was emptied without selling: the worth of a previous show must not
  // carry over.
  SetStoneWorth(0);
  lastCollectTime_ = 0.0f;
  lastFireTime_ = 0.0f;
  // Physics does not move the vehicle until SetSteerable(true) turns this off.
  if (rBody_) rBody_->SetIsKinematic(true);

  InitNodesLayer();

  // Without its spawn point a vehicle has no level, cargo or stats: it stays
  // parked and inert.
  if (!playerDt_) {
    eng::Log::Error("PlayerEntity {}: the show has no \"PlayerData\" spawn point.", Id());
    return;
  }
  // The starting cargo is a whole number of layers: with weaponLv 2 and a fragRowCol of 3 by 4,
  // InitFrags gets 24.
  InitFrags(playerDt_->weaponLv * fragRowCol.x * fragRowCol.y);
  SetPlayerLV(playerDt_->playerLv);
  // SetPlayerLV returns nothing, so a refused level shows only in pLvData_ still being null from
  // the reset above; the vehicle then gets speed 0.
  if (pLvData_) {
    curMoveSpeed_ = pLvData_->MoveSpeed();
  } else {
    eng::Log::Error("PlayerEntity {}: spawn level {} is no UpgradeTable row.", Id(), playerDt_->playerLv);
    curMoveSpeed_ = 0.0f;
  }
  moveSpeedScale_ = isLocalPlayer_ ? 1.0f : playerDt_->npcMoveSpeedScale;
  InitSensor(sensorDistance, sensorAngle);
}

void PlayerEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  EntityBase::OnUpdate(elapseSeconds, realElapseSeconds);
  PlayerLvUIBillboard();
}

void PlayerEntity::OnHide(bool isShutdown, const std::any& userData) {
  userDataSubscription_.Reset();
  hitFlash_.Reset();
  EntityBase::OnHide(isShutdown, userData);
}

void PlayerEntity::InitNodesLayer() {
  const int transparent = eng::Layers::NameToLayer("TransparentFX");
  GetNode().SetLayer(eng::Layers::NameToLayer("Player"));
  if (seekViewSensor_) {
    seekViewSensor_->GetNode().SetLayer(eng::Layers::NameToLayer("SeekViewSensor"));
    if (auto* cone = seekViewSensor_->GetNode().GetComponentInChildren<eng::SpriteRenderer>(true)) {
      cone->GetNode().SetLayer(transparent);
    }
  }
  if (crackerCollider_) {
    eng::Node& drum = crackerCollider_->GetNode();
    drum.SetLayer(eng::Layers::NameToLayer("Grind"));
    drum.SetTag("Grind");
  }
  if (eng::Node* trails = GetNode().Find("Trails")) trails->SetLayerRecursively(transparent);
  if (crackerBrushSpr_) crackerBrushSpr_->GetNode().SetLayer(eng::Layers::NameToLayer("Brush"));
  if (playerLvUI_) playerLvUI_->SetLayerRecursively(transparent);
}

// Sets the sensor and its drawn cone from the same two members, sensorDistance and sensorAngle, so
// that what the player sees matches what is detected.
void PlayerEntity::InitSensor(float, float) {
  if (!seekViewSensor_) return;
  seekViewSensor_->SetLength(sensorDistance);
  seekViewSensor_->SetAngle(sensorAngle);
  auto* cone = seekViewSensor_->GetNode().GetComponentInChildren<eng::SpriteRenderer>(true);
  if (!cone) return;
  // The material is given half the angle, so 90 is passed as 45. The scale below is the diameter
  // of the view: a distance of 5 gives 10.
  if (eng::Material* material = cone->GetMaterial(0)) material->SetFloat("Angle", sensorAngle * 0.5f);
  cone->GetNode().SetLocalScale(eng::Vec3(2.0f * sensorDistance));
  cone->SetColor(eng::Color(1.0f, 1.0f, 1.0f, 0.4f));
}

// Takes a level only when the UpgradeTable has a row for it; otherwise the present level, stats
// and skin stay. The event is fired for any accepted level, even an unchanged one, and for AI
// vehicles too, so listeners must tell vehicles apart by the sender.
void PlayerEntity::SetPlayerLV(int level) {
  auto* table = GF::DataTable ? GF::DataTable->GetDataTable<UpgradeTable>() : nullptr;
  if (!table || table->Count() == 0) {
    eng::Log::Error("PlayerEntity {}: the UpgradeTable is not loaded.", Id());
    return;
  }
  // Above the highest row nothing changes and nothing is logged: with 30 as the highest id, a
  // request for 31 leaves the vehicle at its present level.
  if (level > table->MaxIdDataRow()->Id()) return;
  const UpgradeTable* row = table->GetDataRow(level);
  if (!row) {
    eng::Log::Error("UpgradeTable不存在ID:{0}", level);
    return;
  }
  const int old = playerLV_;
  playerLV_ = level;
  pLvData_ = row;
  // An AI vehicle reads its own columns and multiplies the first by its spawn point's scale: 0.5
  // with a scale of 2 gives 1.0. Without a spawn point the scale is 1.
  atkFreq_ = isLocalPlayer_ ? row->Freq() : row->AIFreq() * (playerDt_ ? playerDt_->npcFireIntervalScale : 1.0f);
  atkRatio_ = isLocalPlayer_ ? row->Atk() : row->AIAtk();
  if (level != old) SetPlayerSkin(level, old < level);
  if (GF::Event) {
    auto* e = fw::ReferencePool::Acquire<UserDataChangedEventArgs>();
    GF::Event->Fire(this, e->Fill(UserDataType::PLAYER_LV, 0, playerLV_));
  }
}

// Follows the ids from the upgrade row to the player row, the skin node and the weapon row, then
// asks for the weapon entity. The old weapon is let go first, so a broken link on the way leaves
// the vehicle unarmed. GF::DataTable must exist; SetPlayerLV has checked that before it calls.
void PlayerEntity::SetPlayerSkin(int pLv, bool isUpgrade) {
  if (GF::Entity) EntityExtension::HideEntitySafe(*GF::Entity, weaponEntityId_);
  // The hidden weapon must not be fired until the new one is mounted.
  weaponEntity_.Reset();
  auto* upgrades = GF::DataTable->GetDataTable<UpgradeTable>();
  const UpgradeTable* u = upgrades ? upgrades->GetDataRow(pLv) : nullptr;
  if (!u) return;
  auto* players = GF::DataTable->GetDataTable<PlayerTable>();
  const PlayerTable* p = players ? players->GetDataRow(u->PlayerId()) : nullptr;
  if (!p) {
    eng::Log::Warning("PlayerTable不存在ID:{0}", u->PlayerId());
    return;
  }
  eng::Node* skins = TemplateNode(GetNode(), "Skins");
  if (!skins) return;
  eng::Node* skin = nullptr;
  // There is no break at the match: the loop must go on to switch off the remaining skins, and the
  // first one with the right name is kept.
  for (size_t i = 0; i < skins->ChildCount(); ++i) {
    eng::Node* child = skins->Child(i);
    child->SetActive(false);
    if (!skin && child->Name() == p->PlayerPfb()) skin = child;
  }
  if (!skin) {
    eng::Log::Error("Vehicle template has no skin '{}' under 'Skins'.", p->PlayerPfb());
    return;
  }
  skin->SetActive(true);
  FindSkinNodes(*skin);

  auto* weapons = GF::DataTable->GetDataTable<WeaponTable>();
  weaponData_ = weapons ? weapons->GetDataRow(p->WeaponId()) : nullptr;
  if (!weaponData_) {
    eng::Log::Error("WeaponTable has no row {} for the vehicle skin '{}'.", p->WeaponId(), p->PlayerPfb());
    return;
  }
  if (!GF::Entity || !layerCenter_) return;
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, layerCenter_->Position());
  parms->Set(EntityParmKey::rotation, eng::Vec3(0.0f));
  parms->Set(EntityParmKey::localScale, eng::Vec3(1.0f));
  parms->Set(EntityParmKey::OwnerId, Id());
  parms->Set(EntityParmKey::OnDestroyTarget, mOnDestroyTargetCallback_);
  parms->Set(EntityParmKey::WeaponData, weaponData_);
  // The weapon may finish loading after the vehicle is destroyed, so the callback holds a Ref and
  // tests it. With the vehicle gone nothing would carry the weapon, and it is hidden again through
  // its own manager.
  const eng::Ref<PlayerEntity> self(this);
  // The id of this show, taken now because Id() may have changed by the time the callback runs.
  const int vehicleId = Id();
  parms->Set(EntityParmKey::OnAfterShowEntity, [self, vehicleId, isUpgrade](fw::Entity& weapon) {
    if (PlayerEntity* vehicle = self.Get()) {
      vehicle->MountWeapon(vehicleId, isUpgrade, weapon);
    } else if (weapon.Manager()) {
      EntityExtension::HideEntitySafe(*weapon.Manager(), weapon.Id());
    }
  });
  weaponEntityId_ = EntityExtension::ShowEntity(*GF::Entity, weaponData_->WeaponPfb(), weaponData_->WeaponLogic(),
                                                Const::EntityGroup::Default, 100, std::move(parms));
}

// Uses the skin as a set of measures: its capsule and brush are read, copied to the vehicle's own
// collider, drum and brush, and then disabled, so that they neither collide nor draw a second
// time.
void PlayerEntity::FindSkinNodes(eng::Node& skin) {
  crackerRender_ = TemplateComponent<eng::Renderer>(TemplateNode(skin, "Shovel"), "renderer");
  frontWheels_.clear();
  if (eng::Node* wheels = TemplateNode(skin, "Wheels")) {
    for (size_t i = 0; i < wheels->ChildCount(); ++i) frontWheels_.push_back(wheels->Child(i));
  }
  if (auto* shape = TemplateComponent<eng::CapsuleCollider>(&skin, "capsule collider")) {
    if (bodyCollider_) {
      bodyCollider_->SetCenter(shape->Center());
      bodyCollider_->SetRadius(shape->Radius());
      bodyCollider_->SetHeight(shape->Height());
    }
    if (rBody_) rBody_->SetCenterOfMass(eng::Vec3(shape->Center().x, 0.0f, shape->Center().z));
    shape->SetEnabled(false);
  }
  GetNode().SetPosition(skin.Position());
  auto* brush = TemplateComponent<eng::SpriteRenderer>(TemplateNode(skin, "Brush"), "sprite");
  if (!brush) return;
  const eng::Vec2 size = brush->Size();
  if (crackerBrushSpr_) crackerBrushSpr_->SetSize(eng::Vec2(size.x + extendBrushWidth, size.y));
  if (crackerCollider_) {
    crackerCollider_->GetNode().SetPosition(brush->GetNode().Position());
    // The brush's width is the drum's diameter and its height the drum's length: a brush of 1.2 by
    // 3 gives radius 0.6 and height 3. extendBrushWidth widens just the sprite, not the collider.
    crackerCollider_->SetRadius(size.x * 0.5f);
    crackerCollider_->SetHeight(size.y);
  }
  // The sparks fly off the top of this skin's drum: a bigger skin's drum sits higher and further
  // forward, and sparks from inside it would never be seen.
  if (sparkFx_) sparkFx_->SetPosition(brush->GetNode().Position() + GetNode().Up() * (size.x * 0.5f));
  brush->SetEnabled(false);
}

// Runs once the weapon has loaded, which may be well after SetPlayerSkin asked for it. Given a
// manager, the weapon is either fixed to weaponPoint_ and kept or hidden again, so none is left
// loose in the world.
void PlayerEntity::MountWeapon(int vehicleId, bool isUpgrade, fw::Entity& weapon) {
  fw::EntityManager* manager = weapon.Manager();
  if (!manager) return;
  // The vehicle may have been hidden (and shown again under a new id) or
  // destroyed while it loaded.
  const bool stillHere = manager->IsValidEntity(Entity()) && Id() == vehicleId && !destroyed_;
  if (!stillHere || !weaponPoint_) {
    EntityExtension::HideEntitySafe(*manager, weapon.Id());
    return;
  }
  // Attached first, because a zero local pose means the weapon point only once that is the parent.
  manager->AttachEntity(weapon, *Entity(), weaponPoint_);
  weapon.GetNode().SetLocalPositionAndRotation(eng::Vec3(0.0f), eng::IdentityQuat());
  weaponEntity_.Reset(EntityExtension::LogicAs<WeaponEntity>(&weapon));
  if (isUpgrade && weaponEntity_) weaponEntity_->UpgradeAnim();
}

WeaponEntity* PlayerEntity::Weapon() const { return weaponEntity_.Get(); }

eng::Node* PlayerEntity::GetAimNode() const { return weaponPoint_; }

PlayerData* PlayerEntity::PlayerDt() const { return playerDt_.Get(); }

void PlayerEntity::SetPlayerDt(PlayerData* data) { playerDt_.Reset(data); }

// Changes the flag and the label colour only. The attack values were chosen by the old flag in
// SetPlayerLV and stay until a level is set again.
void PlayerEntity::SetIsLocalPlayer(bool isLocal) {
  isLocalPlayer_ = isLocal;
  SetPlayerColor(isLocal);
}

void PlayerEntity::SetPlayerColor(bool isLocal) {
  eng::Node* frame = playerLvUI_ ? playerLvUI_->Find("FrameSp") : nullptr;
  auto* sprite = frame ? frame->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (sprite) sprite->SetColor(isLocal ? eng::Color::Green() : eng::Color::Red());
}

void PlayerEntity::SetLvText(int lv) {
  auto* text = playerLvUI_ ? playerLvUI_->GetComponentInChildren<eng::TextMesh>(true) : nullptr;
  if (text) text->SetText(std::to_string(lv));
}

void PlayerEntity::SetWeaponLv(int layerCount) {
  if (layerCount == weaponLv_) return;
  weaponLv_ = layerCount;
  SetLvText(layerCount);
}

// The label takes the camera's own direction instead of turning towards the camera's position, so
// it lies flat to the view wherever the vehicle is on the screen.
void PlayerEntity::PlayerLvUIBillboard() {
  if (!playerLvUI_) return;
  if (CameraFollower* rig = CameraFollower::Instance()) {
    playerLvUI_->SetRotation(eng::LookRotation(rig->GetNode().Forward()));
  }
  const float weaponHeight = weaponData_ ? weaponData_->WeaponHeight() : 0.0f;
  eng::Vec3 p = playerLvUI_->LocalPosition();
  // WeaponPoint is a child of LayerCenter, so their local heights add up: an offset of 0.5,
  // heights of 1.0 and 1.5 and a weapon height of 0.8 put the label at 3.8.
  p.y = lvUIOffsetY + (layerCenter_ ? layerCenter_->LocalPosition().y : 0.0f) +
        (weaponPoint_ ? weaponPoint_->LocalPosition().y : 0.0f) + weaponHeight;
  playerLvUI_->SetLocalPosition(p);
}

void PlayerEntity::OnUserDataChanged(const void*, UserDataChangedEventArgs&) {}

void PlayerEntity::SetGrindEmissionDamping(float damping) {
  grindEmissionDamping_ = damping;
  if (crackerRender_) {
    const eng::Color glow = eng::Color::Lerp(eng::Color::Black(), _EmissionRed, std::clamp(damping, 0.0f, 1.0f));
    for (const auto& material : crackerRender_->Materials()) {
      if (material) material->SetColor(_EmissionColor, glow);
    }
  }
  SetSparkEmissionNum(static_cast<int>(damping * static_cast<float>(sparkCount_)));
}

void PlayerEntity::SetSparkEmissionNum(int perSecond) {
  if (perSecond == sparkEmissionNum_) return;
  sparkEmissionNum_ = perSecond;
  for (eng::ParticleSystem* system : sparkSystems_) system->SetRateOverTime(static_cast<float>(perSecond));
}

// A negative worth is stored as 0. AI vehicles keep the number too, but only the local player's is
// announced.
void PlayerEntity::SetStoneWorth(int worth) {
  stoneWorth_ = std::max(0, worth);
  if (!isLocalPlayer_ || !GF::Event) return;
  auto* e = fw::ReferencePool::Acquire<UserDataChangedEventArgs>();
  GF::Event->Fire(this, e->Fill(UserDataType::STONE, 0, stoneWorth_));
}

void PlayerEntity::SetSteerable(bool steerable) {
  steerable_ = steerable;
  // Steering needs a body that physics can move. The switch goes one way here: false leaves the
  // body as it is.
  if (steerable && rBody_ && rBody_->IsKinematic()) rBody_->SetIsKinematic(false);
  if (isLocalPlayer_ && GF::BuiltinView) GF::BuiltinView->SetEnableJoystick(steerable);
}

}  // namespace game
