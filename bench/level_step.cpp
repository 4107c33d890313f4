// The game's cost on its largest level: the real launcher and host, headless, level 10 shown as
// --play-level shows it, eight vehicles (the level's six plus two more spawn points) driving their
// patrol loops through the stone fields, about a third of the stones broken into waiting fragments
// and hundreds of fragments loose on the ground. Each iteration is one frame of 0.02 s, so exactly
// one fixed step. Counters, per fixed step: step_us (the game's whole step: every FixedUpdate, the
// physics hook with Bullet, triggers and sensors), bullet_us (Bullet's own internal step within it),
// allocs_per_step (operator new calls inside the step); per frame: frame_us (everything: update,
// tweens, camera rig, render) and draw_calls; and peak_rss_mb, the process's peak resident memory.
// The fragment and vehicle counts say what the figures were measured with.
//
// Argument 1 turns combat on: every rival chases the player's vehicle and stops 4 m short, so the
// cones keep finding targets and every vehicle fires at its rate; the player's stack is deep enough
// to last. projectiles (in flight, per frame) and shots_per_s say how much was fired.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "app/game_launcher.h"
#include "app/play_level.h"
#include "build_settings.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app_host.h"
#include "engine/render/render_system.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/entities/bullet_entity.h"
#include "game/entities/player_data.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "game/world/stone.h"
#include "game/world/stone_frag_entity.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr int kLevel = 10;
constexpr int kVehicles = 8;
constexpr float kBrokenShare = 0.35f;
constexpr int kLoose = 400;

Clock::time_point gStepStart, gBulletStart;
double gStepSeconds = 0.0, gBulletSeconds = 0.0;
long gStepAllocsStart = 0, gStepAllocs = 0;

void BulletPreTick(btDynamicsWorld*, btScalar) { gBulletStart = Clock::now(); }
void BulletPostTick(btDynamicsWorld*, btScalar) {
  gBulletSeconds += std::chrono::duration<double>(Clock::now() - gBulletStart).count();
}

