/*
 * Answers counts and lookups for a group from shown_ and pool_, skipping refs whose entity has
 * been destroyed, since the lists themselves are tidied by EntityManager.
 */
#include "framework/entity/entity_group.h"

#include <algorithm>

#include "framework/entity/entity.h"

namespace fw {

size_t EntityGroup::EntityCount() const {
  return static_cast<size_t>(std::count_if(shown_.begin(), shown_.end(), [](const auto& e) { return e.Get(); }));
}

std::vector<Entity*> EntityGroup::GetAllEntities() const {
  std::vector<Entity*> out;
  for (const auto& e : shown_) {
    if (Entity* entity = e.Get()) out.push_back(entity);
  }
  return out;
}

bool EntityGroup::HasEntity(int entityId) const {
  return std::any_of(shown_.begin(), shown_.end(), [entityId](const auto& e) { return e && e->Id() == entityId; });
}

size_t EntityGroup::PooledCount() const {
  return static_cast<size_t>(std::count_if(pool_.begin(), pool_.end(), [](const Pooled& p) { return p.entity.Get(); }));
}

// A parked instance keeps the asset name of its last show, which is what ties it to a later show
// of the same asset.
size_t EntityGroup::PooledCount(std::string_view assetName) const {
  return static_cast<size_t>(std::count_if(pool_.begin(), pool_.end(), [assetName](const Pooled& p) {
    return p.entity && p.entity->EntityAssetName() == assetName;
  }));
}

}  // namespace fw
