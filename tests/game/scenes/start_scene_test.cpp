// The start scene as the launcher builds it: every service the game looks up, GF's registry after
// the first frame, the canvas fitting on the example screens and the UI camera's conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/config_component.h"
#include "framework/components/data_node_component.h"
#include "framework/components/data_table_component.h"
#include "framework/components/debugger_component.h"
#include "framework/components/event_component.h"
#include "framework/components/fsm_component.h"
#include "framework/components/localization_component.h"
#include "framework/components/procedure_component.h"
#include "framework/components/resource_component.h"
#include "framework/components/scene_component.h"
#include "framework/components/setting_component.h"
#include "framework/components/sound_component.h"
#include "framework/entity/entity_component.h"
#include "framework/ui_form/ui_component.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/core/screen_size_fitter.h"
#include "game/progress/user_data_component.h"
#include "scene_fixture.h"

namespace {

using game::GF;
using scenes_test::SceneFixture;

// Looks the service up by type in GameEntry's global registry, which the fixture's destructor
// expects to be empty after each test.
template <typename T>
bool Registered() {
  return fw::GameEntry::GetComponent<T>() != nullptr;
}

// Takes any range whose elements have a name member, and keeps its order, so comparing the result
// with a vector checks order and count as well as spelling.
std::vector<std::string> Names(const auto& groups) {
  std::vector<std::string> out;
  for (const auto& g : groups) out.push_back(g.name);
  return out;
}

class StartScene : public SceneFixture {};

// The lookups come before the first Frame, so each service has to register itself while the scene
// is being built. The single frame at the end is there to bring out warnings from start-up.
TEST_F(StartScene, BuildsCleanlyWithEveryFrameworkService) {
  world->GetScreen().SetSize(1080, 1920);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();

  EXPECT_TRUE(Registered<fw::BaseComponent>());
  EXPECT_TRUE(Registered<fw::EventComponent>());
  EXPECT_TRUE(Registered<fw::ResourceComponent>());
  EXPECT_TRUE(Registered<fw::DataTableComponent>());
  EXPECT_TRUE(Registered<fw::ConfigComponent>());
  EXPECT_TRUE(Registered<fw::LocalizationComponent>());
  EXPECT_TRUE(Registered<fw::SettingComponent>());
  EXPECT_TRUE(Registered<fw::DataNodeComponent>());
  EXPECT_TRUE(Registered<fw::FsmComponent>());
  EXPECT_TRUE(Registered<fw::ProcedureComponent>());
  EXPECT_TRUE(Registered<fw::SoundComponent>());
  EXPECT_TRUE(Registered<fw::SceneComponent>());
  EXPECT_TRUE(Registered<fw::DebuggerComponent>());
  EXPECT_TRUE(Registered<fw::EntityComponent>());
  EXPECT_TRUE(Registered<fw::UIComponent>());
  EXPECT_TRUE(Registered<game::BuiltinViewComponent>());

  auto* procedures = fw::GameEntry::GetComponent<fw::ProcedureComponent>();
  ASSERT_NE(procedures, nullptr);
  EXPECT_EQ(procedures->EntranceProcedureTypeName(), "LunchProcedure");
  const std::vector<std::string> procedureNames = procedures->ProcedureTypeNames();
  // Only presence is checked here, so further procedures in the scene do not fail the test, and
  // neither does a different order.
  for (const char* name :
       {"LunchProcedure", "CheckResourceProcedure", "PreloadProcedure", "ChangeSceneProcedure", "MenuProcedure"}) {
    EXPECT_NE(std::find(procedureNames.begin(), procedureNames.end(), name), procedureNames.end()) << name;
  }

  // The group names are the members of the game's group enumerations, in their order.
  auto* sound = fw::GameEntry::GetComponent<fw::SoundComponent>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(Names(sound->SoundGroups()), (std::vector<std::string>{"Sound", "Music", "Vibrate"}));
  EXPECT_EQ(sound->SoundGroups().back().agentCount, 0) << "the vibration switch plays nothing";
  auto* entity = fw::GameEntry::GetComponent<fw::EntityComponent>();
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(Names(entity->GroupSettings()),
            (std::vector<std::string>{"Default", "Effect", "Player", "Item", "Level", "Bullet", "UnRecycle"}));
  auto* ui = fw::GameEntry::GetComponent<fw::UIComponent>();
  ASSERT_NE(ui, nullptr);
  // An assertion rather than an expectation, because the loop below reads entries 0 to 2 and must
  // not run on a shorter list.
  ASSERT_EQ(Names(ui->GroupSettings()), (std::vector<std::string>{"UIForm", "Dialog", "Tips"}));
  // Each group's depth equals its position: UIForm 0, Dialog 1, Tips 2. The sorting order check in
  // BuiltinViewsPointAtTheirNodes builds on the highest of these.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui->GroupSettings()[i].depth, i);

  Frame();
  // The helper type resolves, the layers and references resolve, and start-up itself has nothing to report.
  EXPECT_EQ(Complaints(), "");
}

// GF's registry is static. The fixture's destructor resets it after each test, so a pointer found
// here was not left behind by an earlier scene.
TEST_F(StartScene, FirstFrameFillsTheRegistry) {
  world->GetScreen().SetSize(1080, 1920);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();

  ASSERT_NE(GF::Instance, nullptr);
  EXPECT_NE(GF::Base, nullptr);
  EXPECT_NE(GF::Config, nullptr);
  EXPECT_NE(GF::DataNode, nullptr);
  EXPECT_NE(GF::DataTable, nullptr);
  EXPECT_NE(GF::Debugger, nullptr);
  EXPECT_NE(GF::Entity, nullptr);
  EXPECT_NE(GF::Event, nullptr);
  EXPECT_NE(GF::Fsm, nullptr);
  EXPECT_NE(GF::Localization, nullptr);
  EXPECT_NE(GF::Resource, nullptr);
  EXPECT_NE(GF::Scene, nullptr);
  EXPECT_NE(GF::Setting, nullptr);
  EXPECT_NE(GF::Sound, nullptr);
  EXPECT_NE(GF::UI, nullptr);
  EXPECT_NE(GF::UserData, nullptr);
  EXPECT_NE(GF::BuiltinView, nullptr);

  // Asserted because the next lines go through the pointer; the plain service pointers above are
  // only compared with null and can each fail without stopping the test.
  ASSERT_NE(GF::Instance->canvasRoot, nullptr);
  EXPECT_EQ(GF::Instance->canvasRoot->GetNode().Name(), "UICanvasRoot");
  EXPECT_TRUE(GF::Instance->canvasRoot->IsRootCanvas());
  ASSERT_NE(GF::UICamera, nullptr);
  EXPECT_NE(GF::UICamera->GetNode().GetComponent<game::ScreenSizeFitter>(), nullptr);
  EXPECT_TRUE(GF::UICamera->Orthographic());
  // The mask must equal the UI bit, not merely contain it, so a camera that also drew another
  // layer would fail.
  EXPECT_EQ(GF::UICamera->CullingMask(), eng::Layers::Bit(eng::Layers::NameToLayer("UI")));
  EXPECT_EQ(GF::UICamera->ClearFlags(), eng::CameraClearFlags::Depth) << "the UI draws over the game's picture";
}

// Every node under the root canvas draws on the UI layer, or the UI camera would not show it.
TEST_F(StartScene, EveryInterfaceNodeIsOnTheUiLayer) {
  // No frame is stepped, so the layers seen are those the scene file and its prefabs were built
  // with.
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  const int ui = eng::Layers::NameToLayer("UI");
  eng::Node* canvasRoot = world->FindNode("Start/GameFramework/UI/UICanvasRoot");
  ASSERT_NE(canvasRoot, nullptr);
  // A depth-first walk with its own stack: a node is taken off the end, checked, and its children
  // are pushed. The root canvas itself is checked and counted too.
  std::vector<eng::Node*> open{canvasRoot};
  int seen = 0;
  while (!open.empty()) {
    eng::Node* n = open.back();
    open.pop_back();
    ++seen;
    EXPECT_EQ(n->Layer(), ui) << n->Name();
    for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
  }
  // Guards against an empty pass: if the canvas lost its children, the loop would check one node
  // and find nothing wrong.
  EXPECT_GT(seen, 20);
}

// A screen in pixels with the two fits expected of it. The canvas is designed for 1080 x 1920, an
// aspect of 0.5625, and the camera for a view of 7.5 x 13.34 units, about 0.5622, so the two
// decisions are listed separately.
struct FitCase {
  int width, height;
  float match;               // the root canvas scaler's match value
  game::ScreenFitMode mode;  // what the UI camera's fitter was asked to fit
};

class CanvasFit : public SceneFixture, public ::testing::WithParamInterface<FitCase> {};

// The screen size is set before the build and the first frame, because the fit made at start-up is
// not repeated when the size changes later.
TEST_P(CanvasFit, FitsByTheScreensAspect) {
  const FitCase c = GetParam();
  world->GetScreen().SetSize(c.width, c.height);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  ASSERT_NE(GF::Instance, nullptr);
  ASSERT_NE(GF::UICamera, nullptr);

  auto* scaler = GF::Instance->canvasRoot->GetNode().GetComponent<eng::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->ScaleMode(), eng::UiScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->ReferenceResolution(), eng::Vec2(1080.0f, 1920.0f));
  // A match of 1 scales the canvas by the screen's height and 0 by its width.
  EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match);
  const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  // The orthographic size is half the view's height. By height it is 13.34 / 2 = 6.67. By width
  // the view stays 7.5 units across: 1080 x 2340 has an aspect of 0.4615, which gives 7.5 / 0.9231
  // = 8.125.
  const float expectedSize = c.mode == game::ScreenFitMode::Height ? 13.34f * 0.5f : 7.5f / (2.0f * aspect);
  EXPECT_NEAR(GF::UICamera->OrthographicSize(), expectedSize, 1e-4f);
  // The UI camera sits on the x/y origin, so the view's upper-right corner is its half extent.
  EXPECT_NEAR(GF::Instance->ScreenWorldSize().x, expectedSize * aspect, 1e-3f);
  // For 1080 x 2340 the corner is at about (3.75, 8.125), half of the 7.5 unit width and half of
  // the height that follows from it.
  EXPECT_NEAR(GF::Instance->ScreenWorldSize().y, expectedSize, 1e-3f);

  // The canvas is not refitted by itself; an explicit refit for another screen follows it.
  world->GetScreen().SetSize(c.height, c.width);
  // Width and height are swapped, so 1080 x 2340 becomes 2340 x 1080 with an aspect of about 2.17.
  // The match must then go from 0 to 1 in both width cases; the 1080 x 1920 case already had 1, so
  // it shows only that the value holds.
  GF::Instance->FitCanvas();
  EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 1.0f) << "a landscape screen is always wider than the design";
}

