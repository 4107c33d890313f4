// A self-hiding particle effect: plays the particle systems of its subtree on the "TransparentFX" layer
// and hides itself (through the safe hide) once its lifetime has run out in game time, so it waits
// while the game is paused. "LifeTime" replaces the 2-second default, 0 or less keeps it shown until
// something hides it; "SortLayer" sets the particles' sorting order; an "OnShow" logic callback runs
// with this logic.
#pragma once

#include "game/entities/entity_base.h"

namespace game {

class ParticleEntity : public EntityBase {
 public:
  static constexpr float kDefaultLifeTime = 2.0f;

  bool AutoHide() const { return autoHide_; }
  void SetAutoHide(bool autoHide) { autoHide_ = autoHide; }
  // Seconds left while AutoHide.
  float LifeTime() const { return lifeTime_; }
  void SetLifeTime(float seconds) { lifeTime_ = seconds; }

  // The sorting order of every particle system below the entity, inactive ones included.
  void SetParticlesSortLayer(int layer);

  void OnShow(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  bool autoHide_ = true;
  float lifeTime_ = kDefaultLifeTime;
};

}  // namespace game
