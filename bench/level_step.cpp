// The game's cost on its largest level: the real launcher and host, headless, level 10 shown as
// --play-level shows it, eight vehicles (the level's six plus two more spawn points) driving their
// patrol loops through the stone fields, a given number of waiting fragments (argument 2) and 400
// fragments popped loose on the ground. The stone field holds the same 3,000 waiting fragments in every
// run (its stones broken, again and again where the level has too few, in one order); the rest lie in
// stone-sized piles beside the level where no drum passes, so the loose ore the drums make is the same
// and the curve shows what waiting ore itself costs. Each iteration is one frame of 0.02 s, so exactly one
// fixed step. Counters, per fixed step: step_us (the game's whole step: every FixedUpdate, the physics
// hook with Bullet, triggers and sensors), bullet_us (Bullet's own internal step within it),
// step_over_bullet, allocs_per_step (operator new calls inside the step); per frame: frame_us
// (everything: update, tweens, camera rig, render), allocs_per_frame (the whole frame, step included),
// draw_calls (every GL draw: world, shadows, UI canvases and world text) and ui_draw_calls (those the
// world renderer does not count); heap_per_frag_b and rss_per_frag_b (what showing the waiting fragments
// added, per fragment) and peak_rss_mb. The counts say what the figures were measured with; among them
// bodies_simulated and bodies_awake, Bullet's simulated bodies (loose ore) at the end and the awake ones.
//
// Argument 1 turns combat on: every rival chases the player's vehicle and stops 4 m short, so the
// cones keep finding targets and every vehicle fires at its rate; the player's stack is deep enough
// to last. projectiles (in flight, per frame) and shots_per_s say how much was fired.
//
// After the runs the program prints the curve over the waiting-fragment counts of the patrol runs.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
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
#include "game/data/stone_table.h"
#include "game/entities/bullet_entity.h"
#include "game/entities/entity_extension.h"
#include "game/entities/player_data.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "game/world/stone.h"
#include "game/world/stone_frag_entity.h"
#include "gl_draw_counter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr int kLevel = 10;
constexpr int kVehicles = 8;
constexpr int kLoose = 400;
// Waiting fragments in the stone field; the runs with more keep the rest beside the level.
constexpr int kFieldFragments = 3000;
// Piles beside the level: this far past its last stone or patrol point, this far apart.
constexpr float kAsideMargin = 40.0f;
constexpr float kPileSpacing = 3.0f;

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

double RssBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

bool IsWaiting(const game::StoneFragEntity& f) {
  return f.GetNode().ActiveInHierarchy() && !f.IsCollected() && !f.CheckCollectable() && f.activeTime <= 0.0f;
}

// Past the level's stones and every vehicle's patrol path on +x: the x where nothing drives, and the
// z range and height to spread the piles over.
struct FarEdge {
  float x, zMin, zMax, y;
};
FarEdge LevelFarEdge(const std::vector<game::Stone*>& stones, game::LevelEntity* level) {
  FarEdge edge{-1e9f, 1e9f, -1e9f, 0.0f};
  auto take = [&edge](const eng::Vec3& p) {
    edge.x = std::max(edge.x, p.x);
    edge.zMin = std::min(edge.zMin, p.z);
    edge.zMax = std::max(edge.zMax, p.z);
  };
  for (const game::Stone* s : stones) {
    take(s->GetNode().Position());
    edge.y = s->GetNode().Position().y;
  }
  for (const game::PlayerData* d : level->GetNode().GetComponentsInChildren<game::PlayerData>()) {
    take(d->GetNode().Position());
    for (const eng::Vec3& p : d->movePath) take(p);
  }
  edge.x += kAsideMargin;
  return edge;
}

