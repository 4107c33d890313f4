// A plain entity: runs the show's "OnShow" entity callback with its framework entity, then attaches
// itself to the "AttachTo" entity when one is given.
#pragma once

#include "game/entities/entity_base.h"

namespace game {

class SampleEntity : public EntityBase {
 public:
  void OnShow(const std::any& userData) override;
};

}  // namespace game
