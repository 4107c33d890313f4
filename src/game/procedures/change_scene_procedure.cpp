/*
 * Entering the phase subscribes to the scene events, clears sounds, entities and loaded scenes,
 * and then requests the next scene. The load reports back through events that carry this procedure
 * as user data. A success only sets a flag, which the update polls, so the change to the menu
 * happens in the procedure's own update and not inside an event handler. Leaving drops the
 * subscriptions, because their handlers capture this.
 */
#include "game/procedures/change_scene_procedure.h"

#include "engine/core/log.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/entity/entity_manager.h"
#include "framework/event/event_manager.h"
#include "framework/scene/scene_events.h"
#include "framework/scene/scene_manager.h"
#include "framework/sound/sound_manager.h"
#include "game/core/gf.h"
#include "game/data/utility_ext_path.h"
#include "game/procedures/menu_procedure.h"
#include "game/procedures/procedure_data.h"
#include "game/progress/sound_extension.h"

namespace game {
namespace {

constexpr const char* kGameScene = "Game";
constexpr const char* kMenuMusic = "MarovinthaleMusic.wav";

}  // namespace

void ChangeSceneProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  // A flag left set by an earlier entry would let the first update move on before the new scene is
  // loaded.
  loadSceneOver = false;
  nextScene.clear();
  if (!GF::Event || !GF::Scene) {
    eng::Log::Error("ChangeScene: the event and scene components are both needed.");
    return;
  }
  fw::EventManager& events = *GF::Event;
  loadSuccess_ = events.Subscribe<fw::LoadSceneSuccessEventArgs>([this](fw::LoadSceneSuccessEventArgs& e) {
    if (e.UserData() == this) loadSceneOver = true;
  });
  loadFailure_ = events.Subscribe<fw::LoadSceneFailureEventArgs>([this](fw::LoadSceneFailureEventArgs& e) {
    if (e.UserData() != this) return;
    eng::Log::Error("ChangeScene: can not load '{}': {}", e.SceneAssetName(), e.ErrorMessage());
    eng::Log::Error("加载场景失败,自动重启框架！");
    fw::GameEntry::Shutdown(fw::ShutdownType::Restart);
  });
  // Nothing shows the progress of a scene load.
  loadUpdate_ = events.Subscribe<fw::LoadSceneUpdateEventArgs>([](fw::LoadSceneUpdateEventArgs&) {});

  // Loading sounds and entities are dropped along with the loaded ones; otherwise one could finish
  // later and turn up in the new scene.
  if (GF::Sound) {
    GF::Sound->StopAllLoadingSounds();
    GF::Sound->StopAllLoadedSounds();
  }
  if (GF::Entity) {
    GF::Entity->HideAllLoadingEntities();
    GF::Entity->HideAllLoadedEntities();
  }
  for (const std::string& scene : GF::Scene->GetLoadedSceneAssetNames()) GF::Scene->UnloadScene(scene, this);
  if (GF::Base && !GF::Base->IsNormalGameSpeed()) GF::Base->ResetNormalGameSpeed();

  // The bare name is kept for the comparison in OnUpdate; only the load call gets the path built
  // from it.
  nextScene = procedureOwner.GetData(ProcedureData::NextScene);
  GF::Scene->LoadScene(UtilityExt::Path::GetScenePath(nextScene), 0, this);
}

void ChangeSceneProcedure::OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  if (!loadSceneOver || nextScene != kGameScene) return;
  ChangeState<MenuProcedure>(procedureOwner);
  if (GF::Sound) SoundExtension::PlayBGM(*GF::Sound, kMenuMusic);
}

void ChangeSceneProcedure::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  loadSuccess_.Reset();
  loadFailure_.Reset();
  loadUpdate_.Reset();
  ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

}  // namespace game
