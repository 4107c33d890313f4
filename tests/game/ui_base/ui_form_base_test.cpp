// The game's form base through UIExtension: opening by view id, parameters, animations on unscaled
// time, the back key, buttons, reuse.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui_form/ui_form.h"
#include "game/core/const.h"
#include "ui_base_fixture.h"

namespace ui_base_test {
namespace {

using game::UIExtension;
using game::UIViews;
using Forms = UIBaseFixture;

// The fixture's rows by what they do.
constexpr UIViews kHud = UIViews::GameUIForm;                // UIForm group, fade in, closes at once, back key
// The names are the game's own views, but their behaviour here comes from the fixture's table, so
// a changed row there changes what these tests mean.
constexpr UIViews kFadeDialog = UIViews::SettingDialog;      // fades both ways, back key
constexpr UIViews kInstantDialog = UIViews::StarRateDialog;  // no fades, back key
constexpr UIViews kStuckDialog = UIViews::CommonDialog;      // no fades, back key ignored

TEST_F(Forms, AViewStillLoadingCannotBeShownAgain) {
  // No frame runs between the two calls, which keeps the first request in the loading state.
  const int first = UIExtension::ShowUIForm(ui_, kFadeDialog);
  EXPECT_GT(first, 0);
  EXPECT_TRUE(UIExtension::IsLoadingUIForm(ui_, kFadeDialog));
  eng::LogCapture log;
  EXPECT_EQ(UIExtension::ShowUIForm(ui_, kFadeDialog), -1);
  // The refusal is silent, unlike a missing row, which logs an error.
  EXPECT_TRUE(log.Entries().empty());
  Run(0.1f);
  // Exactly one instance shows that the refused call did not leave a second request behind.
  EXPECT_EQ(ui_.GetUIForms(UIExtension::GetUIFormAssetName(kFadeDialog)).size(), 1u);
  EXPECT_TRUE(UIExtension::HasUIForm(ui_, kFadeDialog));
  // Once open, a second one may be shown.
  EXPECT_GT(UIExtension::ShowUIForm(ui_, kFadeDialog), first);
}

TEST_F(Forms, AViewWithoutARowIsAnError) {
  eng::LogCapture log;
  // The test table holds ids 1 to 6, so 99 finds no row and the call stops before anything is
  // requested.
  EXPECT_EQ(UIExtension::ShowUIForm(ui_, 99), -1);
  EXPECT_TRUE(log.Contains("UI表不存在id:99", eng::LogLevel::Error));
  EXPECT_TRUE(ui_.GetAllLoadingUIFormSerialIds().empty());
}

TEST_F(Forms, RowDefaultsFillOnlyTheKeysTheCallerLeftOut) {
  auto parms = game::NewUIParms();
  // Zero is a given value, not a missing one: it must survive although the row's OpenAnimType is
  // 1.
  parms->Set(game::UIParmKey::OpenAnimType, 0);
  parms->Set(game::UIParmKey::SortOrder, 7);
  PlainForm* form = Show(kFadeDialog, parms);
  ASSERT_NE(form, nullptr);
  // The defaults are written into the caller's own object. Passing that object to another showing
  // would carry them along as if the caller had given them.
  EXPECT_EQ(form->UIParms(), parms);
  // The row's columns arrive as the keys' types: read as anything else they would be absent.
  EXPECT_EQ(parms->Get(game::UIParmKey::OpenAnimType, -1), 0);
  // The fallback of -1 occurs in no row, so getting 1 proves that the row's value was stored.
  EXPECT_EQ(parms->Get(game::UIParmKey::CloseAnimType, -1), 1);
  EXPECT_EQ(parms->Get(game::UIParmKey::EscapeClose, false), true);
  // The caller's 7 wins over the row's 200.
  EXPECT_EQ(form->UICanvas()->SortingOrder(), 7);
  EXPECT_TRUE(form->UICanvas()->OverrideSorting());
  // No fade: interactable and opaque in the opening frame.
  EXPECT_TRUE(form->Interactable());
  EXPECT_FLOAT_EQ(form->GetCanvasGroup()->Alpha(), 1.0f);
  EXPECT_TRUE(form->GetUIForm()->PauseCoveredUIForm());
  EXPECT_EQ(form->GetUIForm()->GetUIGroup()->Name(), "Dialog");
  // Stretched over its group.
  auto* rect = form->GetNode().GetComponent<eng::RectTransform>();
  EXPECT_EQ(rect->AnchorMin(), eng::Vec2(0.0f));
  EXPECT_EQ(rect->AnchorMax(), eng::Vec2(1.0f));
  EXPECT_EQ(rect->SizeDelta(), eng::Vec2(0.0f));
}

TEST_F(Forms, FadesRunOnUnscaledTimeWhileTheGameIsPaused) {
  world_.GetTime().SetTimeScale(0.0f);
  const int id = UIExtension::ShowUIForm(ui_, kFadeDialog);
  // Two frames are enough to load and open the form, and leave the fade at its very start.
  Frame();
  Frame();
  auto* form = dynamic_cast<PlainForm*>(ui_.GetUIForm(id)->Logic());
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Interactable());
  // Part of the way through the open fade. The further 0.3 s below brings it to its end, and input
  // is allowed from then on.
  Run(0.2f);
  const float halfway = form->GetCanvasGroup()->Alpha();
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  EXPECT_FALSE(form->Interactable());
  Run(0.3f);
  EXPECT_FLOAT_EQ(form->GetCanvasGroup()->Alpha(), 1.0f);
  EXPECT_TRUE(form->Interactable());

