/*
 * Static helpers over the settings store, the level table, the ads component and the built-in
 * view, with no state of their own. Each one checks its service first, so a missing service gives
 * a default answer or a log line instead of a null access.
 */
#include "game/procedures/level_flow.h"

#include "engine/core/log.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/ads/ad_component.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"

namespace game {

std::string LevelFlow::NewLevelKey(int gameLevel) { return "NEW_LV" + std::to_string(gameLevel); }

// Without a settings store each level reads as new, the same answer as for a flag that was never
// written.
bool LevelFlow::IsNewLevel(int gameLevel) { return !GF::Setting || GF::Setting->GetBool(NewLevelKey(gameLevel), true); }

void LevelFlow::SetNewLevel(int gameLevel, bool isNew) {
  if (!GF::Setting) {
    eng::Log::Error("The new-level flag of level {} can not be stored: there is no settings store.", gameLevel);
    return;
  }
  GF::Setting->SetBool(NewLevelKey(gameLevel), isNew);
}

int LevelFlow::LargestLevelId() {
  const auto* levels = GF::DataTable ? GF::DataTable->GetDataTable<LevelTable>() : nullptr;
  const LevelTable* last = levels ? levels->MaxIdDataRow() : nullptr;
  return last ? last->Id() : 0;
}

// With 30 as the largest id, level 31 is no first attempt although its absent flag reads as true,
// because 30 >= 31 fails. Without a level table the largest id is 0, so no positive level passes.
bool LevelFlow::IsFirstAttempt(int gameLevel) { return IsNewLevel(gameLevel) && LargestLevelId() >= gameLevel; }

void LevelFlow::SendLevelEvent(std::string_view eventName, int levelId) {
  if (!GF::AD) {
    eng::Log::Warning("Analytics event '{}' is not sent: there is no ads component.", eventName);
    return;
  }
  GF::AD->SendEvent(eventName, {{"levelID", std::to_string(levelId)}});
}

void LevelFlow::ShowProblem(const std::string& content, std::function<void()> onYes) {
  if (!GF::BuiltinView) {
    eng::Log::Error("There is no built-in view to tell the player: {}", content);
    return;
  }
  // The splash would cover the tips; a phase that can not go on has nothing more to wait for.
  GF::BuiltinView->HideSplash(0.2f);
  if (onYes) {
    GF::BuiltinView->ShowTips("Tips", content, "OK", "", std::move(onYes));
  } else {
    GF::BuiltinView->ShowTips("Tips", content, "OK", "");
  }
}

}  // namespace game