// Shows `count` waiting fragments of `kind` in stone-sized piles on a grid past `edge`, as a broken
// stone lays them out; returns how many. Its own random source leaves the world's draws as they were.
int ShowAsidePiles(const game::StoneTable& kind, const FarEdge& edge, int count) {
  if (count <= 0) return 0;
  std::mt19937 random(22);
  const float a = kind.FragSize(), half = std::max(a, 1.0f);
  std::uniform_real_distribution<float> spread(-half, half), lift(a * 0.5f, a * 0.5f + half);
  const int perPile = std::max(1, kind.FragCount());
  const int rows = std::max(1, static_cast<int>((edge.zMax - edge.zMin) / kPileSpacing) + 1);
  for (int i = 0; i < count; ++i) {
    const int pile = i / perPile;
    const eng::Vec3 centre(edge.x + kPileSpacing * static_cast<float>(pile / rows), edge.y,
                           edge.zMin + kPileSpacing * static_cast<float>(pile % rows));
    game::EntityParmsPtr parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::position, centre + eng::Vec3(spread(random), lift(random), spread(random)));
    parms->Set(game::EntityParmKey::localScale, eng::Vec3(a));
    parms->Set(game::EntityParmKey::StoneData, &kind);
    game::EntityExtension::ShowEntity<game::StoneFragEntity>(*game::GF::Entity, kind.FragPfb(),
                                                             game::Const::EntityGroup::Item, std::move(parms));
  }
  return count;
}

// The patrol runs' figures by waiting-fragment count, one entry per run (repetitions add more).
struct CurvePoint {
  double stepUs, bulletUs, frameUs, drawCalls, heapPerFrag, rssPerFrag;
  int waiting;
};
std::map<int, std::vector<CurvePoint>> gCurve;

struct Session {
  eng::AppHost host{[] {
    eng::HostOptions o;
    o.headless = true;
    return o;
  }()};
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("orerush_bench_" + std::to_string(getpid()));
  std::unique_ptr<app::GameLauncher> launcher;
  double heapPerFrag = 0.0, rssPerFrag = 0.0;
  int fieldFragments = 0;
  bool ready = false;

  void Frames(int n) {
    host.RunFrames(n, kStep, [this] { launcher->BetweenFrames(); });
  }

  void SettleLoading(int maxFrames) {
    for (int i = 0; i < maxFrames && game::GF::Entity->LoadingEntityCount() > 0; ++i) Frames(1);
  }

