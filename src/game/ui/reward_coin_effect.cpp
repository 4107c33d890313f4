/*
 * Plays the reward as one delayed sound and one timeline for each coin. A coin's timeline is built
 * in the spawner's onShown callback, so it starts when that coin is shown, not when Play is
 * called. The callbacks hold copies of the sound player, the hide function and the shared counter,
 * not the effect itself, so the effect may be destroyed while coins fly; the world is held by
 * reference and must outlive them.
 */
#include "game/ui/reward_coin_effect.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/tween/tween_manager.h"
#include "framework/entity/entity.h"
#include "game/core/gf.h"
#include "game/entities/entity_extension.h"
#include "game/entities/sample_entity.h"
#include "game/ui/ui_extension.h"

namespace game {

namespace {

// Leaves out z, so a difference in depth does not lengthen a flight.
float PlanarDistance(const eng::Vec3& a, const eng::Vec3& b) { return glm::length(eng::Vec2(a.x - b.x, a.y - b.y)); }

}  // namespace

// A spawner without a show function is replaced as a whole, including a hide function it may have.
RewardCoinEffect::RewardCoinEffect(eng::World& world, RewardCoinSpawner spawner, EffectPlayer playEffect)
    : world_(world), spawner_(spawner.show ? std::move(spawner) : EntitySpawner()), playEffect_(std::move(playEffect)) {
  if (!playEffect_) playEffect_ = [](std::string_view name) { UIExtension::PlayEffect(name); };
}

RewardCoinSpawner RewardCoinEffect::EntitySpawner() {
  RewardCoinSpawner spawner;
  spawner.show = [](const eng::Vec3& position, std::function<void(int, eng::Node&)> onShown) {
    if (!GF::Entity) {
      eng::Log::Error("No entity manager to show the reward coins.");
      return;
    }
    auto parms = NewEntityParms();
    parms->Set(EntityParmKey::position, position);
    parms->Set(EntityParmKey::rotation, eng::Vec3(0.0f));
    parms->Set(EntityParmKey::localScale, eng::Vec3(1.0f));
    // The entity's id is passed on with its node because hiding later goes by id.
    parms->Set(EntityParmKey::OnShowEntity,
               [onShown = std::move(onShown)](fw::Entity& e) { onShown(e.Id(), e.GetNode()); });
    EntityExtension::ShowEntity<SampleEntity>(*GF::Entity, kCoinAsset, Const::EntityGroup::Effect, parms);
  };
  spawner.hide = [](int coinId) {
    if (GF::Entity) EntityExtension::HideEntitySafe(*GF::Entity, coinId);
  };
  return spawner;
}

void RewardCoinEffect::Play(const eng::Vec3& centerPos, const eng::Vec3& fly2Pos, std::function<void()> onAnimComplete,
                            int num) const {
  eng::TweenManager& tweens = eng::TweenManager::Of(world_);
  tweens.CreateSequence().AppendInterval(kSoundDelay).AppendCallback([play = playEffect_] { play(kSound); });

  // Shared by the callbacks of this reward's coins, so that the last arrival can be told. A
  // spawner has to call onShown once for each coin, or the count does not reach zero.
  auto remaining = std::make_shared<int>(num);
  auto done = std::make_shared<std::function<void()>>(std::move(onAnimComplete));
  for (int i = 0; i < num; ++i) {
    spawner_.show(centerPos, [&world = world_, centerPos, fly2Pos, remaining, done, hide = spawner_.hide](
                                 int coinId, eng::Node& coin) {
      const eng::Vec2 offset = world.GetRandom().InsideUnitCircle() * kScatterRadius;
      const eng::Vec3 scatter(centerPos.x + offset.x, centerPos.y + offset.y, centerPos.z);
      eng::TweenManager& tw = eng::TweenManager::Of(world);
      // A pooled coin hidden early may still fly an earlier reward's timeline; it must neither move
      // this coin nor count towards that reward's end.
      tw.Kill(&coin);
      // A coin 2 units from its scatter point takes 2 * 0.05 = 0.1 s, waits 0.25 s and needs 0.5 s
      // for 10 units to the target, 0.85 s together. SetTarget ties the sequence to the coin,
      // which lets the Kill above find it.
      tw.CreateSequence()
          .Append(tw.Move(&coin, scatter, PlanarDistance(coin.Position(), scatter) * kSecondsPerUnit))
          .AppendInterval(kPause)
          .Append(
              tw.Move(&coin, fly2Pos, PlanarDistance(scatter, fly2Pos) * kSecondsPerUnit).SetEase(eng::Ease::Linear))
          .SetTarget(&coin)
          .OnComplete([coinId, remaining, done, hide] {
            // The coin is hidden before the completion runs, so the last one is already gone by
            // then.
            if (hide) hide(coinId);
            if (--*remaining <= 0 && *done) (*done)();
          });
    });
  }
}

}  // namespace game
