// A bare world with the UI form manager in the game's three groups (with CustomUIGroupHelper), a UI table
// of test rows in GF::DataTable, form templates in a throw-away assets folder, and a recorder of the
// effect sounds (through GF::Sound). Frames run in the framework's order: resources, UI, bus.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/sound/play_sound_events.h"
#include "framework/sound/sound_manager.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/gf.h"
#include "game/data/ui_table.h"
#include "game/ui/custom_ui_group_helper.h"
#include "game/ui/toast_tips.h"
#include "game/ui/ui_extension.h"
#include "game/ui/ui_form_base.h"

namespace ui_base_test {

// A plain game form that counts its button clicks.
class PlainForm : public game::UIFormBase {
 public:
  std::vector<std::string> clicks;
  void OnButtonClick(game::UIFormBase& sender, const std::string& btId) override {
    game::UIFormBase::OnButtonClick(sender, btId);
    clicks.push_back(btId);
  }
};

// Rows: id, remark, SortOrder, UIPrefab, PauseCoveredUI, UIGroup, OpenAnimType, CloseAnimType, EscapeClose.
inline const char* kUITable =
    "\t1\thud\t10\tHud\tFalse\tUIForm\t1\t0\tTrue\n"
    "\t2\tfading dialog\t200\tFadeDialog\tTrue\tDialog\t1\t1\tTrue\n"
    "\t3\tinstant dialog\t210\tInstantDialog\tTrue\tDialog\t0\t0\tTrue\n"
    "\t4\ttips\t220\tTipsDialog\tTrue\tDialog\t1\t1\tTrue\n"
    "\t5\tstuck dialog\t230\tStuckDialog\tFalse\tDialog\t0\t0\tFalse\n"
    "\t6\ttoast\t500\tToastTips\tFalse\tTips\t0\t1\tFalse\n";

class UIBaseFixture : public ::testing::Test {
 protected:
  UIBaseFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("orerush_uibase_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    resources_.SetAssetsRoot(root_.string());
    registry_.Register<PlainForm>("PlainForm",
                                  [](PlainForm& f, eng::FieldReader& r) { game::UIFormBase::ReadFields(f, r); });
    game::ToastTips::RegisterComponent(registry_);
    game::UIFormBase::RegisterComponents(registry_);
    for (const char* name : {"Hud", "FadeDialog", "InstantDialog", "TipsDialog", "StuckDialog"}) {
      Write(name, std::string(R"({ "name": ")") + name + R"(", "components": [ { "type": "PlainForm" } ],
        "children": [ { "name": "Close", "tag": "CLOSE", "components": [ { "type": "Button" } ] } ] })");
    }
    Write("ToastTips", R"({ "name": "Toast", "components": [ { "type": "ToastTips" } ],
        "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] })");
    RegisterWidget<eng::Button>("Button");
    RegisterWidget<eng::Text>("Text");

    ui_.SetResourceManager(&resources_);
    ui_.SetEventManager(&events_);
    ui_.SetUIGroupHelperFactory([] { return std::make_unique<game::CustomUIGroupHelper>(); });
    ui_.AddUIGroup("UIForm", 0);
    ui_.AddUIGroup("Dialog", 1);
    ui_.AddUIGroup("Tips", 2);

    auto* table = tables_.CreateDataTable<game::UITable>();
    std::string error;
    EXPECT_TRUE(tables_.ParseData(*table, kUITable, nullptr, error)) << error;
    game::GF::DataTable = &tables_;
    // The sound manager has no groups, so each play fails at once and its failure names the file.
    game::GF::Sound = &sound_;
    soundFailures_ = events_.Subscribe<fw::PlaySoundFailureEventArgs>([this](fw::PlaySoundFailureEventArgs& e) {
      sounds_.push_back(std::filesystem::path(e.SoundAssetName()).filename().string());
    });
  }
  ~UIBaseFixture() override {
    game::GF::ResetRegistry();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  template <typename T>
  void RegisterWidget(const char* name) {
    registry_.Register<T>(name);
  }
  void Write(const std::string& name, const std::string& content) {
    const auto path = root_ / "Prefabs" / "UI" / (name + ".prefab");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  void Frame(float dt = 0.02f) {
    world_.Step(dt);
    resources_.Update();
    ui_.Update(world_.GetTime().DeltaTime(), world_.GetTime().UnscaledDeltaTime());
    events_.Update();
  }
  void Run(float seconds, float dt = 0.02f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  // Shows a view and runs frames until it has opened.
  template <typename T = PlainForm>
  T* Show(game::UIViews view, game::UIParmsPtr parms = nullptr) {
    const int id = game::UIExtension::ShowUIForm(ui_, view, std::move(parms));
    for (int i = 0; i < 5 && ui_.IsLoadingUIForm(id); ++i) Frame();
    fw::UIForm* form = ui_.GetUIForm(id);
    return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
  }
  // One frame in which the back key went down.
  void BackFrame() {
    world_.GetInput().PressBack();
    Frame();
    world_.GetInput().BeginFrame();
  }

  eng::World world_;
  eng::ComponentRegistry registry_;
  fw::EventManager events_;
  fw::ResourceManager resources_{std::string()};
  fw::DataTableManager tables_{events_, resources_};
  fw::UIManager ui_{world_, registry_};
  fw::SoundManager sound_{events_, resources_};

  // The effect sounds asked for so far, by file name.
  std::vector<std::string>& Sounds() {
    events_.Update();
    return sounds_;
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string> sounds_;
  fw::EventSubscription soundFailures_;
};

}  // namespace ui_base_test
