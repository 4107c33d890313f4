// ProjectSettings.json: layer names, tags and the collision matrix, applied to a physics world.
#include <string>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/registry/project_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  std::optional<eng::ProjectSettings> settings = eng::ProjectSettings::Load(fuzz::AsText(data, size));
  if (!settings) return 0;
  for (const std::string& tag : settings->Tags()) (void)settings->HasTag(tag);
  eng::World world;
  settings->ApplyCollisionMatrix(eng::PhysicsWorld::Of(world));
  return 0;
}