  // Hiding blocks input at once but keeps the form until its fade ends: it is still there after
  // 0.1 s and gone after 0.26 s.
  UIExtension::HideUIForm(ui_, id);
  EXPECT_FALSE(form->Interactable());
  EXPECT_TRUE(ui_.HasUIForm(id));  // fading out
  Run(0.1f);
  EXPECT_TRUE(ui_.HasUIForm(id));
  EXPECT_LT(form->GetCanvasGroup()->Alpha(), 1.0f);
  Run(0.16f);
  EXPECT_FALSE(ui_.HasUIForm(id));
  // Game time has not moved, so both fades can only have advanced on unscaled time.
  EXPECT_FLOAT_EQ(world_.GetTime().GameTime(), 0.0f);
}

TEST_F(Forms, AFormClosedDuringItsFadeSkipsTheFadesEnd) {
  PlainForm* form = nullptr;
  const int id = UIExtension::ShowUIForm(ui_, kFadeDialog);
  Frame();
  Frame();
  form = dynamic_cast<PlainForm*>(ui_.GetUIForm(id)->Logic());
  ASSERT_NE(form, nullptr);
  // This goes to the manager directly instead of through HideUIForm, cutting the open fade short.
  ui_.CloseUIForm(id);
  // Longer than the 0.5 s in which the fade completes elsewhere, so a surviving completion would
  // have made the form interactable.
  Run(0.6f);
  EXPECT_FALSE(form->Interactable());  // the open fade's completion never ran
}

TEST_F(Forms, TheBackKeyClosesOnlyTheTopForm) {
  PlainForm* hud = Show(kHud);
  PlainForm* lower = Show(kInstantDialog);
  PlainForm* upper = Show(kInstantDialog);
  ASSERT_TRUE(hud && lower && upper);
  EXPECT_EQ(UIExtension::GetTopUIFormId(ui_), upper->SerialId());
  // Sounds() first runs the bus, so sounds still queued are delivered and then cleared with the
  // rest.
  Sounds().clear();

  BackFrame();
  EXPECT_FALSE(ui_.HasUIForm(upper->SerialId()));
  EXPECT_TRUE(ui_.HasUIForm(lower->SerialId()));
  EXPECT_TRUE(ui_.HasUIForm(hud->SerialId()));
  // A single click sound: one form acted on the key although three were open.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ui_click.wav"}));

  BackFrame();
  EXPECT_FALSE(ui_.HasUIForm(lower->SerialId()));
  EXPECT_TRUE(ui_.HasUIForm(hud->SerialId()));
  // BackFrame clears the press after its frame, so an ordinary frame must not see it again.
  Frame();  // no key, nothing closes
  EXPECT_TRUE(ui_.HasUIForm(hud->SerialId()));
  BackFrame();  // now the HUD is the top form and its row lets the key close it
  EXPECT_FALSE(ui_.HasUIForm(hud->SerialId()));
}

TEST_F(Forms, AFormWithoutEscapeCloseKeepsTheKeyFromTheFormsBelow) {
  PlainForm* dialog = Show(kInstantDialog);
  PlainForm* stuck = Show(kStuckDialog);
  ASSERT_TRUE(dialog && stuck);
  BackFrame();
  EXPECT_TRUE(ui_.HasUIForm(stuck->SerialId()));
  // The top form consumes the key even when it refuses to close; the dialog below would have
  // closed if it had been asked.
  EXPECT_TRUE(ui_.HasUIForm(dialog->SerialId()));
}

TEST_F(Forms, TheTipsGroupNeverCountsAsTop) {
  // With no form open the answer is -1.
  EXPECT_EQ(UIExtension::GetTopUIFormId(ui_), -1);
  PlainForm* hud = Show(kHud);
  UIExtension::ShowToast(ui_, "hello");
  Run(0.06f);
  ASSERT_TRUE(UIExtension::HasUIForm(ui_, UIViews::ToastTips));
  // The toast was opened later and in a deeper group, yet the HUD is still reported as top.
  EXPECT_EQ(UIExtension::GetTopUIFormId(ui_), hud->SerialId());
}

TEST_F(Forms, TemplateButtonsRouteTheirTagsWithAClickSound) {
  // Replaces the fixture's Hud template, and has to happen before Show loads it.
  Write("Hud", R"({ "name": "Hud", "components": [ { "type": "PlainForm" } ], "children": [
      { "name": "Setting", "tag": "SETTING", "components": [ { "type": "Button" } ] },
      { "name": "Plain", "components": [ { "type": "Button" } ] },
      { "name": "Close", "tag": "CLOSE", "components": [ { "type": "Button" } ] } ] })");
  std::vector<std::string> told;
  auto parms = game::NewUIParms();
  parms->Set(game::UIParmKey::OnButtonClick,
             game::UIButtonClickCallback([&told](game::UIFormBase&, const std::string& id) { told.push_back(id); }));
  PlainForm* hud = Show(kHud, parms);
  ASSERT_NE(hud, nullptr);
  Sounds().clear();
  hud->GetNode().Find("Setting")->GetComponent<eng::Button>()->OnClick().Invoke();
  // This button has no tag, so its click reaches neither the form nor the callback and plays no
  // sound.
  hud->GetNode().Find("Plain")->GetComponent<eng::Button>()->OnClick().Invoke();
  EXPECT_EQ(hud->clicks, (std::vector<std::string>{"SETTING"}));
  EXPECT_EQ(told, (std::vector<std::string>{"SETTING"}));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ui_click.wav"}));

  hud->GetNode().Find("Close")->GetComponent<eng::Button>()->OnClick().Invoke();
  EXPECT_FALSE(ui_.HasUIForm(hud->SerialId()));  // close style 0: at once
  EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(Forms, OnShowAndOnHideRunAroundEachOpeningButNotAtShutdown) {
  int shown = 0, hidden = 0;
  // Each opening gets a fresh parameter object with its own callbacks.
  auto parms = [&] {
    auto p = game::NewUIParms();
    p->Set(game::UIParmKey::OnShow, game::UIFormCallback([&shown](game::UIFormBase&) { ++shown; }));
    p->Set(game::UIParmKey::OnHide, game::UIAction([&hidden] { ++hidden; }));
    return p;
  };
  PlainForm* form = Show(kInstantDialog, parms());
  EXPECT_EQ(shown, 1);
  UIExtension::HideUIForm(ui_, form->SerialId());
  // This row has no close fade, so OnHide has run without a frame in between.
  EXPECT_EQ(hidden, 1);
  Show(kInstantDialog, parms());
  // The second form is still open here; shutting down must not count as hiding it.
  ui_.Shutdown();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hidden, 1);
}

