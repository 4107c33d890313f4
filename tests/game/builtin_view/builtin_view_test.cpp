/*
 * Builds a small UI tree under a canvas, hands its nodes to a BuiltinViewComponent and checks how
 * the tips dialog, joystick and splash answer its calls. The fixture makes a fresh world for each
 * test and runs one step, so the tests start with a component that has already started. A button
 * press is simulated by invoking the button's own event, so neither input nor layout takes part.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/builtin_view_component.h"

namespace {

struct BuiltinViews : ::testing::Test {
  // Declared before canvas, whose initialiser already creates a node in this world.
  eng::World world;
  eng::Node* canvas = world.CreateNode("UICanvasRoot");
  game::BuiltinViewComponent* views = nullptr;
  eng::Button* noButton = nullptr;
  eng::Button* yesButton = nullptr;

  eng::Node* Rect(eng::Node& parent, const char* name) {
    return &eng::RectTransform::CreateChild(parent, name)->GetNode();
  }
  // The text sits on a child node, which is why the tests read a button's label through
  // GetComponentInChildren.
  eng::Button* MakeButton(eng::Node& parent, const char* name) {
    eng::Node* b = Rect(parent, name);
    auto* button = b->AddComponent<eng::Button>();
    Rect(*b, "Label")->AddComponent<eng::Text>();
    return button;
  }
  // The path is relative to the dialog, as in "DialogBG/Title". Neither lookup is checked, so it
  // must name a node that has a Text.
  eng::Text* TextAt(const char* path) { return views->tipsDialog->Find(path)->GetComponent<eng::Text>(); }

  void SetUp() override {
    canvas->AddComponent<eng::Canvas>();
    eng::Node* dialog = Rect(*canvas, "TipsDialog");
    eng::Node* bg = Rect(*dialog, "DialogBG");
    Rect(*bg, "Title")->AddComponent<eng::Text>();
    Rect(*bg, "Content")->AddComponent<eng::Text>();
    eng::Node* row = Rect(*bg, "Buttons");
    noButton = MakeButton(*row, "No");
    yesButton = MakeButton(*row, "Yes");
    eng::Node* joystick = Rect(*canvas, "Joystick");
    auto* stick = joystick->AddComponent<eng::Joystick>();

    eng::Node* host = world.CreateNode("BuiltinView");
    // The component's node references are filled in after AddComponent, so the host stays inactive
    // until they are all set.
    host->SetActive(false);
    views = host->AddComponent<game::BuiltinViewComponent>();
    views->tipsDialog = dialog;
    views->splashNode = Rect(*canvas, "Splash");
    views->loadingNode = Rect(*canvas, "Loading");
    views->adLoadingMask = Rect(*canvas, "AdMask");
    views->mJoystick = stick;
    host->SetActive(true);
    // One frame lets the component start; the first test reads the state this leaves behind.
    world.Step(0.02f);
  }

  void Click(eng::Button* b) { b->OnClick().Invoke(); }
};

TEST_F(BuiltinViews, StartHidesTheViewsAndTheJoystick) {
  EXPECT_FALSE(views->splashNode->ActiveSelf());
  EXPECT_FALSE(views->loadingNode->ActiveSelf());
  EXPECT_FALSE(views->IsAdLoading());
  EXPECT_FLOAT_EQ(views->Joystick()->Opacity(), 0.0f);
}

TEST_F(BuiltinViews, TipsShowOnlyTheButtonsWithCallbacks) {
  int no = 0;
  // The yes callback is null and the no callback is set, so only the No button may show, labelled
  // "Quit".
  views->ShowTips("Warning", "Preloading failed", "Retry", "Quit", nullptr, [&] { ++no; });
  EXPECT_TRUE(views->tipsDialog->ActiveSelf());
  // The title is shown in capitals, while the content keeps its case.
  EXPECT_EQ(TextAt("DialogBG/Title")->GetText(), "WARNING");
  EXPECT_EQ(TextAt("DialogBG/Content")->GetText(), "Preloading failed");
  EXPECT_TRUE(noButton->GetNode().ActiveSelf());
  EXPECT_FALSE(yesButton->GetNode().ActiveSelf());
  EXPECT_EQ(noButton->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), "Quit");
  Click(noButton);
  EXPECT_EQ(no, 1);
  EXPECT_FALSE(views->tipsDialog->ActiveSelf());
}

TEST_F(BuiltinViews, TipsWithoutCallbacksStillClose) {
  // With no callback at all the Yes button still shows, since otherwise nothing could close the
  // dialog.
  views->ShowTips("Note", "Hello", "OK", "Cancel");
  EXPECT_FALSE(noButton->GetNode().ActiveSelf());
  ASSERT_TRUE(yesButton->GetNode().ActiveSelf());
  EXPECT_EQ(yesButton->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), "OK");
  Click(yesButton);
  EXPECT_FALSE(views->tipsDialog->ActiveSelf());
}

TEST_F(BuiltinViews, ReopenedTipsDropTheOldHandlers) {
  int first = 0, second = 0;
  views->ShowTips("A", "a", "Yes", "No", [&] { ++first; });
  // Opened again without closing first: one click must reach the second handler alone.
  views->ShowTips("B", "b", "Yes", "No", [&] { ++second; });
  Click(yesButton);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// A retry that fails at once shows its next tips from inside the click: those stay up.
TEST_F(BuiltinViews, TipsShownByAButtonsCallbackStayShown) {
  int restarts = 0;
  views->ShowTips("Tips", "The menu could not be opened.", "Retry", "",
                  [&] { views->ShowTips("Tips", "Still not", "Restart", "", [&] { ++restarts; }); });
  // The callback opens the next tips while this click is still being handled, so hiding the dialog
  // after the callback would close the new one.
  Click(yesButton);
  EXPECT_TRUE(views->tipsDialog->ActiveSelf());
  EXPECT_EQ(TextAt("DialogBG/Content")->GetText(), "Still not");
  EXPECT_EQ(yesButton->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), "Restart");
  Click(yesButton);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(views->tipsDialog->ActiveSelf());
}

TEST_F(BuiltinViews, TipsWithoutBothButtonsStayHiddenAndSayWhy) {
  // One button left, then none: the dialog could never be closed, so it does not show.
  for (eng::Button* gone : {yesButton, noButton}) {
    // The first pass leaves only No, the second leaves neither button.
    world.DestroyImmediate(&gone->GetNode());
    // Each pass starts from a closed dialog, so the check below speaks for this ShowTips alone.
    views->HideTips();
    eng::LogCapture log;
    views->ShowTips("Warning", "Preloading failed", "Retry", "", [] {});
    EXPECT_FALSE(views->tipsDialog->ActiveSelf());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  }
}

TEST_F(BuiltinViews, JoystickSwitch) {
  views->SetEnableJoystick(true);
  EXPECT_TRUE(views->Joystick()->Enabled());
  EXPECT_FLOAT_EQ(views->Joystick()->Opacity(), 1.0f);
  views->SetEnableJoystick(false);
  EXPECT_FALSE(views->Joystick()->Enabled());
  EXPECT_FLOAT_EQ(views->Joystick()->Opacity(), 0.0f);
  EXPECT_TRUE(views->EnableJoystick());  // the node's active state, which the switch leaves alone
}

TEST_F(BuiltinViews, SplashCoversStartUpAndFadesOutOnRealTime) {
  views->ShowSplash(0.5f);
  EXPECT_TRUE(views->splashNode->ActiveSelf());
  // Scaled time now stands still, so only a fade that counts real time can finish.
  world.GetTime().SetTimeScale(0.0f);
  views->HideSplash(0.2f);
  // 5 frames of 0.02 s make 0.1 s, half of the 0.2 s fade.
  world.RunFrames(5, 0.02f);
  EXPECT_TRUE(views->splashNode->ActiveSelf());
  // 11 frames in all make 0.22 s, just past the end of the fade.
  world.RunFrames(6, 0.02f);
  EXPECT_FALSE(views->splashNode->ActiveSelf());
}

}  // namespace
