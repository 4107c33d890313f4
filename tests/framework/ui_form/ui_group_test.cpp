// Stacking within a group: depth and drawing order, the current form, pausing and covering, refocus.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/prefab_instantiator.h"
#include "framework/ui_form/ui_component.h"
#include "ui_form_fixture.h"

namespace ui_form_test {
namespace {

using Groups = UIFormFixture;

TEST_F(Groups, LaterFormsSitAboveAndAreTheCurrentForm) {
  fw::UIForm* a = OpenNow("A", "Low");
  fw::UIForm* b = OpenNow("B", "Low");
  fw::UIForm* c = OpenNow("C", "Low");
  fw::UIGroup* low = ui_.GetUIGroup("Low");
  EXPECT_EQ(low->CurrentUIForm(), c);
  EXPECT_EQ(low->UIFormCount(), 3);
  // Depth counts from 1 at the bottom, and sibling order follows it, so a later form is also drawn
  // above.
  EXPECT_EQ((std::vector<int>{a->DepthInUIGroup(), b->DepthInUIGroup(), c->DepthInUIGroup()}),
            (std::vector<int>{1, 2, 3}));
  EXPECT_LT(a->GetNode().SiblingIndex(), b->GetNode().SiblingIndex());
  EXPECT_LT(b->GetNode().SiblingIndex(), c->GetNode().SiblingIndex());
  // Forms opened above do not move this one, so it has been told its depth just once.
  EXPECT_EQ(Logic(a).depths, (std::vector<int>{1}));

  ui_.CloseUIForm(*c);
  EXPECT_EQ(low->CurrentUIForm(), b);
  // After the close, a is at depth 1 and b at 2. Refocusing swaps them: a moves to the top and is
  // revealed, b drops to 1 and is covered.
  ui_.RefocusUIForm(*a);
  EXPECT_EQ(low->CurrentUIForm(), a);
  EXPECT_EQ(Logic(a).calls.back(), "Reveal");
  // Only the presence of the call is checked here, since the line before already fixes "Reveal" as
  // the last one.
  EXPECT_NE(std::find(Logic(a).calls.begin(), Logic(a).calls.end(), "Refocus"), Logic(a).calls.end());
  EXPECT_GT(a->GetNode().SiblingIndex(), b->GetNode().SiblingIndex());
  EXPECT_EQ(Logic(a).depths, (std::vector<int>{1, 2}));  // told when its place changed
  EXPECT_EQ(b->DepthInUIGroup(), 1);
  EXPECT_EQ(Logic(b).calls.back(), "Cover");
}

TEST_F(Groups, PauseCoveredFormsArePausedUntilTheCoverCloses) {
  struct Case {
    bool pauseCovered;
    std::vector<std::string> belowOnOpen;
    std::vector<std::string> belowOnClose;
    bool belowVisible;
  };
  // The calls nest: a form is covered and then paused, and on the way back resumed before it is
  // revealed. Without pauseCovered the form below stays visible and running, and just the outer
  // pair remains.
  const Case cases[] = {
      {true, {"Cover", "Pause"}, {"Resume", "Reveal"}, false},
      {false, {"Cover"}, {"Reveal"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pauseCovered);
    fw::UIForm* below = OpenNow("A", "Low");
    RecordingForm& logic = Logic(below);
    // Drops the calls from the form's own opening, so that the comparison sees only what the upper
    // form causes.
    logic.calls.clear();
    const int updatesBefore = logic.updates;
    fw::UIForm* top = OpenNow("B", "Low", c.pauseCovered);
    EXPECT_EQ(logic.calls, c.belowOnOpen);
    EXPECT_EQ(below->Paused(), c.pauseCovered);
    EXPECT_TRUE(below->Covered());
    EXPECT_EQ(below->GetNode().ActiveSelf(), c.belowVisible);
    const int updatesCovered = logic.updates;
    Frames(3);
    // Compares two truths: a paused form's counter must stand still over the three frames, and one
    // that is merely covered must have grown.
    EXPECT_EQ(logic.updates > updatesCovered, !c.pauseCovered);  // a paused form does not update
    EXPECT_GE(updatesCovered, updatesBefore);

    logic.calls.clear();
    ui_.CloseUIForm(*top);
    // No frame runs between the close and this check, so the form below has to be restored within
    // the close call itself.
    EXPECT_EQ(logic.calls, c.belowOnClose);
    EXPECT_TRUE(below->GetNode().ActiveSelf());
    EXPECT_FALSE(below->Paused() || below->Covered());
    // Empties the group, so the next case again starts with one form and nothing above it.
    ui_.CloseAllLoadedUIForms();
  }
}

TEST_F(Groups, PausingReachesOnlyTheSameGroupAndEveryFormBelow) {
  // Asset "A" is open twice in this test, here in "High" and later as the pausing form in "Low",
  // so the effect must follow the group and not the asset.
  fw::UIForm* other = OpenNow("A", "High");
  fw::UIForm* bottom = OpenNow("B", "Low");
  fw::UIForm* middle = OpenNow("C", "Low");
  OpenNow("A", "Low", true);
  EXPECT_TRUE(bottom->Paused());
  EXPECT_TRUE(middle->Paused());
  EXPECT_FALSE(other->Paused() || other->Covered());

  // Pausing a whole group reaches its forms although nothing covers them, and lifting the pause
  // restores them.
  ui_.GetUIGroup("High")->SetPause(true);
  EXPECT_TRUE(other->Paused());
  ui_.GetUIGroup("High")->SetPause(false);
  EXPECT_FALSE(other->Paused());
}

TEST_F(Groups, GroupsAreUniqueAndNamed) {
  EXPECT_FALSE(ui_.AddUIGroup("Low"));
  EXPECT_FALSE(ui_.AddUIGroup(""));
  // The two refused names must leave the fixture's own groups, "Low" and "High", as the only ones.
  EXPECT_EQ(ui_.GetAllUIGroups().size(), 2u);
  EXPECT_EQ(ui_.GetUIGroup("High")->Helper()->Depth(), 1);
}

// Keeps the base behaviour and also notes each depth it is given, so a test can see both how often
// and with what value it was called.
class DepthHelper : public fw::UIGroupHelper {
 public:
  void SetDepth(int depth) override {
    fw::UIGroupHelper::SetDepth(depth);
    seen.push_back(depth);
  }
  std::vector<int> seen;
};

TEST(UIComponentTest, GroupsAndTheirHelperComeFromTheSceneFields) {
  // The helper is looked up by the name in the scene text, so it has to be registered before the
  // prefab is instantiated. Helpers and scene components use separate registries.
  fw::UIComponent::Registry().Register<DepthHelper>("DepthHelper");
  eng::ComponentRegistry scene;
  fw::UIComponent::RegisterComponent(scene);
  eng::World world;
  auto prefab = eng::Prefab::Parse(R"({ "name": "UI", "components": [ { "type": "UIComponent",
      "instanceRoot": "Canvas", "groupHelper": "DepthHelper",
      "groups": [ { "name": "UIForm", "depth": 0 }, { "name": "Dialog", "depth": 1 } ] } ],
      "children": [ { "name": "Canvas" } ] })",
                                   "ui scene");
  eng::PrefabInstantiator instantiator(scene);
  eng::Node* root = instantiator.Instantiate(*prefab, world);
  ASSERT_NE(root, nullptr);
  auto* ui = root->GetComponent<fw::UIComponent>();
  ASSERT_NE(ui->Manager(), nullptr);
  fw::UIGroup* dialog = ui->Manager()->GetUIGroup("Dialog");
  ASSERT_NE(dialog, nullptr);
  // The instanceRoot field names the child node under which the group nodes are placed.
  EXPECT_EQ(dialog->Node()->Parent(), root->Find("Canvas"));
  auto* helper = dynamic_cast<DepthHelper*>(dialog->Helper());
  ASSERT_NE(helper, nullptr);
  // One entry means the depth from the scene was passed on exactly once. The later SetDepth adds
  // the second.
  EXPECT_EQ(helper->seen, (std::vector<int>{1}));
  dialog->SetDepth(3);
  EXPECT_EQ(helper->seen, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace ui_form_test
