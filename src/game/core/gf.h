// GF: the game's entry object and its static registry of services. It sits on the start scene beside
// the framework's components; when it starts it looks every framework service up once, so the rest of
// the game reaches them as GF::UI, GF::Entity, GF::UserData ... without searching. Services are held as
// the managers the game uses (the framework components own them). The game's own services (AD,
// UserData, BuiltinView) fill their slots themselves when they awake, and what the floors above add to
// the start and the end (the form focus, the dictionary reader) comes in as hooks.
#pragma once

#include <functional>
#include <string>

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
class WebRequestManager;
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
  static fw::WebRequestManager* WebRequest;
  static ADComponent* AD;
  static UserDataComponent* UserData;
  static BuiltinViewComponent* BuiltinView;
  static eng::Camera* UICamera;

  // Clears every member: the registry of one framework run must not outlive it (a restart builds a new one).
  static void ResetRegistry();

  // Run at the end of Start (the services found, the canvas fitted) and when the registry ends.
  struct Hooks {
    std::function<void(GF&)> started;
    std::function<void(GF&)> ending;
  };
  GF() = default;
  explicit GF(Hooks hooks) : hooks_(std::move(hooks)) {}

  eng::Canvas* canvasRoot = nullptr;
  // World position of the UI camera's upper-right view corner, from the canvas fitting.
  const eng::Vec2& ScreenWorldSize() const { return screenWorldSize_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A world point seen by `camera`, on the UI root canvas in canvas units from its centre.
  static eng::Vec2 World2ScreenPoint(const eng::Camera& camera, const eng::Vec3& worldPoint);
  static bool IsPointerOverUIObject(const eng::Vec2& screenPosition);
  static bool CheckNetwork();
  static void Shutdown(int type);  // 0 none, 1 restart, 2 quit (fw::ShutdownType)
  // Reads a file (a path or an http address) through a web request; the callback gets its bytes.
  static void WebRequestLoad(const std::string& fullName, std::function<void(const std::string& bytes)> callback);

  // The exit event (delivered at once), the stored and saved exit time; on quit and on a phone's pause.
  void ExitHandling();
  // Fits the root canvas and the UI camera to the screen's aspect.
  void FitCanvas();

 private:
  void LookUpServices();

  Hooks hooks_;
  eng::Vec2 screenWorldSize_{0.0f};
  int hostListener_ = 0;
};

}  // namespace game
