// LevelEntity: the logic of a level's environment asset. Each show resets the play state, clears the
// ground height map, shows one vehicle per PlayerData spawn point found in the asset and reports when
// they have all loaded; it also shows a spin blade at each SpinBladePoint and attaches it to itself.
// During play it switches the vehicles' steering, counts destroyed vehicles and
// decides the end once: lost when the local player's vehicle goes, won when no rival is left.
//
// Show parameters: "LevelData" (const LevelTable*, needed) and the placement keys. A rival whose show
// fails (a missing template) is logged and dropped, so the level still becomes ready without it. A
// level whose local player's vehicle fails to show can not be played: it is over at once, lost, never
// becomes ready, and the tips view tells the player why.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "framework/event/event_subscription.h"
#include "game/entities/entity_base.h"

namespace eng {
class Collider;
}
namespace fw {
class ShowEntityFailureEventArgs;
class ShowEntitySuccessEventArgs;
}  // namespace fw

namespace game {

class LevelTable;
class PlayerData;
class PlayerEntity;
class SpinBladePoint;
class Vehicle;

class LevelEntity : public EntityBase {
 public:
  using GameOverCallbackType = std::function<void(bool isWin)>;

  // The level shown last; null before the first show and after that instance is gone.
  static LevelEntity* Instance() { return instance_; }

  const LevelTable* LevelData() const { return levelData_; }
  bool IsAllReady() const { return isAllReady_; }
  bool IsGameOver() const { return isGameOver_; }
  // The local player's vehicle, set when its show completes; kept until the next one has shown. The
  // level knows it as a Vehicle; a caller that includes the vehicle's header reads it as its
  // PlayerEntity, the one kind of vehicle there is.
  template <typename T = PlayerEntity>
  T* Player() const {
    return static_cast<T*>(player_.Get());
  }
  const GameOverCallbackType& GameOverCallback() const { return gameOverCallback_; }
  void SetGameOverCallback(GameOverCallbackType callback) { gameOverCallback_ = std::move(callback); }

  // Vehicles still in the game, the local player's included; vehicles whose show is still pending.
  const std::vector<int>& PlayersIdList() const { return playersIdList_; }
  const std::vector<int>& LoadTaskList() const { return loadTaskList_; }
  // Spin blades of this show whose show has not completed yet.
  const std::vector<int>& BladeLoadList() const { return bladeLoadList_; }

  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void OnHide(bool isShutdown, const std::any& userData) override;
  void OnDestroy() override;

  void LoadMap(const LevelTable* lvData);
  // Clears the height-map camera's picture to black once; from the next frame on it accumulates.
  eng::Routine ClearHeightMap();
  void SpawnMapObjects();
  int SpawnPlayers(PlayerData& playerDt);
  int SpawnSpinBlade(SpinBladePoint& point);
  void SetPlayersSteerable(bool steer);
  void StartGame() { SetPlayersSteerable(true); }
  void OnPlayerDestroyed(bool isLocalPlayer, int playerId);
  void OnGameOver(bool isWin);
  void OnShowEntitySuccess(fw::ShowEntitySuccessEventArgs& e);
  void OnShowEntityFailure(fw::ShowEntityFailureEventArgs& e);

  // The out-of-play zone: the root's trigger volume.
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  // Removes `id` from the pending shows and recomputes readiness; false when it was not pending.
  bool FinishLoadTask(int id);
  // Through the tips view of the start scene.
  void TellPlayer(const std::string& content);

  static LevelEntity* instance_;

  const LevelTable* levelData_ = nullptr;
  bool isAllReady_ = false;
  bool isGameOver_ = false;
  GameOverCallbackType gameOverCallback_;
  eng::Ref<Vehicle> player_;
  std::vector<int> playersIdList_;
  std::vector<int> loadTaskList_;
  std::vector<int> bladeLoadList_;
  int localPlayerId_ = 0;  // the entity id of this show's local player's vehicle
  fw::EventSubscription showSuccess_;
  fw::EventSubscription showFailure_;
};

}  // namespace game
