/*
 * Turns the game's requests into entity manager calls. A show takes the next serial id, resolves
 * the asset path and group name, and returns before the entity exists. The floating texts and
 * emojis therefore put their animation into the parameter dictionary as a callback, which the
 * logic runs once it is shown. The hides test first whether there is still something to hide.
 */
#include "game/entities/entity_extension.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "framework/entity/entity.h"
#include "game/data/utility_ext_path.h"
#include "game/entities/particle_entity.h"
#include "game/entities/pop_animation.h"
#include "game/entities/sample_entity.h"

namespace game {

int EntityExtension::entityId = 0;

// The counter has no lock, so ids must be drawn on one thread.
int EntityExtension::GenerateEntityId() { return ++entityId; }

int EntityExtension::ShowEntity(fw::EntityManager& eCom, std::string_view pfbName, std::string_view logicName,
                                Const::EntityGroup eGroup, int priority, EntityParmsPtr parms) {
  const int id = GenerateEntityId();
  eCom.ShowEntity(id, logicName, UtilityExt::Path::GetEntityPath(pfbName), Const::EntityGroupName(eGroup), priority,
                  std::move(parms));
  return id;
}

void EntityExtension::HideGroup(fw::EntityManager& eCom, std::string_view groupName) {
  // all_of is true for an empty range, so "" counts as blank just as "  " does. The unsigned char
  // matters: isspace is undefined for a negative char.
  if (std::all_of(groupName.begin(), groupName.end(), [](unsigned char c) { return std::isspace(c); })) {
    eng::Log::Warning("Entity Group Is Null Or WhiteSpace");
    return;
  }
  fw::EntityGroup* group = eCom.GetEntityGroup(groupName);
  if (!group) {
    eng::Log::Error("Entity group '{}' is not exist.", groupName);
    return;
  }
  // Hiding one may hide others with it (its attached children): each is checked when its turn comes.
  for (fw::Entity* entity : group->GetAllEntities()) {
    if (eCom.IsValidEntity(entity)) eCom.HideEntity(*entity);
  }
}

void EntityExtension::HideEntitySafe(fw::EntityManager& eCom, int id) {
  // An id whose show is still under way is not yet an entity, so the loading test is what lets a
  // pending show be cancelled.
  if (eCom.HasEntity(id) || eCom.IsLoadingEntity(id)) eCom.HideEntity(id);
}

void EntityExtension::HideEntitySafe(fw::EntityManager& eCom, const fw::EntityLogic* logic) {
  if (!logic || !eCom.IsValidEntity(logic->Entity())) return;
  eCom.HideEntity(*logic->Entity());
}

int EntityExtension::ShowPopText(fw::EntityManager& eCom, std::string_view pfbName, const eng::Vec3& startPos,
                                 const eng::Vec3& endPos, std::string content, float duration) {
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, startPos);
  parms->Set(EntityParmKey::rotation, eng::Vec3(0.0f));
  parms->Set(EntityParmKey::localScale, eng::Vec3(1.0f));
  // The callback runs after this function has returned, so it captures its values by copy or move,
  // not by reference. The key must be the entity kind, since SampleEntity skips the logic kind
  // silently.
  parms->Set(EntityParmKey::OnShowEntity, [endPos, content = std::move(content), duration](fw::Entity& entity) {
    PopAnimation::PlayText(entity, content, endPos, duration);
  });
  return ShowEntity<SampleEntity>(eCom, pfbName, Const::EntityGroup::Effect, std::move(parms));
}

int EntityExtension::ShowPopEmoji(fw::EntityManager& eCom, std::string_view emojiName, const eng::Vec3& startPos,
                                  const eng::Vec3& endPos, float duration) {
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, startPos);
  parms->Set(EntityParmKey::rotation, eng::Vec3(0.0f));
  parms->Set(EntityParmKey::localScale, eng::Vec3(1.0f));
  // ParticleEntity runs this after the base has applied the position, so the rise begins at
  // startPos. No LifeTime is set, so the 2-second default applies: at normal game speed a duration
  // above 1.8 s plus the 0.2 s hold is cut short.
  parms->Set(EntityParmKey::OnShowLogic,
             [endPos, duration](EntityBase& logic) { PopAnimation::PlayEmoji(logic, endPos, duration); });
  return ShowEntity<ParticleEntity>(eCom, "Effect/" + std::string(emojiName), Const::EntityGroup::Effect,
                                    std::move(parms));
}

}  // namespace game