TEST_F(Forms, AReusedFormGetsThisOpeningsValues) {
  auto first = game::NewUIParms();
  first->Set(game::UIParmKey::SortOrder, 3);
  first->Set(game::UIParmKey::EscapeClose, false);
  PlainForm* form = Show(kFadeDialog, first);
  Run(0.5f);
  ASSERT_TRUE(form->Interactable());
  // Closing through the manager frees the instance at once, so the next Show can take it.
  ui_.CloseUIForm(form->SerialId());

  PlainForm* again = Show(kFadeDialog);
  // The same pointer proves the reuse, without which the checks below would say nothing about
  // leftover values.
  ASSERT_EQ(again, form);
  EXPECT_NE(again->UIParms(), first);
  // The row's values are back: 200 instead of the earlier 3, and the back key allowed again.
  EXPECT_EQ(again->UICanvas()->SortingOrder(), 200);
  EXPECT_TRUE(again->IsOnEscape());
  EXPECT_FALSE(again->Interactable());  // fading in again
  EXPECT_LT(again->GetCanvasGroup()->Alpha(), 1.0f);
  Run(0.5f);
  EXPECT_TRUE(again->Interactable());
}

TEST_F(Forms, TheTopBarMovesBelowANotchOfAtLeastOnePixel) {
  Write("Bar", R"({ "name": "Bar", "components": [ { "type": "PlainForm", "topBar": "Top" } ],
      "children": [ { "name": "Top" } ] })");
  struct Case {
    float safeHeight;
    float expectedY;
  };
  // The bar moves down by 960 minus the safe height: 959.5 leaves 0.5, under one pixel, so it
  // stays; 959 gives -1 and 900 gives -60.
  const Case cases[] = {{960.0f, 0.0f}, {959.5f, 0.0f}, {959.0f, -1.0f}, {900.0f, -60.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.safeHeight);
    world_.GetScreen().SetSize(540, 960);
    world_.GetScreen().SetSafeArea({0, 0, 540, c.safeHeight});
    // A new manager per case, so each case builds (and fits) a new instance.
    fw::UIManager ui(world_, registry_);
    ui.SetResourceManager(&resources_);
    ui.AddUIGroup("UIForm");
    // Opened by asset path with no table row or parameters, so the fitting must not rely on
    // either.
    const int id = ui.OpenUIForm("Assets/MainGame/Prefabs/UI/Bar.prefab", "UIForm");
    for (int i = 0; i < 3 && ui.IsLoadingUIForm(id); ++i) {
      // Frame() updates the fixture's manager, so this one is driven by hand in the same order.
      world_.Step(0.02f);
      resources_.Update();
      ui.Update(0.02f, 0.02f);
    }
    ASSERT_TRUE(ui.HasUIForm(id));
    auto* form = dynamic_cast<PlainForm*>(ui.GetUIForm(id)->Logic());
    ASSERT_NE(form->TopBar(), nullptr);
    EXPECT_EQ(form->TopBar()->AnchoredPosition(), eng::Vec2(0.0f, c.expectedY));
    ui.Shutdown();
  }
}

