#include "app/game_launcher.h"
#include "app/input_tape.h"
#include "app/play_end.h"
#include "app/run_frames.h"
#include "app/startup_steps.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include <SDL.h>
#include "build_settings.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app_host.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/project_settings.h"
#include "engine/render/render_system.h"
#include "framework/base/game_entry.h"
#include "framework/components/scene_component.h"
#include "framework/entity/entity_component.h"
#include "framework/event/reference_pool.h"
#include "framework/resource/pack_reader.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_component.h"
#include "game/core/builtin_view_component.h"
#include "game/core/encrypt_load_resource_agent_helper.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/data/localization_extension.h"
#include "game/procedures/game_registration.h"
#include "game/procedures/menu_procedure.h"

namespace app {

namespace {

// Dictionary keys of the data folder tips; a dictionary without them shows the key, the English text.
constexpr std::string_view kDataFolderTitleKey = "Tips";
constexpr std::string_view kDataFolderContentKey =
    "Your progress can not be saved on this device: the game's data folder can not be written.";
constexpr std::string_view kOkKey = "OK";

// Falls back to the key itself while the localization component is absent, so there is always
// something to show.
std::string LocalText(std::string_view key) {
  return game::GF::Localization ? game::LocalizationExtension::GetLocalString(*game::GF::Localization, key)
                                : std::string(key);
}

// Texture readers of one assets folder for the whole process: the entity and form registries that hold
// them live as long as the process does.
eng::EngineAssetFolder& AssetFolder(const std::string& root) {
  // Keyed by root, so a second launcher on the same folder gets the same object back. It must not
  // be freed with the launcher, as the shared registries keep using its sources.
  static std::map<std::string, std::unique_ptr<eng::EngineAssetFolder>> folders;
  auto& folder = folders[root];
  if (!folder) folder = std::make_unique<eng::EngineAssetFolder>(root);
  return *folder;
}

// The player's own hands: a replay shuts them out, as they would add to the recorded input.
constexpr Uint32 kHandEvents[] = {SDL_MOUSEMOTION,
                                  SDL_MOUSEBUTTONDOWN,
                                  SDL_MOUSEBUTTONUP,
                                  SDL_MOUSEWHEEL,
                                  SDL_FINGERDOWN,
                                  SDL_FINGERUP,
                                  SDL_FINGERMOTION,
                                  SDL_KEYDOWN,
                                  SDL_KEYUP,
                                  SDL_CONTROLLERAXISMOTION,
                                  SDL_CONTROLLERBUTTONDOWN,
                                  SDL_CONTROLLERBUTTONUP};

}  // namespace

struct GameLauncher::Impl {
  explicit Impl(const std::string& assetsRoot) : assetFolder(AssetFolder(assetsRoot)), packs(assetsRoot) {}
  eng::EngineAssetFolder& assetFolder;
  fw::PackReader packs;
  game::EncryptLoadResourceAgentHelper descramble;
  eng::ComponentRegistry registry;
  eng::PrefabCache prefabs;
  std::optional<eng::ProjectSettings> settings;
  std::optional<PlayLevel> playLevel;
  std::optional<Autopilot> autopilot;
  std::optional<InputRecorder> recorder;
  std::optional<InputPlayer> player;
  PlayEnd playEnd;
  StartupSteps startup;
};

GameLauncher::GameLauncher(eng::AppHost& host, GameLaunch launch)
    : host_(host), launch_(std::move(launch)), impl_(std::make_unique<Impl>(launch_.assetsRoot)) {
  if (launch_.playLevel.level > 0) impl_->playLevel.emplace(host_, launch_.playLevel);
  if (launch_.autopilot.enabled) impl_->autopilot.emplace(host_, launch_.autopilot);
  const std::uint32_t seed = launch_.seed ? *launch_.seed : std::random_device{}();
  host_.GetWorld().GetRandom().SetRunSeed(seed);
  eng::Log::Info("Run seed {} (--seed {} plays it again).", seed, seed);
  // Before the start scene, so the tape's input hook runs ahead of the UI's.
  if (launch_.replay) {
    impl_->player.emplace(host_.GetWorld(), *launch_.replay);
    for (Uint32 type : kHandEvents) SDL_EventState(type, SDL_IGNORE);
    eng::Log::Info("Replaying {} frames of version {}, seed {}.", launch_.replay->frameCount,
                   launch_.replay->header.version, seed);
  } else if (!launch_.record.empty()) {
    ReplayHeader header;
    header.version = build_settings::kVersion;
    header.seed = seed;
    header.playLevel = launch_.playLevel.level;
    header.frameRate = launch_.frames > 0 ? 60 : launch_.autopilot.frameRate;
    header.windowWidth = host_.Options().width;
    header.windowHeight = host_.Options().height;
    impl_->recorder.emplace(host_.GetWorld(), launch_.record, header);
  }
}

std::string GameLauncher::EndState() const { return impl_->playEnd.Describe(); }

const Autopilot* GameLauncher::GetAutopilot() const { return impl_->autopilot ? &*impl_->autopilot : nullptr; }

GameLauncher::~GameLauncher() {
  TearDown();
  // SDL's event states outlive the launcher: a later launch in this process takes input again.
  if (impl_->player) {
    for (Uint32 type : kHandEvents) SDL_EventState(type, SDL_ENABLE);
  }
}

// Dev mode reads the loose file under the assets folder; otherwise the packs are read through the
// descrambling helper. A failure is logged here, so callers just return false.
bool GameLauncher::ReadStartupFile(const std::string& relative, std::string& text) {
  std::string error;
  if (launch_.mode == fw::ResourceMode::DevResources) {
    std::ifstream in(launch_.assetsRoot + "/" + relative, std::ios::binary);
    if (in) {
      std::stringstream buffer;
      buffer << in.rdbuf();
      text = buffer.str();
      return true;
    }
    error = "no such file";
  } else if (impl_->packs.Read(relative, impl_->descramble, text, error)) {
    return true;
  }
  eng::Log::Fatal("Can not read '{}' from '{}': {}", relative, launch_.assetsRoot, error);
  return false;
}

bool GameLauncher::Start() {
  std::string settingsText;
  if (!ReadStartupFile("ProjectSettings.json", settingsText)) return false;
  impl_->settings = eng::ProjectSettings::Load(settingsText);
  if (!impl_->settings) return false;

  const eng::EngineComponentAssets sources = impl_->assetFolder.Sources();
  game::RegisterGameComponents(impl_->registry, sources);
  // Entity and form templates are built from the same component types as the scenes; their registries
  // live as long as the process, so a second launch in it finds them filled.
  for (eng::ComponentRegistry* shared : {&fw::EntityComponent::Registry(), &fw::UIComponent::Registry()}) {
    if (!shared->Has("GF")) game::RegisterGameComponents(*shared, sources);
  }
  game::RegisterGameFactories();

  fw::FrameworkContext context;
  context.host = &host_;
  context.world = &host_.GetWorld();
  context.dataDir = launch_.dataDir;
  context.assetsRoot = launch_.assetsRoot;
  // The sounds the build synthesises sit beside the source assets; the packs hold them already.
  if (launch_.mode == fw::ResourceMode::DevResources)
    context.fallbackAssetRoots = {build_settings::kGeneratedAssetsDir};
  context.resourceMode = launch_.mode;
  context.packagedAssetsRoot =
      launch_.mode == fw::ResourceMode::DevResources ? std::string(build_settings::kPacksDir) : launch_.assetsRoot;
  fw::GameEntry::SetContext(context);
  if (launch_.mode == fw::ResourceMode::DevResources) {
    eng::Log::Info("Resources: read straight from '{}' (dev resources).", launch_.assetsRoot);
  } else {
    eng::Log::Info("Resources: packs in '{}'.", launch_.assetsRoot);
  }
  return BuildStartScene();
}

// Runs at start and again after each restart, so it may rely only on what TearDown leaves alone:
// the settings, registry and prefab cache in Impl and the framework context.
bool GameLauncher::BuildStartScene() {
  eng::World& world = host_.GetWorld();
  // Applied before the scene is instantiated, so no body exists yet under other collision rules.
  impl_->settings->ApplyCollisionMatrix(eng::PhysicsWorld::Of(world));
  eng::RenderSystem::Of(world);

  std::string text;
  if (!ReadStartupFile("Scene/Start.scene", text)) return false;
  std::shared_ptr<const eng::Prefab> scene = eng::Prefab::Parse(text, "Start.scene");
  if (!scene) {
    eng::Log::Fatal("The start scene can not be read.");
    return false;
  }
  eng::PrefabInstantiator instantiator(impl_->registry, impl_->prefabs.ResolverFor(launch_.assetsRoot + "/Prefabs"));
  if (!instantiator.Instantiate(*scene, world)) {
    eng::Log::Fatal("The start scene can not be built.");
    return false;
  }
  // Possible only now, because the scene component is itself created by the start scene. It gets
  // the same registry and prefab cache for the scenes it loads later, and keeps no copy of the
  // registry, just the pointer into Impl.
  if (auto* scenes = fw::GameEntry::GetComponent<fw::SceneComponent>()) {
    scenes->SetComponentRegistry(&impl_->registry);
    scenes->SetPrefabResolver(impl_->prefabs.ResolverFor(launch_.assetsRoot + "/Prefabs"));
  }
  return true;
}

// The order matters: components shut down while their nodes still exist, then the nodes go, and
// the pools and the GF registry are cleared last, when nothing in the world can use them. Roots
// are taken from the end and counted anew each time, since destroying one may change the list.
// With no roots left the loop does nothing, so the destructor can follow an earlier teardown.
void GameLauncher::TearDown() {
  fw::GameEntry::ShutdownComponents();
  eng::World& world = host_.GetWorld();
  while (world.RootCount() > 0) world.DestroyImmediate(world.Root(world.RootCount() - 1));
  fw::ReferencePool::ClearAll();
  game::GF::ResetRegistry();
}

void GameLauncher::TellDataFolderProblem() {
  if (dataDirProblemShown_ || !game::GF::Fsm || !game::GF::BuiltinView) return;
  // Called every frame, but goes no further until the current procedure is the menu.
  if (!dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm))) return;
  // Set before looking for a problem, so the check is made once even when all is well. A restart
  // does not clear it, so the player is not told again.
  dataDirProblemShown_ = true;
  std::string problem;
  if (!launch_.dataDirProblem.empty()) {
    problem = fmt::format("the data folder '{}' {}", launch_.dataDir, launch_.dataDirProblem);
  } else if (game::GF::Setting && !game::GF::Setting->IsOpenForWriting()) {
    // The folder passed its check, yet the store could not be opened for writing: a disk that
    // filled up since, or a file another program holds.
    problem = fmt::format("the settings store '{}' can not be written", game::GF::Setting->Path());
  } else {
    return;
  }
  eng::Log::Error("Told the player that progress is not saved: {}.", problem);
  game::GF::BuiltinView->ShowTips(LocalText(kDataFolderTitleKey), LocalText(kDataFolderContentKey), LocalText(kOkKey),
                                  "", nullptr, nullptr);
}

