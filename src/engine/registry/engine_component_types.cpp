#include "engine/registry/engine_component_types.h"

namespace eng {

bool RegisterEngineComponents(ComponentRegistry& registry, const EngineComponentAssets& assets) {
  // Every module registers even when an earlier one found a name taken, so one clash loses one type.
  bool ok = RegisterRenderComponents(registry, assets);
  ok &= RegisterPhysicsComponents(registry);
  ok &= RegisterUiComponents(registry, assets);
  ok &= RegisterRigComponents(registry);
  return ok;
}

}  // namespace eng
