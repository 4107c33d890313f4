#include "app/bots/play_record.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "app/player_io.h"
#include "engine/core/node.h"
#include "engine/physics/rigid_body.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/entities/entity_extension.h"
#include "game/vehicles/player_entity.h"
#include "game/vehicles/sell_point.h"
#include "game/world/level_entity.h"
#include "game/world/stone_frag_entity.h"

namespace app {
namespace {

// A vehicle that moves less than this in a frame stands still.
constexpr float kStill = 0.01f;

}  // namespace

const char* PlayRecord::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won:
      return "won";
    case Outcome::Lost:
      return "lost";
    case Outcome::TimeOut:
      return "time out";
    case Outcome::NotStarted:
      break;
  }
  return "not started";
}

std::string PlayRecord::Describe() const {
  return fmt::format(
      "{} ({}) after {:.1f} s; shots {}/{} landed, hits taken {}, ore ground {} picked up {} sold {} lost {} spent {}, "
      "upgrades {}, money +{} spent {}, idle {:.1f} s (wall clock: {:.1f} s loading, {:.1f} s playing)",
      OutcomeName(outcome), reason, gameSeconds, shotsLanded, shotsFired, hitsTaken, oreGround, orePickedUp, oreSold,
      oreLostToHits, oreSpent, upgrades, moneyEarned, moneySpent, idleSeconds, loadWallSeconds, wallSeconds);
}

void PlayWatcher::Observe(game::LevelEntity& level, float dt) {
  game::PlayerEntity* me = level.Player();
  if (!me || me->Destroyed()) {
    if (started_) PlayerDestroyed();
    return;
  }
  // Play begins when the vehicles take the stick (the head start is on the vehicle by then).
  if (!started_ && !me->Steerable()) return;
  const eng::Vec3 here = Flat(me->GetNode().Position());
  const std::vector<game::SellPoint*> pads = level.GetNode().GetComponentsInChildren<game::SellPoint>();
  std::vector<float> sellTimes;
  for (const game::SellPoint* pad : pads) sellTimes.push_back(pad->lastSellTime);
  const std::vector<int>& stack = me->StoneFragList();
  if (!started_) {
    started_ = true;
    record_.startCargo = me->Hp();
    record_.startUpgradeLevel = me->PlayerLV();
    upgradeLevel_ = me->PlayerLV();
    lastFire_ = me->LastFireTime();
  } else {
    record_.gameSeconds += dt;
    if (glm::distance(here, position_) < kStill) record_.idleSeconds += dt;
    int added = 0;
    for (int id : stack) added += std::find(stack_.begin(), stack_.end(), id) == stack_.end() ? 1 : 0;
    const int removed = static_cast<int>(stack_.size()) + added - static_cast<int>(stack.size());
    record_.orePickedUp += added;
    // Ore leaves the stack three ways: paid for an upgrade (the level rises in that frame), sold
    // (a pad sold in that frame; only the player's vehicle sells) or knocked off by a hit.
    if (me->PlayerLV() > upgradeLevel_) {
      record_.upgrades += me->PlayerLV() - upgradeLevel_;
      record_.oreSpent += removed;
    } else if (removed > 0 && sellTimes != sellTimes_) {
      record_.oreSold += removed;
    } else if (removed > 0) {
      record_.oreLostToHits += removed;
      ++record_.hitsTaken;
    }
    if (me->LastFireTime() != lastFire_) ++record_.shotsFired;
  }
  upgradeLevel_ = me->PlayerLV();
  lastFire_ = me->LastFireTime();
  sellTimes_ = std::move(sellTimes);
  stack_ = stack;
  position_ = here;
  WatchRivals(level, me->Id());
  WatchFragments(level, here, me->Id());
}

void PlayWatcher::PlayerDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  // The last hit took what was left.
  if (!stack_.empty()) {
    record_.oreLostToHits += static_cast<int>(stack_.size());
    ++record_.hitsTaken;
    stack_.clear();
  }
  record_.killerLevel = shooterLevel_;
  record_.killerCargo = shooterCargo_;
}

void PlayWatcher::Landed() {
  // A volley's projectiles may land in different frames: each volley lands once.
  if (record_.shotsLanded < record_.shotsFired) ++record_.shotsLanded;
}

void PlayWatcher::WatchRivals(game::LevelEntity& level, int meId) {
  for (auto& [id, rival] : rivals_) {
    if (!rival.alive) continue;
    const game::PlayerEntity* v = VehicleOf(id);
    const bool listed =
        std::find(level.PlayersIdList().begin(), level.PlayersIdList().end(), id) != level.PlayersIdList().end();
    if (!v || v->Destroyed() || !listed) {
      // The volley that finished it left no cargo to see drop.
      rival.alive = false;
      if (rival.hp > 0) Landed();
    }
  }
  for (int id : level.PlayersIdList()) {
    if (id == meId) continue;
    const game::PlayerEntity* v = VehicleOf(id);
    if (!v || v->Destroyed()) continue;
    auto [it, fresh] = rivals_.try_emplace(id);
    Rival& rival = it->second;
    if (!fresh && v->Hp() < rival.hp) Landed();
    if (!fresh && v->LastFireTime() != rival.lastFire) {
      shooterLevel_ = v->PlayerLV();
      shooterCargo_ = v->Hp();
    }
    rival = {v->Hp(), v->PlayerLV(), v->LastFireTime(), true};
  }
}

void PlayWatcher::WatchFragments(game::LevelEntity& level, const eng::Vec3& here, int meId) {
  if (!game::GF::Entity) return;
  // A fragment freed from its stone was freed by a drum: the nearest vehicle's.
  std::vector<eng::Vec3> others;
  for (int id : level.PlayersIdList()) {
    const game::PlayerEntity* v = id == meId ? nullptr : VehicleOf(id);
    if (v && !v->Destroyed()) others.push_back(Flat(v->GetNode().Position()));
  }
  std::set<int> waiting;
  for (fw::Entity* entity : game::GF::Entity->GetAllLoadedEntities()) {
    auto* frag = game::EntityExtension::LogicAs<game::StoneFragEntity>(entity);
    if (!frag || frag->IsCollected() || !frag->rbody) continue;
    if (frag->rbody->IsKinematic()) {
      waiting.insert(entity->Id());
      continue;
    }
    if (!waiting_.contains(entity->Id())) continue;
    const eng::Vec3 at = Flat(frag->GetNode().Position());
    const float mine = glm::distance(at, here);
    const bool nearer =
        std::all_of(others.begin(), others.end(), [&](const eng::Vec3& o) { return glm::distance(at, o) >= mine; });
    if (nearer) ++record_.oreGround;
  }
  waiting_ = std::move(waiting);
}

}  // namespace app
