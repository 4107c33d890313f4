#include "game/world/stone_frag_entity.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/core/gf.h"
#include "game/data/stone_table.h"
#include "game/progress/user_data_component.h"

namespace game {
namespace {

// Game time accumulates in fixed steps of 0.02 s, so "one second later" may miss by a rounding step.
constexpr float kTimeTolerance = 1e-4f;

// A waiting fragment meets only the drum (see the layer notes in ProjectSettings); it is back on "Frag" as
// soon as it pops loose or is carried.
void SetWaiting(eng::Node& node, bool waiting) {
  const int layer = eng::Layers::NameToLayer(waiting ? "WaitingFrag" : "Frag");
  if (layer >= 0) node.SetLayer(layer);
}

}  // namespace

float StoneFragEntity::StoneHardness() const { return stoneData ? stoneData->Hardness() : 1.0f; }

int StoneFragEntity::RewardCoins() const { return stoneData ? stoneData->FragReward() : 0; }

void StoneFragEntity::SetIsCollected(bool collected) {
  isCollected_ = collected;
  if (boxCollider) boxCollider->SetEnabled(!collected);
}

// Must run before OnShow, which uses rbody unchecked. A missing collider is tolerated, so each use
// of boxCollider tests it.
void StoneFragEntity::OnInit(const std::any& userData) {
  SampleEntity::OnInit(userData);
  rbody = GetComponent<eng::RigidBody>();
  if (!rbody) rbody = GetNode().AddComponent<eng::RigidBody>();
  boxCollider = GetComponent<eng::Collider>();
  if (!boxCollider) eng::Log::Warning("Fragment '{}' has no collider; no drum can pop it.", GetNode().Name());
}

void StoneFragEntity::OnShow(const std::any& userData) {
  SampleEntity::OnShow(userData);
  const EntityParmMap* parms = EntityParms();
  // The show's callback may have hidden the fragment again.
  if (!parms || !Available()) return;
  stoneData = parms->Get(EntityParmKey::StoneData, nullptr);
  if (!stoneData) eng::Log::Error("Fragment '{}' was shown without \"StoneData\".", Id());
  if (parms->Get(EntityParmKey::IsCollected, false)) {
    OnCollected();
  } else {
    rbody->SetIsKinematic(true);
    if (boxCollider) boxCollider->SetIsTrigger(true);
    SetIsCollected(false);
    SetWaiting(GetNode(), true);
  }
  if (const auto* after = parms->Find(EntityParmKey::OnAfterShowFrag); after && *after) {
    // A copy: a callback that hides the fragment empties the dictionary that holds it.
    const StoneFragCallback callback = *after;
    callback(*this);
  }
}

void StoneFragEntity::OnHide(bool isShutdown, const std::any& userData) {
  if (const int reward = TakeSaleReward(); reward > 0 && GF::UserData) GF::UserData->AddMONEY(reward);
  SampleEntity::OnHide(isShutdown, userData);
}

void StoneFragEntity::OnCollected() {
  SetWaiting(GetNode(), false);
  rbody->SetIsKinematic(true);
  if (boxCollider) boxCollider->SetIsTrigger(true);
  SetIsCollected(true);
}

void StoneFragEntity::ActiveFrag(const eng::Vec3& force) {
  SetWaiting(GetNode(), false);
  if (boxCollider) {
    boxCollider->SetIsTrigger(false);
    boxCollider->SetEnabled(true);
  }
  rbody->SetIsKinematic(false);
  rbody->AddVelocityChange(force);
  activeTime = GetTime().GameTime();
  // Back from the carriage's slot size to its stone's size.
  if (stoneData) GetNode().SetLocalScale(eng::Vec3(stoneData->FragSize()));
}

void StoneFragEntity::ExplosionForce(const eng::Vec3& force) {
  SetWaiting(GetNode(), false);
  activeTime = GetTime().GameTime();
  rbody->SetIsKinematic(false);
  if (boxCollider) boxCollider->SetIsTrigger(false);
  SetIsCollected(false);
  rbody->AddVelocityChange(force);
}

bool StoneFragEntity::CheckCollectable() const {
  if (isCollected_ || !rbody || rbody->IsKinematic()) return false;
  // With activeTime 10 and a cooldown of 1, a clock reading 10.99995 passes, but 10.98 does not.
  return GetTime().GameTime() - activeTime >= itemCollectableCD - kTimeTolerance;
}

void StoneFragEntity::OnTriggerStay(eng::Collider& other) {
  if (isCollected_ || !rbody || !rbody->IsKinematic() || !other.GetNode().CompareTag("Grind")) return;
  const float lo = std::min(expPowerRange.x, expPowerRange.y), hi = std::max(expPowerRange.x, expPowerRange.y);
  const float power = GetWorld().GetRandom().Range(lo, hi);
  ActiveFrag(eng::Vec3(0.0f, power, 0.0f));
}

}  // namespace game
