// A bare world with the UI form manager, its resource reader over a throw-away assets folder and the
// event bus, driven one frame at a time in the framework's order (resources, UI, bus).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/ui_form/ui_form_events.h"
#include "framework/ui_form/ui_form_logic.h"
#include "framework/ui_form/ui_manager.h"

namespace ui_form_test {

// Writes down every lifecycle call, in order.
class RecordingForm : public fw::UIFormLogic {
 public:
  // Tests compare this list exactly, so only state changes go in. Updates and depths are kept
  // apart, since their entries would otherwise mix into the expected sequences.
  std::vector<std::string> calls;
  int updates = 0;
  std::vector<int> depths;

  void OnInit(const std::any& u) override {
    fw::UIFormLogic::OnInit(u);
    calls.push_back("Init");
  }
  void OnOpen(const std::any& u) override {
    fw::UIFormLogic::OnOpen(u);
    calls.push_back("Open");
  }
  // Records before calling the base, unlike the overrides above. A shutdown gets its own word so
  // that a test can tell it from an ordinary close.
  void OnClose(bool isShutdown, const std::any& u) override {
    calls.push_back(isShutdown ? "CloseShutdown" : "Close");
    fw::UIFormLogic::OnClose(isShutdown, u);
  }
  void OnPause() override {
    fw::UIFormLogic::OnPause();
    calls.push_back("Pause");
  }
  void OnResume() override {
    fw::UIFormLogic::OnResume();
    calls.push_back("Resume");
  }
  void OnCover() override { calls.push_back("Cover"); }
  void OnReveal() override { calls.push_back("Reveal"); }
  void OnRefocus(const std::any&) override { calls.push_back("Refocus"); }
  void OnUpdate(float, float) override { ++updates; }
  void OnDepthChanged(int, int depthInGroup) override { depths.push_back(depthInGroup); }
};

// The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes. The
// component type has to equal the name under which the fixture registers the class.
inline std::string FormPrefab(const std::string& name) {
  return R"({ "name": ")" + name + R"(", "components": [ { "type": "RecordingForm" } ] })";
}

class UIFormFixture : public ::testing::Test {
 protected:
  UIFormFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep tests that run side by side out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("orerush_uiform_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // A process id can be used again, so leftovers of an earlier run are removed before anything
    // is written.
    std::filesystem::remove_all(root_);
    // The resource manager is constructed before the folder path is known, so it gets its real
    // root here, ahead of the first opening.
    resources_.SetAssetsRoot(root_.string());
    registry_.Register<RecordingForm>("RecordingForm");
    ui_.SetResourceManager(&resources_);
    ui_.SetEventManager(&events_);
    ui_.AddUIGroup("Low", 0);
    ui_.AddUIGroup("High", 1);
    Write("A", FormPrefab("A"));
    Write("B", FormPrefab("B"));
    Write("C", FormPrefab("C"));
    // Each event type fills its own list with serial ids in order of delivery. The lists change
    // only when the bus is updated, so a test must run a frame before reading them.
    openSuccess_ = events_.Subscribe<fw::OpenUIFormSuccessEventArgs>(
        [this](fw::OpenUIFormSuccessEventArgs& e) { opened.push_back(e.SerialId()); });
    openFailure_ = events_.Subscribe<fw::OpenUIFormFailureEventArgs>(
        [this](fw::OpenUIFormFailureEventArgs& e) { failed.push_back(e.SerialId()); });
    closeComplete_ = events_.Subscribe<fw::CloseUIFormCompleteEventArgs>(
        [this](fw::CloseUIFormCompleteEventArgs& e) { closed.push_back(e.SerialId()); });
  }
  ~UIFormFixture() override {
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Write(const std::string& name, const std::string& content) {
    const auto path = root_ / "Prefabs" / "UI" / (name + ".prefab");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // Names the file that Write puts on disk: Asset("A") stands for Prefabs/UI/A.prefab under the
  // temporary root.
  static std::string Asset(const std::string& name) { return "Assets/MainGame/Prefabs/UI/" + name + ".prefab"; }

  void Frame(float dt = 0.02f) {
    // The world steps first because the UI update reads its delta times. The bus comes last, so
    // events fired during the UI update are delivered in the same frame.
    world_.Step(dt);
    resources_.Update();
    ui_.Update(world_.GetTime().DeltaTime(), world_.GetTime().UnscaledDeltaTime());
    events_.Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Opens and runs frames until the opening has completed.
  fw::UIForm* OpenNow(const std::string& name, const std::string& group, bool pauseCovered = false) {
    const int id = ui_.OpenUIForm(Asset(name), group, 0, pauseCovered);
    // The limit of five frames makes an opening that never completes end the loop instead of
    // hanging the test.
    for (int i = 0; i < 5 && ui_.IsLoadingUIForm(id); ++i) Frame();
    return ui_.GetUIForm(id);
  }
  // The cast is unchecked: use it only for forms whose logic is RecordingForm or derives from it.
  static RecordingForm& Logic(fw::UIForm* form) { return *static_cast<RecordingForm*>(form->Logic()); }

  // The UI manager refers to the world and the registry and is given the resources and the bus, so
  // it is declared after all four and destroyed before them.
  eng::World world_;
  eng::ComponentRegistry registry_;
  fw::EventManager events_;
  fw::ResourceManager resources_{std::string()};
  fw::UIManager ui_{world_, registry_};
  std::vector<int> opened, failed, closed;

 private:
  std::filesystem::path root_;
  fw::EventSubscription openSuccess_;
  fw::EventSubscription openFailure_;
  fw::EventSubscription closeComplete_;
};

}  // namespace ui_form_test