template <typename T>
std::vector<T*> AllInWorld(eng::World& world) {
  std::vector<T*> out;
  for (size_t i = 0; i < world.RootCount(); ++i) {
    for (T* c : world.Root(i)->GetComponentsInChildren<T>()) out.push_back(c);
  }
  return out;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Session {
  eng::AppHost host{[] {
    eng::HostOptions o;
    o.headless = true;
    return o;
  }()};
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("orerush_bench_" + std::to_string(getpid()));
  std::unique_ptr<app::GameLauncher> launcher;
  std::vector<eng::Node*> extraSpawns;
  bool ready = false;

  void Frames(int n) {
    host.RunFrames(n, kStep, [this] { launcher->BetweenFrames(); });
  }

  bool Start(benchmark::State& state, bool combat) {
    std::filesystem::create_directories(dataDir);
    if (!host.Start()) return Fail(state, "no GL context");
    app::GameLaunch launch{dataDir.string(), fw::ResourceMode::DevResources,
                           std::string(build_settings::kSourceDir) + "/assets", 0, ""};
    launch.playLevel = {kLevel, eng::Vec2(0.6f, 0.8f)};
    launcher = std::make_unique<app::GameLauncher>(host, launch);
    if (!launcher->Start()) return Fail(state, "the game did not start");
    game::LevelEntity* level = nullptr;
    for (int i = 0;
         i < 900 && !(level && level->IsAllReady() && !game::LevelEntity::Instance()->PlayersIdList().empty()); ++i) {
      Frames(1);
      level = game::LevelEntity::Instance();
    }
    if (!level || !level->IsAllReady()) return Fail(state, "level 10 did not become ready");

    // Rivals only patrol (they never wake into a chase that would bunch them up), and two more
    // spawn points make eight vehicles.
    std::vector<game::PlayerData*> rivals;
    for (game::PlayerData* d : level->GetNode().GetComponentsInChildren<game::PlayerData>()) {
      if (!d->isLocalPlayer) rivals.push_back(d);
    }
    if (rivals.empty()) return Fail(state, "level 10 has no rivals");
    for (int i = 0; static_cast<int>(rivals.size()) + 1 + i < kVehicles; ++i) {
      const game::PlayerData& like = *rivals[i % rivals.size()];
      eng::Node* node = level->GetNode().CreateChild("BenchSpawn" + std::to_string(i));
      extraSpawns.push_back(node);
      node->SetPosition(like.GetNode().Position() + eng::Vec3(2.5f, 0.0f, -2.5f));
      auto* data = node->AddComponent<game::PlayerData>();
      data->weaponLv = like.weaponLv;
      data->playerLv = like.playerLv;
      data->stoneRandomInfo = like.stoneRandomInfo;
      data->npcMoveSpeedScale = like.npcMoveSpeedScale;
      data->stopDistance = like.stopDistance;
      for (const eng::Vec3& p : like.movePath) data->movePath.push_back(p + eng::Vec3(2.5f, 0.0f, -2.5f));
      data->PrepareStoneRandomInfo();
      level->SpawnPlayers(*data);
      rivals.push_back(data);
    }
    for (game::PlayerData* d : rivals) {
      d->triggerDistance = 1e6f;
      d->attackRange = combat ? 1e6f : 0.0f;
      if (combat) d->stopDistance = 4.0f;
    }
    for (int i = 0; i < 300 && game::GF::Entity->LoadingEntityCount() > 0; ++i) Frames(1);
    if (combat) {
      if (game::PlayerEntity* player = level->Player()) player->InitFrags(400);
      for (int i = 0; i < 300 && game::GF::Entity->LoadingEntityCount() > 0; ++i) Frames(1);
    }
    level->StartGame();

    // Break a share of the stones into waiting fragments, and pop some of them loose.
    std::vector<game::Stone*> stones = AllInWorld<game::Stone>(host.GetWorld());
    const size_t broken = static_cast<size_t>(static_cast<float>(stones.size()) * kBrokenShare);
    for (size_t i = 0; i < broken; ++i) {
      game::Stone* s = stones[(i * 7919) % stones.size()];
      if (!s->Spawned()) s->SpawnFragments();
    }
    for (int i = 0; i < 600 && game::GF::Entity->LoadingEntityCount() > 0; ++i) Frames(1);
    int popped = 0;
    for (game::StoneFragEntity* f : AllInWorld<game::StoneFragEntity>(host.GetWorld())) {
      if (popped >= kLoose) break;
      if (f->IsCollected() || !f->GetNode().ActiveInHierarchy()) continue;
      f->ActiveFrag(eng::Vec3(0.0f, 4.0f, 0.0f));
      ++popped;
    }
    // Let the popped ore land and the first collections and tweens settle.
    Frames(150);

    eng::World& world = host.GetWorld();
    world.AddHook(eng::Phase::Input, [] {
      gStepStart = Clock::now();
      gStepAllocsStart = bench::AllocationCount();
    });
    world.AddHook(eng::Phase::FixedStep, [] {
      gStepSeconds += std::chrono::duration<double>(Clock::now() - gStepStart).count();
      gStepAllocs += bench::AllocationCount() - gStepAllocsStart;
    });
    btDiscreteDynamicsWorld* bullet = eng::PhysicsWorld::Of(world).NativeWorld();
    bullet->setInternalTickCallback(BulletPreTick, nullptr, true);
    bullet->setInternalTickCallback(BulletPostTick, nullptr, false);
    ready = true;
    return true;
  }

  bool Fail(benchmark::State& state, const char* why) {
    state.SkipWithError(why);
    return false;
  }

  ~Session() {
    launcher.reset();
    host.Shutdown();
    std::filesystem::remove_all(dataDir);
  }
};

void BM_LevelStep(benchmark::State& state) {
  eng::Log::SetMinLevel(eng::LogLevel::Warning);
  Session session;
  if (!session.Start(state, state.range(0) != 0)) return;
  eng::World& world = session.host.GetWorld();
  eng::RenderSystem& render = eng::RenderSystem::Of(world);

  double frameSeconds = 0.0;
  long drawCalls = 0;
  double triangles = 0.0, shadowTriangles = 0.0;
  long projectiles = 0;
  std::map<const game::PlayerEntity*, float> lastShots;
  long shots = 0;
  gStepSeconds = gBulletSeconds = 0.0;
  gStepAllocs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    session.Frames(1);
    const double frame = std::chrono::duration<double>(Clock::now() - t0).count();
    frameSeconds += frame;
    drawCalls += render.Stats().drawCalls;
    triangles += static_cast<double>(render.Stats().triangles);
    shadowTriangles += static_cast<double>(render.Stats().shadowTriangles);
    state.SetIterationTime(frame);
    projectiles += static_cast<long>(AllInWorld<game::BulletEntity>(world).size());
    for (const game::PlayerEntity* p : AllInWorld<game::PlayerEntity>(world)) {
      auto [it, first] = lastShots.try_emplace(p, p->LastFireTime());
      if (!first && it->second != p->LastFireTime()) ++shots;
      it->second = p->LastFireTime();
    }
  }

  int waiting = 0, loose = 0, carried = 0;
  for (game::StoneFragEntity* f : AllInWorld<game::StoneFragEntity>(world)) {
    if (!f->GetNode().ActiveInHierarchy()) continue;
    if (f->IsCollected()) {
      ++carried;
    } else if (f->CheckCollectable() || f->activeTime > 0.0f) {
      ++loose;
    } else {
      ++waiting;
    }
  }
  int vehicles = 0;
  for (game::PlayerEntity* p : AllInWorld<game::PlayerEntity>(world)) {
    if (p->GetNode().ActiveInHierarchy()) ++vehicles;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["step_us"] = gStepSeconds / n * 1e6;
  state.counters["bullet_us"] = gBulletSeconds / n * 1e6;
  state.counters["allocs_per_step"] = static_cast<double>(gStepAllocs) / n;
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  state.counters["triangles"] = triangles / n;
  state.counters["shadow_triangles"] = shadowTriangles / n;
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["vehicles"] = vehicles;
  state.counters["frags_waiting"] = waiting;
  state.counters["frags_loose"] = loose;
  state.counters["frags_carried"] = carried;
  state.counters["projectiles"] = static_cast<double>(projectiles) / n;
  state.counters["shots_per_s"] = static_cast<double>(shots) / (n * kStep);
}
BENCHMARK(BM_LevelStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