void GameLauncher::FollowContext() {
  const fw::FrameworkContext& context = fw::GameEntry::Context();
  if (context.resourceMode == launch_.mode && context.assetsRoot == launch_.assetsRoot) return;
  // The game asked to start over on other data (its packaged data, after a form that would not open):
  // the start scene is read from there too.
  eng::Log::Info("Resources from now on: '{}' ({}).", context.assetsRoot,
                 context.resourceMode == fw::ResourceMode::DevResources ? "dev resources" : "packs");
  launch_.mode = context.resourceMode;
  launch_.assetsRoot = context.assetsRoot;
  impl_->packs = fw::PackReader(launch_.assetsRoot);
}

void GameLauncher::BetweenFrames() {
  if (impl_->playLevel) impl_->playLevel->BetweenFrames();
  if (impl_->autopilot) impl_->autopilot->BetweenFrames();
  impl_->playEnd.BetweenFrames();
  if (impl_->player && impl_->player->Done()) host_.RequestQuit();
  // A headless recording that nothing else ends stops with its first level play.
  if (impl_->recorder && host_.Options().headless && launch_.frames <= 0 && !impl_->autopilot &&
      impl_->playEnd.Ended() > 0)
    host_.RequestQuit();
  TellDataFolderProblem();
  if (launch_.quitAtMenu || !impl_->startup.Done()) {
    fw::ProcedureBase* procedure = game::GF::Fsm ? game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm) : nullptr;
    auto* menu = dynamic_cast<game::MenuProcedure*>(procedure);
    const bool menuWaits = menu && menu->IsWaitingForTap();
    impl_->startup.BetweenFrames(procedure, menuWaits);
    if (launch_.quitAtMenu && menuWaits) {
      std::puts("menu interactive");
      std::fflush(stdout);
      host_.RequestQuit();
    }
  }
  if (!fw::GameEntry::ShutdownRequested()) return;
  switch (fw::GameEntry::TakeShutdownRequest()) {
    case fw::ShutdownType::Restart:
      ++restarts_;
      eng::Log::Info("Restarting the game framework.");
      TearDown();
      FollowContext();
      if (!BuildStartScene()) host_.RequestQuit();
      break;
    case fw::ShutdownType::Quit:
      host_.RequestQuit();
      break;
    case fw::ShutdownType::None:
      TearDown();
      break;
  }
}