  bool Start(benchmark::State& state, bool combat, int waitingWanted) {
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

    // Rivals only patrol (they never wake into a chase that would bunch them up), and more spawn
    // points, each beside a rival's, make eight vehicles.
    std::vector<game::PlayerData*> rivals;
    for (game::PlayerData* d : level->GetNode().GetComponentsInChildren<game::PlayerData>()) {
      if (!d->isLocalPlayer) rivals.push_back(d);
    }
    if (rivals.empty()) return Fail(state, "level 10 has no rivals");
    const int levelRivals = static_cast<int>(rivals.size());
    for (int i = 0; levelRivals + 1 + i < kVehicles; ++i) {
      const game::PlayerData& like = *rivals[static_cast<size_t>(i % levelRivals)];
      const eng::Vec3 offset(2.5f, 0.0f, -2.5f * static_cast<float>(1 + i / levelRivals));
      eng::Node* node = level->GetNode().CreateChild("BenchSpawn" + std::to_string(i));
      node->SetPosition(like.GetNode().Position() + offset);
      auto* data = node->AddComponent<game::PlayerData>();
      data->weaponLv = like.weaponLv;
      data->playerLv = like.playerLv;
      data->stoneRandomInfo = like.stoneRandomInfo;
      data->npcMoveSpeedScale = like.npcMoveSpeedScale;
      data->stopDistance = like.stopDistance;
      for (const eng::Vec3& p : like.movePath) data->movePath.push_back(p + offset);
      data->PrepareStoneRandomInfo();
      level->SpawnPlayers(*data);
      rivals.push_back(data);
    }
    for (game::PlayerData* d : rivals) {
      d->triggerDistance = 1e6f;
      d->attackRange = combat ? 1e6f : 0.0f;
      if (combat) d->stopDistance = 4.0f;
    }
    SettleLoading(300);
    if (combat) {
      if (game::PlayerEntity* player = level->Player()) player->InitFrags(400);
      SettleLoading(300);
    }
    level->StartGame();

    // The field: the same stones broken in the same order in every run, each again while the level has
    // too few, until the field's fragments (the 3,000 run's, and the ones to pop loose) wait there. So
    // the drums grind the same ore whatever the count. The rest wait in piles beside the level, where
    // no vehicle drives: what waiting ore costs, without more loose ore to simulate.
    std::vector<game::Stone*> stones = AllInWorld<game::Stone>(host.GetWorld());
    std::vector<game::Stone*> breakable;
    for (game::Stone* s : stones) {
      if (s->StoneData() && s->StoneData()->FragCount() > 0) breakable.push_back(s);
    }
    if (breakable.empty()) return Fail(state, "level 10 has no stones to break");
    malloc_trim(0);
    const double heapBefore = HeapBytes(), rssBefore = RssBytes();
    const int target = waitingWanted + kLoose;
    const int fieldTarget = std::min(target, kFieldFragments + kLoose);
    int shown = 0;
    for (size_t i = 0; shown < fieldTarget; ++i) {
      game::Stone* s = breakable[(i * 7919) % breakable.size()];
      s->SpawnFragments();
      shown += s->StoneData()->FragCount();
      // Let the entity manager keep up, so its queue does not hold every show at once.
      if (i % 64 == 63) Frames(1);
    }
    fieldFragments = shown;
    const FarEdge aside = LevelFarEdge(stones, level);
    shown += ShowAsidePiles(*breakable.front()->StoneData(), aside, target - shown);
    SettleLoading(20000);
    if (game::GF::Entity->LoadingEntityCount() > 0) return Fail(state, "the fragments did not finish loading");
    heapPerFrag = (HeapBytes() - heapBefore) / shown;
    rssPerFrag = (RssBytes() - rssBefore) / shown;
    int popped = 0;
    for (game::StoneFragEntity* f : AllInWorld<game::StoneFragEntity>(host.GetWorld())) {
      if (popped >= kLoose) break;
      // Only field ore pops: a fragment beside the level would fall where there is no ground.
      if (!IsWaiting(*f) || f->GetNode().Position().x >= aside.x) continue;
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
  const bool combat = state.range(0) != 0;
  const int waitingWanted = static_cast<int>(state.range(1));
  Session session;
  if (!session.Start(state, combat, waitingWanted)) return;
  eng::World& world = session.host.GetWorld();
  eng::RenderSystem& render = eng::RenderSystem::Of(world);

  double frameSeconds = 0.0;
  long drawCalls = 0, worldDrawCalls = 0, frameAllocs = 0;
  double triangles = 0.0, shadowTriangles = 0.0;
  long projectiles = 0;
  std::map<const game::PlayerEntity*, float> lastShots;
  long shots = 0;
  gStepSeconds = gBulletSeconds = 0.0;
  gStepAllocs = 0;
  for (auto _ : state) {
    const long draws0 = bench::GlDrawCount();
    const long allocs0 = bench::AllocationCount();
    const auto t0 = Clock::now();
    session.Frames(1);
    const double frame = std::chrono::duration<double>(Clock::now() - t0).count();
    frameAllocs += bench::AllocationCount() - allocs0;
    drawCalls += bench::GlDrawCount() - draws0;
    frameSeconds += frame;
    worldDrawCalls += render.Stats().drawCalls;
    triangles += static_cast<double>(render.Stats().triangles);
    shadowTriangles += static_cast<double>(render.Stats().shadowTriangles);
    state.SetIterationTime(frame);
    // Walking the whole tree is no part of the frame; with thousands of fragments it would double the
    // run, so only combat counts its shots.
    if (!combat) continue;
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
    } else if (IsWaiting(*f)) {
      ++waiting;
    } else {
      ++loose;
    }
  }
  // Bullet's simulated bodies at the end, and the awake ones among them: what its own step pays for.
  int simulated = 0, awake = 0;
  const auto& moving = eng::PhysicsWorld::Of(world).NativeWorld()->getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    if (moving[i]->isKinematicObject()) continue;
    ++simulated;
    if (moving[i]->isActive()) ++awake;
  }
  int vehicles = 0;
  for (game::PlayerEntity* p : AllInWorld<game::PlayerEntity>(world)) {
    if (p->GetNode().ActiveInHierarchy()) ++vehicles;
  }
  const double n = static_cast<double>(state.iterations());
  const double stepUs = gStepSeconds / n * 1e6, bulletUs = gBulletSeconds / n * 1e6;
  state.counters["step_us"] = stepUs;
  state.counters["bullet_us"] = bulletUs;
  state.counters["step_over_bullet"] = bulletUs > 0.0 ? stepUs / bulletUs : 0.0;
  state.counters["allocs_per_step"] = static_cast<double>(gStepAllocs) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(frameAllocs) / n;
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  state.counters["ui_draw_calls"] = static_cast<double>(drawCalls - worldDrawCalls) / n;
  state.counters["triangles"] = triangles / n;
  state.counters["shadow_triangles"] = shadowTriangles / n;
  state.counters["heap_per_frag_b"] = session.heapPerFrag;
  state.counters["rss_per_frag_b"] = session.rssPerFrag;
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["vehicles"] = vehicles;
  state.counters["frags_waiting"] = waiting;
  state.counters["frags_loose"] = loose;
  state.counters["frags_carried"] = carried;
  state.counters["frags_in_field"] = session.fieldFragments;
  state.counters["bodies_simulated"] = simulated;
  state.counters["bodies_awake"] = awake;
  state.counters["projectiles"] = static_cast<double>(projectiles) / n;
  state.counters["shots_per_s"] = static_cast<double>(shots) / (n * kStep);
  if (!combat) {
    gCurve[waitingWanted].push_back({stepUs, bulletUs, frameSeconds / n * 1e6, static_cast<double>(drawCalls) / n,
                                     session.heapPerFrag, session.rssPerFrag, waiting});
  }
}
BENCHMARK(BM_LevelStep)
    ->ArgNames({"combat", "waiting"})
    ->Args({0, 3000})
    ->Args({0, 10000})
    ->Args({0, 30000})
    ->Args({1, 3000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

template <typename F>
double MedianOf(const std::vector<CurvePoint>& points, F field) {
  std::vector<double> v;
  for (const CurvePoint& p : points) v.push_back(field(p));
  return Median(v);
}

void PrintCurve() {
  if (gCurve.empty()) return;
  std::printf("\nWaiting-fragment curve (patrol, medians of %zu run(s) each)\n", gCurve.begin()->second.size());
  std::printf("%10s %10s %10s %10s %10s %10s %12s %12s\n", "wanted", "waiting", "step_us", "bullet_us", "frame_us",
              "draws", "heap_b/frag", "rss_b/frag");
  for (const auto& [wanted, points] : gCurve) {
    std::printf("%10d %10.0f %10.0f %10.0f %10.0f %10.1f %12.0f %12.0f\n", wanted,
                MedianOf(points, [](const CurvePoint& p) { return static_cast<double>(p.waiting); }),
                MedianOf(points, [](const CurvePoint& p) { return p.stepUs; }),
                MedianOf(points, [](const CurvePoint& p) { return p.bulletUs; }),
                MedianOf(points, [](const CurvePoint& p) { return p.frameUs; }),
                MedianOf(points, [](const CurvePoint& p) { return p.drawCalls; }),
                MedianOf(points, [](const CurvePoint& p) { return p.heapPerFrag; }),
                MedianOf(points, [](const CurvePoint& p) { return p.rssPerFrag; }));
  }
  const auto first = gCurve.begin(), last = std::prev(gCurve.end());
  if (first != last) {
    const double a = MedianOf(first->second, [](const CurvePoint& p) { return p.stepUs; });
    const double b = MedianOf(last->second, [](const CurvePoint& p) { return p.stepUs; });
    std::printf("step at %d / step at %d: %.2f\n", last->first, first->first, a > 0.0 ? b / a : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintCurve();
  return 0;
}
