#include "game/entities/entity_logic_registration.h"

#include "game/entities/particle_entity.h"
#include "game/entities/sample_entity.h"

namespace game {

void RegisterGenericEntityLogics(fw::EntityLogicRegistry& registry) {
  registry.Register<ParticleEntity>("ParticleEntity");
  registry.Register<SampleEntity>("SampleEntity");
}

}  // namespace game
