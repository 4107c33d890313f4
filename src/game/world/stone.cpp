#include "game/world/stone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/data_table/data_table_manager.h"
#include "game/core/gf.h"
#include "game/data/stone_table.h"
#include "game/entities/entity_extension.h"
#include "game/world/stone_frag_entity.h"

namespace game {
namespace {

// Euler angles of an orientation drawn uniformly from all orientations.
eng::Vec3 RandomEulerAngles(eng::Random& random) {
  constexpr float kTwoPi = 6.28318530718f;
  const float u1 = random.Value(), u2 = random.Range(0.0f, kTwoPi), u3 = random.Range(0.0f, kTwoPi);
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  const eng::Quat q(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3));
  return eng::EulerAngles(glm::normalize(q));
}

}  // namespace

void Stone::SetSpawned(bool spawned) {
  spawned_ = spawned;
  if (auto* collider = GetComponent<eng::Collider>()) collider->SetEnabled(!spawned);
  // A broken stone shows as the pile of ore it broke into: a boulder left whole behind a drum would
  // read as one the drum missed.
  for (eng::Renderer* r : GetNode().GetComponentsInChildren<eng::Renderer>(true)) r->SetEnabled(!spawned);
}

void Stone::OnEnable() { SetSpawned(false); }

// On the probe layer from its activation on, so that a hole brush enabled in the same frame finds it
// at that frame's end, before the stone's own start.
void Stone::Awake() {
  if (const int layer = eng::Layers::NameToLayer("Stone"); layer >= 0) GetNode().SetLayerRecursively(layer);
}

void Stone::Start() {
  const fw::DataTable<StoneTable>* table = GF::DataTable ? GF::DataTable->GetDataTable<StoneTable>() : nullptr;
  stoneData_ = table ? table->GetDataRow(mStoneId) : nullptr;
  if (!stoneData_) {
    // A broken stone without a kind would make fragments of nothing: the level goes on without it.
    eng::Log::Warning("Stone '{}': StoneTable has no row {}; the stone is left out of the level.", GetNode().Path(),
                      mStoneId);
    SetSpawned(true);
    GetNode().SetActive(false);
  }
}

void Stone::SpawnFragments() {
  SetSpawned(true);
  if (!stoneData_ || !GF::Entity) return;
  const eng::Vec3 p = GetNode().Position();
  const float s = GetNode().LocalScale().x;
  const float a = stoneData_->FragSize();
  // A fragment larger than its stone sits at the stone's centre.
  const float m = std::max(0.0f, s * 0.5f - a * 0.5f);
  eng::Random& random = GetWorld().GetRandom();
  for (int i = 0; i < stoneData_->FragCount(); ++i) {
    const float dx = random.Range(-m, m);
    const float dy = random.Range(a * 0.5f, std::max(a * 0.5f, m));
    const float dz = random.Range(-m, m);
    EntityParmsPtr parms = NewEntityParms();
    parms->Set(EntityParmKey::position, eng::Vec3(p.x + dx, p.y + dy, p.z + dz));
    parms->Set(EntityParmKey::rotation, RandomEulerAngles(random));
    parms->Set(EntityParmKey::localScale, eng::Vec3(a));
    parms->Set(EntityParmKey::StoneData, stoneData_);
    EntityExtension::ShowEntity<StoneFragEntity>(*GF::Entity, stoneData_->FragPfb(), Const::EntityGroup::Item,
                                                 std::move(parms));
  }
}

}  // namespace game