TEST_F(Forms, GroupCanvasesSortByDepth) {
  // The canvas order is the group's depth times 100: depths 0, 1 and 2 give 0, 100 and 200.
  for (auto [name, order] : {std::pair{"UIForm", 0}, std::pair{"Dialog", 100}, std::pair{"Tips", 200}}) {
    auto* helper = dynamic_cast<game::CustomUIGroupHelper*>(ui_.GetUIGroup(name)->Helper());
    ASSERT_NE(helper, nullptr) << name;
    EXPECT_TRUE(helper->CachedCanvas()->OverrideSorting());
    EXPECT_EQ(helper->CachedCanvas()->SortingOrder(), order) << name;
  }
  // The canvas follows a depth change immediately, with no frame needed: 4 gives 400.
  ui_.GetUIGroup("Dialog")->SetDepth(4);
  EXPECT_EQ(
      dynamic_cast<game::CustomUIGroupHelper*>(ui_.GetUIGroup("Dialog")->Helper())->CachedCanvas()->SortingOrder(),
      400);
}

TEST_F(Forms, ClosingByViewAndGroup) {
  Show(kInstantDialog);
  Show(kHud);
  // Neither an unknown group nor one that does not hold the view closes anything; the dialog lives
  // in the Dialog group.
  UIExtension::CloseUIForms(ui_, kInstantDialog, "NoSuchGroup");
  UIExtension::CloseUIForms(ui_, kInstantDialog, "UIForm");
  EXPECT_TRUE(UIExtension::HasUIForm(ui_, kInstantDialog));
  UIExtension::CloseUIForms(ui_, kInstantDialog, "");
  EXPECT_FALSE(UIExtension::HasUIForm(ui_, kInstantDialog));
  UIExtension::CloseUIForms(ui_, "UIForm");
  EXPECT_TRUE(ui_.GetAllLoadedUIForms().empty());
}

TEST_F(Forms, WithoutTheUITableNoViewHasAnAsset) {
  // The fixture sets this global again for each test, so clearing it does not reach the others.
  game::GF::DataTable = nullptr;
  eng::LogCapture log;
  EXPECT_EQ(UIExtension::GetUIFormAssetName(kHud), "");
  EXPECT_FALSE(UIExtension::HasUIForm(ui_, kHud));
  EXPECT_TRUE(log.Contains("GetUIFormAssetName is empty.", eng::LogLevel::Warning));
}

}  // namespace
}  // namespace ui_base_test
