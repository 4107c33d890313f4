#include "game/procedures/form_recovery.h"

#include <string_view>

#include "engine/core/log.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/data/localization_extension.h"
#include "game/procedures/packaged_restart.h"

namespace game {
namespace {

// Dictionary keys; a dictionary without them (or none at all) shows the key, the English text.
constexpr std::string_view kTitleKey = "Tips";
constexpr std::string_view kRetryKey = "Retry";
constexpr std::string_view kRestartKey = "Restart";
constexpr std::string_view kStartOverKey = "The game starts again with the data it was installed with.";

std::string LocalText(std::string_view key) {
  return GF::Localization ? LocalizationExtension::GetLocalString(*GF::Localization, key) : std::string(key);
}

}  // namespace

void FormRecovery::Failed(std::function<void()> retry) {
  ++failures_;
  const bool offerRetry = retry && failures_ == 1;
  eng::Log::Warning("{} ({}. failure; {})", problemKey_, failures_,
                    offerRetry ? "Retry offered" : "starting over on the packaged data offered");
  if (!GF::BuiltinView) {
    // Nobody can be asked: the start over is the one way on.
    eng::Log::Error("There is no tips view to ask the player; starting over.");
    PackagedRestart::Restart();
    return;
  }
  // The splash would cover the tips, and the phase has nothing more to wait for.
  GF::BuiltinView->HideSplash(0.2f);
  if (offerRetry) {
    GF::BuiltinView->ShowTips(LocalText(kTitleKey), LocalText(problemKey_), LocalText(kRetryKey), "", std::move(retry));
    return;
  }
  GF::BuiltinView->ShowTips(LocalText(kTitleKey), LocalText(problemKey_) + "\n" + LocalText(kStartOverKey),
                            LocalText(kRestartKey), "", [] { PackagedRestart::Restart(); });
}

}  // namespace game
