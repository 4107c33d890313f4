// The flying-coin reward: coins appear at a centre, scatter within 3 units around it, wait a moment and
// fly into a target (a money counter); a sound plays as they start to arrive. Coins are shown and hidden
// by a spawner, the game's entity manager unless one is given ("Effect/EffectDiamond" SampleEntity
// entities of group Effect), and the sound goes to an effect player, the game's sound manager unless
// one is given; so tests and tools can put their own in.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/math.h"

namespace eng {
class Node;
class World;
}  // namespace eng

namespace game {

struct RewardCoinSpawner {
  // Shows one coin at `position`; calls `onShown` with the coin's id and node once it is shown.
  std::function<void(const eng::Vec3& position, std::function<void(int coinId, eng::Node& coin)> onShown)> show;
  // Hides a coin; nothing for a coin that is already gone.
  std::function<void(int coinId)> hide;
};

class RewardCoinEffect {
 public:
  static constexpr float kSoundDelay = 0.5f;
  static constexpr float kScatterRadius = 3.0f;
  static constexpr float kSecondsPerUnit = 0.05f;
  static constexpr float kPause = 0.25f;
  static constexpr const char* kSound = "add_money.wav";
  static constexpr const char* kCoinAsset = "Effect/EffectDiamond";

  using EffectPlayer = std::function<void(std::string_view soundName)>;

  // Tweens run on `world`'s game time. An empty spawner or player stands for the game's own.
  explicit RewardCoinEffect(eng::World& world, RewardCoinSpawner spawner = {}, EffectPlayer playEffect = {});

  static RewardCoinSpawner EntitySpawner();

  void Play(const eng::Vec3& centerPos, const eng::Vec3& fly2Pos, std::function<void()> onAnimComplete, int num) const;

 private:
  eng::World& world_;
  RewardCoinSpawner spawner_;
  EffectPlayer playEffect_;
};

}  // namespace game
