// Starting over on the game's own packs: the way on when a form will not open even on a retry. A
// downloaded update pack or a dev assets folder may be what is damaged, so the restart reads neither.
#pragma once

namespace fw {
struct FrameworkContext;
}

namespace game {

struct PackagedRestart {
  // `context` switched to package mode over its packaged root, without the dev fallback folders;
  // false (unchanged) when it names no packaged root.
  static bool UsePackagedData(fw::FrameworkContext& context);
  // The framework's context switched as above, then a framework restart requested; a context
  // without a packaged root restarts on the data it has.
  static void Restart();
};

}  // namespace game
