// GF: the game's entry object and its static registry of services. It sits on the start scene beside
// the framework's components; when it starts it looks every service up once, so the rest of the game
// reaches them as GF::UI, GF::Entity, GF::UserData ... without searching. Services are held as the
// managers the game uses (the framework components own them).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
class Canvas;
}  // namespace eng

namespace fw {
class BaseComponent;
class ConfigManager;
class DataNodeManager;
class DataTableManager;
class DebuggerComponent;
class EntityManager;
class EventManager;
class FsmManager;
class LocalizationManager;
class ResourceManager;
class SceneManager;
class SettingManager;
class SoundManager;
class UIManager;
}  // namespace fw

namespace game {

class ADComponent;
class UserDataComponent;
class BuiltinViewComponent;

class GF : public eng::Component {
 public:
  static GF* Instance;
  static fw::BaseComponent* Base;
  static fw::ConfigManager* Config;
  static fw::DataNodeManager* DataNode;
  static fw::DataTableManager* DataTable;
  static fw::DebuggerComponent* Debugger;
  static fw::EntityManager* Entity;
  static fw::EventManager* Event;
  static fw::FsmManager* Fsm;
  static fw::LocalizationManager* Localization;
  static fw::ResourceManager* Resource;
  static fw::SceneManager* Scene;
  static fw::SettingManager* Setting;
  static fw::SoundManager* Sound;
  static fw::UIManager* UI;
  static ADComponent* AD;
  static UserDataComponent* UserData;
  static BuiltinViewComponent* BuiltinView;
  static eng::Camera* UICamera;

  // Clears every member: the registry of one framework run must not outlive it (a restart builds a new one).
  static void ResetRegistry();
};

}  // namespace game