int GameLauncher::Run() {
  int code = 0;
  if (impl_->recorder && !impl_->recorder->IsOpen()) return 1;
  // A recorded or replayed run keeps frames of one length in a window too: its input is per frame.
  if ((launch_.virtualClock || impl_->recorder || impl_->player) && launch_.frames <= 0) {
    const float frame = 1.0f / static_cast<float>(launch_.autopilot.frameRate);
    while (host_.RunFrames(1, frame, [this] { BetweenFrames(); }) == 1) {
    }
  } else {
    code = RunHost(host_, launch_.frames, launch_.screenshot, [this] { BetweenFrames(); });
  }
  // A run that asked for a number of levels succeeds only when the autopilot played them all.
  if (impl_->autopilot && launch_.autopilot.levels > 0 && !impl_->autopilot->Completed()) code = 1;
  const std::string end = EndState();
  if (impl_->recorder) {
    std::printf("record: %s\n", end.c_str());
    if (!impl_->recorder->Finish(end)) code = 1;
  }
  if (impl_->player) {
    std::printf("replay: %s\n", end.c_str());
    eng::Log::Info("Replay end: {}", end);
    if (end != launch_.replay->result) {
      std::printf("replay: differs from the recording's end: %s\n", launch_.replay->result.c_str());
      eng::Log::Error("The replay ended as '{}', the recording as '{}'.", end, launch_.replay->result);
      code = 1;
    } else {
      std::printf("replay: the end state is the recording's\n");
    }
  }
  std::fflush(stdout);
  return code;
}

}  // namespace app
