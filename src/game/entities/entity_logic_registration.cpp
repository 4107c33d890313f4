/*
 * Fills the caller's registry with three logic classes, each bound to the text of its own class
 * name, and keeps no state.
 */
#include "game/entities/entity_logic_registration.h"

#include "game/entities/particle_entity.h"
#include "game/entities/sample_entity.h"
#include "game/entities/spin_blade_entity.h"

namespace game {

void RegisterGenericEntityLogics(fw::EntityLogicRegistry& registry) {
  registry.Register<ParticleEntity>("ParticleEntity");
  registry.Register<SampleEntity>("SampleEntity");
  registry.Register<SpinBladeEntity>("SpinBladeEntity");
}

}  // namespace game