// The first screen has exactly the canvas's design aspect, and that tie counts as a fit by height.
// The last one, 750 / 1334 = 0.5622, lies just under 0.5625 and already goes by width.
INSTANTIATE_TEST_SUITE_P(ExampleScreens, CanvasFit,
                         ::testing::Values(FitCase{1080, 1920, 1.0f, game::ScreenFitMode::Height},
                                           FitCase{1080, 2340, 0.0f, game::ScreenFitMode::Width},
                                           FitCase{750, 1334, 0.0f, game::ScreenFitMode::Width}),
                         [](const auto& test) {
                           // The suffix becomes part of the test's name, as in 1080x1920.
                           // GoogleTest requires it to be unique and made of letters, digits and
                           // underscores.
                           return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

// Sends known viewport points through the camera into the world and back onto the canvas. The
// canvas coordinates have their origin in the centre, so the corners land at plus and minus half
// its size.
TEST_F(StartScene, WorldPointsOfTheUiCameraMapOntoTheCanvas) {
  world->GetScreen().SetSize(1080, 2340);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  ASSERT_NE(GF::UICamera, nullptr);
  const eng::Camera& camera = *GF::UICamera;
  // The screen is as wide as the reference resolution, so matching by width gives a scale of 1 and
  // the canvas size equals the pixel size.
  const eng::Vec2 size = GF::Instance->canvasRoot->Size();
  EXPECT_NEAR(size.x, 1080.0f, 0.5f) << "matched by width";
  EXPECT_NEAR(size.y, 2340.0f, 0.5f);

  struct Case {
    eng::Vec2 viewport;
    eng::Vec2 expected;
  };
  // The last case is off both axes with opposite signs, which would expose swapped or mirrored
  // coordinates: (0.25, 0.75) becomes (-270, 585) on the 1080 x 2340 canvas.
  for (const Case& k : {Case{{0.5f, 0.5f}, {0.0f, 0.0f}}, Case{{0.0f, 0.0f}, -size * 0.5f},
                        Case{{1.0f, 1.0f}, size * 0.5f}, Case{{0.25f, 0.75f}, {-size.x * 0.25f, size.y * 0.25f}}}) {
    // The depth of 50 does not affect the expected x and y, since the camera is orthographic.
    const eng::Vec3 point = camera.ViewportToWorldPoint({k.viewport.x, k.viewport.y, 50.0f});
    const eng::Vec2 p = GF::World2ScreenPoint(camera, point);
    EXPECT_NEAR(p.x, k.expected.x, 0.05f) << k.viewport.x << "," << k.viewport.y;
    EXPECT_NEAR(p.y, k.expected.y, 0.05f) << k.viewport.x << "," << k.viewport.y;
  }
}

TEST_F(StartScene, BuiltinViewsPointAtTheirNodes) {
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  game::BuiltinViewComponent* views = GF::BuiltinView;
  ASSERT_NE(views, nullptr);
  // All four references are asserted together because the checks below go through them.
  ASSERT_TRUE(views->splashNode && views->loadingNode && views->tipsDialog && views->adLoadingMask);
  ASSERT_NE(views->Joystick(), nullptr);
  EXPECT_NE(views->splashNode->GetComponent<eng::CanvasGroup>(), nullptr) << "the splash fades";
  EXPECT_NE(views->Joystick()->Group(), nullptr);
  EXPECT_FALSE(views->IsAdLoading());
  EXPECT_FALSE(views->loadingNode->ActiveSelf());

  // The tips dialog has the layout the component relies on: title and content under "DialogBG",
  // the no button first, the yes button second, each with its label.
  views->ShowTips(
      "Warning", "Network <color=#FFD700>lost</color>", "Retry", "Quit", [] {}, [] {});
  eng::Node& dialog = *views->tipsDialog;
  ASSERT_NE(dialog.Find("DialogBG/Title"), nullptr);
  ASSERT_NE(dialog.Find("DialogBG/Content"), nullptr);
  // The title was passed as "Warning" and is shown in capitals.
  EXPECT_EQ(dialog.Find("DialogBG/Title")->GetComponent<eng::Text>()->GetText(), "WARNING");
  // Without rich text the colour tag in the message would appear as literal characters.
  EXPECT_TRUE(dialog.Find("DialogBG/Content")->GetComponent<eng::Text>()->RichText());
  const std::vector<eng::Button*> buttons = dialog.GetComponentsInChildren<eng::Button>(true);
  // The exact count matters, since the buttons are then taken by index: 0 is the no button with
  // the second label passed, 1 the yes button with the first.
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->GetNode().Name(), "NoButton");
  EXPECT_EQ(buttons[0]->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), "Quit");
  EXPECT_EQ(buttons[1]->GetNode().Name(), "YesButton");
  EXPECT_EQ(buttons[1]->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), "Retry");

  // The mask sorts above the form groups (depth x 100), the splash above it, and the tips above all:
  // a failure during start-up shows over the splash that covers it.
  auto order = [](const eng::Ref<eng::Node>& n) { return n->GetComponent<eng::Canvas>()->SortingOrder(); };
  // The topmost form group is Tips with depth 2, hence 200. The strict comparisons that follow
  // chain mask, splash and tips, so no two of them may share an order.
  EXPECT_GT(order(views->adLoadingMask), 200);
  EXPECT_GT(order(views->splashNode), order(views->adLoadingMask));
  EXPECT_GT(order(views->tipsDialog), order(views->splashNode));
}

}  // namespace
