// Finding shown entities by the class of their logic, for the fixtures of the game's entity tests.
#pragma once

#include <vector>

#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"

namespace testing_support {

// Shown entities of a logic class, in the order they were asked for.
template <typename T>
std::vector<T*> ShownLogics(fw::EntityManager& entities) {
  std::vector<T*> out;
  for (fw::Entity* e : entities.GetAllLoadedEntities()) {
    if (auto* logic = dynamic_cast<T*>(e->Logic())) out.push_back(logic);
  }
  return out;
}

}  // namespace testing_support
