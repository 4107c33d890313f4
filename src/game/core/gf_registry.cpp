#include "game/core/gf.h"

namespace game {

GF* GF::Instance = nullptr;
fw::BaseComponent* GF::Base = nullptr;
fw::ConfigManager* GF::Config = nullptr;
fw::DataNodeManager* GF::DataNode = nullptr;
fw::DataTableManager* GF::DataTable = nullptr;
fw::DebuggerComponent* GF::Debugger = nullptr;
fw::EntityManager* GF::Entity = nullptr;
fw::EventManager* GF::Event = nullptr;
fw::FsmManager* GF::Fsm = nullptr;
fw::LocalizationManager* GF::Localization = nullptr;
fw::ResourceManager* GF::Resource = nullptr;
fw::SceneManager* GF::Scene = nullptr;
fw::SettingManager* GF::Setting = nullptr;
fw::SoundManager* GF::Sound = nullptr;
fw::UIManager* GF::UI = nullptr;
fw::WebRequestManager* GF::WebRequest = nullptr;
ADComponent* GF::AD = nullptr;
UserDataComponent* GF::UserData = nullptr;
BuiltinViewComponent* GF::BuiltinView = nullptr;
eng::Camera* GF::UICamera = nullptr;

void GF::ResetRegistry() {
  Instance = nullptr;
  Base = nullptr;
  Config = nullptr;
  DataNode = nullptr;
  DataTable = nullptr;
  Debugger = nullptr;
  Entity = nullptr;
  Event = nullptr;
  Fsm = nullptr;
  Localization = nullptr;
  Resource = nullptr;
  Scene = nullptr;
  Setting = nullptr;
  Sound = nullptr;
  UI = nullptr;
  WebRequest = nullptr;
  AD = nullptr;
  UserData = nullptr;
  BuiltinView = nullptr;
  UICamera = nullptr;
}

}  // namespace game
