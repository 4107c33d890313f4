#include "game/core/gf.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app_host.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/config_component.h"
#include "framework/components/data_node_component.h"
#include "framework/components/data_table_component.h"
#include "framework/components/debugger_component.h"
#include "framework/components/event_component.h"
#include "framework/components/fsm_component.h"
#include "framework/components/localization_component.h"
#include "framework/components/resource_component.h"
#include "framework/components/scene_component.h"
#include "framework/components/setting_component.h"
#include "framework/components/sound_component.h"
#include "framework/components/web_request_component.h"
#include "framework/entity/entity_component.h"
#include "framework/event/reference_pool.h"
#include "framework/resource/resource_manager.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_component.h"
#include "game/core/const.h"
#include "game/core/encrypt_load_resource_agent_helper.h"
#include "game/core/exit_game_event_args.h"
#include "game/core/exit_time.h"
#include "game/core/screen_size_fitter.h"
#include "game/core/web_request_load.h"

namespace game {
namespace {

template <typename T>
T* Find(const char* name) {
  T* c = fw::GameEntry::GetComponent<T>();
  if (!c) eng::Log::Error("The start scene has no {}.", name);
  return c;
}

}  // namespace

void GF::Awake() { Instance = this; }

void GF::OnDestroy() {
  if (hostListener_ != 0) {
    if (eng::AppHost* host = fw::GameEntry::Context().host) host->RemoveListener(hostListener_);
    hostListener_ = 0;
  }
  if (Instance == this) {
    if (hooks_.ending) hooks_.ending(*this);
    ResetRegistry();
  }
}

void GF::LookUpServices() {
  Base = Find<fw::BaseComponent>("BaseComponent");
  auto* config = Find<fw::ConfigComponent>("ConfigComponent");
  auto* dataNode = Find<fw::DataNodeComponent>("DataNodeComponent");
  auto* dataTable = Find<fw::DataTableComponent>("DataTableComponent");
  Debugger = fw::GameEntry::GetComponent<fw::DebuggerComponent>();
  auto* entity = Find<fw::EntityComponent>("EntityComponent");
  auto* event = Find<fw::EventComponent>("EventComponent");
  auto* fsm = Find<fw::FsmComponent>("FsmComponent");
  auto* localization = Find<fw::LocalizationComponent>("LocalizationComponent");
  auto* resource = Find<fw::ResourceComponent>("ResourceComponent");
  auto* scene = Find<fw::SceneComponent>("SceneComponent");
  auto* setting = Find<fw::SettingComponent>("SettingComponent");
  auto* sound = Find<fw::SoundComponent>("SoundComponent");
  auto* ui = Find<fw::UIComponent>("UIComponent");
  auto* web = Find<fw::WebRequestComponent>("WebRequestComponent");
  if (!AD) eng::Log::Error("The start scene has no ADComponent.");
  if (!UserData) eng::Log::Error("The start scene has no UserDataComponent.");
  if (!BuiltinView) eng::Log::Error("The start scene has no BuiltinViewComponent.");

  Config = config ? config->Manager() : nullptr;
  DataNode = dataNode ? &dataNode->Manager() : nullptr;
  DataTable = dataTable ? dataTable->Manager() : nullptr;
  Event = event ? &event->Manager() : nullptr;
  Fsm = fsm ? &fsm->Manager() : nullptr;
  Localization = localization ? localization->Manager() : nullptr;
  Resource = resource ? &resource->Manager() : nullptr;
  Scene = scene ? scene->Manager() : nullptr;
  Setting = setting ? &setting->Manager() : nullptr;
  Sound = sound ? sound->Manager() : nullptr;
  Entity = entity ? entity->Manager() : nullptr;
  UI = ui ? ui->Manager() : nullptr;
  WebRequest = web ? &web->Manager() : nullptr;
  // Packs are stored scrambled; the key stays with the game.
  if (Resource && fw::GameEntry::Context().resourceMode != fw::ResourceMode::DevResources) {
    Resource->SetLoadResourceAgentHelper(std::make_unique<EncryptLoadResourceAgentHelper>());
  }
  // Entities and forms read their templates and announce themselves through these two.
  if (entity) {
    entity->SetResourceManager(Resource);
    entity->SetEventManager(Event);
  }
  if (ui) {
    ui->SetResourceManager(Resource);
    ui->SetEventManager(Event);
  }
}

void GF::Start() {
  LookUpServices();

  if (auto* ui = fw::GameEntry::GetComponent<fw::UIComponent>()) {
    if (eng::Node* root = ui->GetNode().Find("UICanvasRoot")) canvasRoot = root->GetComponent<eng::Canvas>();
  }
  if (!canvasRoot) {
    eng::Log::Error("The UI component has no child 'UICanvasRoot' with a canvas.");
  } else {
    UICamera = canvasRoot->WorldCamera();
    if (!UICamera) eng::Log::Error("The UI root canvas has no camera.");
  }
  FitCanvas();
  if (hooks_.started) hooks_.started(*this);

  if (eng::AppHost* host = fw::GameEntry::Context().host) {
    hostListener_ = host->AddListener([this](eng::AppEvent e) {
      if (e == eng::AppEvent::Quit) ExitHandling();
      // A desktop window losing focus is no exit; a phone sent to the background may never come back.
      if (e == eng::AppEvent::EnterBackground && eng::Application::IsMobilePlatform()) ExitHandling();
    });
  }
}

void GF::FitCanvas() {
  if (!canvasRoot || !UICamera) return;
  auto* fitter = UICamera->GetNode().GetComponent<ScreenSizeFitter>();
  auto* scaler = canvasRoot->GetNode().GetComponent<eng::CanvasScaler>();
  if (!fitter || !scaler) {
    eng::Log::Error("Canvas fitting needs a canvas scaler on the root canvas and a ScreenSizeFitter on the UI camera.");
    return;
  }
  const eng::Screen& screen = GetWorld().GetScreen();
  const float aspect = static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
  const bool byHeight = aspect > fitter->Ratio();
  scaler->SetScaleMode(eng::UiScaleMode::ScaleWithScreenSize);
  scaler->SetMatchWidthOrHeight(byHeight ? 1.0f : 0.0f);
  fitter->SetFilterMode(byHeight ? ScreenFitMode::Height : ScreenFitMode::Width);
  const eng::Vec3 corner = UICamera->ViewportToWorldPoint({1.0f, 1.0f, 1.0f});
  screenWorldSize_ = {corner.x, corner.y};
}

eng::Vec2 GF::World2ScreenPoint(const eng::Camera& camera, const eng::Vec3& worldPoint) {
  if (!Instance || !Instance->canvasRoot) return {0.0f, 0.0f};
  const eng::Vec3 v = camera.WorldToViewportPoint(worldPoint);
  const eng::Vec2 size = Instance->canvasRoot->Size();
  return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

bool GF::IsPointerOverUIObject(const eng::Vec2& screenPosition) {
  return Instance && eng::EventSystem::IsPointerOverUI(Instance->GetWorld(), screenPosition);
}

bool GF::CheckNetwork() { return eng::Device::IsInternetReachable(); }

void GF::Shutdown(int type) { fw::GameEntry::Shutdown(static_cast<fw::ShutdownType>(type)); }

void GF::WebRequestLoad(const std::string& fullName, std::function<void(const std::string& bytes)> callback) {
  game::WebRequestLoad(fullName, std::move(callback));
}

void GF::ExitHandling() {
  if (Event) Event->FireNow(this, fw::ReferencePool::Acquire<ExitGameEventArgs>());
  const std::string exitTime = FormatExitTime(std::chrono::system_clock::now());
  if (Setting) {
    Setting->SetString(Const::UserData::EXIT_TIME, exitTime);
    Setting->Save();
  }
  eng::Log::Info("Exit Time:{}", exitTime);
}

}  // namespace game
