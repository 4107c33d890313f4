/*
 * Rewrites the framework's context so that the next start reads only the packaged root, then
 * requests the restart. UsePackagedData does the switch on the context it is given, and Restart
 * runs it on a copy and stores the result.
 */
#include "game/procedures/packaged_restart.h"

#include "engine/core/log.h"
#include "framework/base/framework_context.h"
#include "framework/base/game_entry.h"

namespace game {

bool PackagedRestart::UsePackagedData(fw::FrameworkContext& context) {
  if (context.packagedAssetsRoot.empty()) return false;
  // Package mode reads the packs alone: the update folder is only read in updatable mode.
  context.resourceMode = fw::ResourceMode::Package;
  context.assetsRoot = context.packagedAssetsRoot;
  context.fallbackAssetRoots.clear();
  return true;
}

void PackagedRestart::Restart() {
  fw::FrameworkContext context = fw::GameEntry::Context();
  if (UsePackagedData(context)) {
    eng::Log::Warning("Starting over on the packaged data in '{}'.", context.assetsRoot);
    // The copy takes effect only here, and this has to come before the restart is requested.
    fw::GameEntry::SetContext(context);
  } else {
    eng::Log::Warning("No packaged data is known; starting over on the data in '{}'.", context.assetsRoot);
  }
  fw::GameEntry::Shutdown(fw::ShutdownType::Restart);
}

}  // namespace game
