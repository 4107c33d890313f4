// The settings, rating and common dialogs on their shipped templates, and the jar widget.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "forms_fixture.h"
#include "framework/components/debugger_component.h"
#include "framework/setting/setting_manager.h"
#include "game/core/fsm_extension.h"
#include "game/progress/setting_extension.h"
#include "game/ui/color_jar_item.h"
#include "game/ui/common_dialog.h"
#include "game/ui/setting_dialog.h"
#include "game/ui/star_rating_dialog.h"

namespace {

using game::Const;
using game::GF;
using game::SettingExtension;
using game::UIViews;

// Every test starts the whole game to the menu first, then opens the dialog it needs over it.
class Dialogs : public forms_test::FormsFixture {
 protected:
  static bool Muted(Const::SoundGroup group) { return SettingExtension::GetMediaMute(*GF::Setting, group); }
};

TEST_F(Dialogs, SoundToggleSwitchesSoundAndMusicTogetherAndShowsTheSoundSwitchAlone) {
  ASSERT_TRUE(StartGame()) << Complaints();
  // Sound and Music start out different on purpose: if the toggle read Music as well, it could not
  // show as on.
  SettingExtension::SetMediaMute(*GF::Setting, Const::SoundGroup::Sound, false);
  SettingExtension::SetMediaMute(*GF::Setting, Const::SoundGroup::Music, true);
  SettingExtension::SetMediaMute(*GF::Setting, Const::SoundGroup::Vibrate, true);
  auto* dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  ASSERT_EQ(dialog->settingTgs.size(), 2u);
  eng::Toggle& sound = *dialog->settingTgs[0];
  eng::Toggle& vibrate = *dialog->settingTgs[1];
  EXPECT_TRUE(sound.IsOn()) << "from the Sound switch alone";
  EXPECT_FALSE(vibrate.IsOn());
  // A toggle's target graphic is its off picture, so it is enabled exactly when the toggle is not
  // on.
  EXPECT_TRUE(vibrate.TargetGraphic()->Enabled()) << "the off look shows while muted";
  EXPECT_FALSE(sound.TargetGraphic()->Enabled());

  // Music was muted already, so this step shows the change for Sound; switching on again below
  // shows that Music follows too.
  sound.SetIsOn(false);
  EXPECT_TRUE(Muted(Const::SoundGroup::Sound));
  EXPECT_TRUE(Muted(Const::SoundGroup::Music));
  EXPECT_TRUE(sound.TargetGraphic()->Enabled());
  sound.SetIsOn(true);
  EXPECT_FALSE(Muted(Const::SoundGroup::Sound));
  EXPECT_FALSE(Muted(Const::SoundGroup::Music));
  vibrate.SetIsOn(true);
  EXPECT_FALSE(Muted(Const::SoundGroup::Vibrate));
  EXPECT_FALSE(vibrate.TargetGraphic()->Enabled());
}

// Taps are 0.1 s apart, and the time between the opening and the first tap decides how many are
// needed.
TEST_F(Dialogs, VersionLineNamesTheBuildAndQuickTapsSwitchTheDebuggerWindow) {
  ASSERT_TRUE(StartGame()) << Complaints();
  ASSERT_NE(GF::Debugger, nullptr);
  auto* dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  EXPECT_EQ(dialog->versionText->GetText(), " v" + std::string(eng::Application::Version()));

  struct Case {
    float pauseFirst;  // seconds between the opening and the first tap
    int taps;
    int switches;
  };
  // After a 1 s pause six taps do nothing and the seventh switches the window. With a pause of
  // only 0.1 s, twelve taps switch it twice.
  for (const Case& c : {Case{1.0f, 7, 1}, Case{0.1f, 12, 2}, Case{1.0f, 6, 0}}) {
    // Closes the dialog left from before, so each case counts its taps on a fresh opening.
    game::UIExtension::CloseUIForms(*GF::UI, "Dialog");
    Frame();
    dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
    ASSERT_NE(dialog, nullptr);
    const bool before = GF::Debugger->ActiveWindow();
    int switches = 0;
    bool state = before;
    // The length and the step are equal, so the whole pause passes in a single frame.
    Run(c.pauseFirst, c.pauseFirst);
    for (int i = 0; i < c.taps; ++i) {
      dialog->OnClickVersionText();
      // Changes are counted as they happen, because two switches bring the window back to where it
      // began and a comparison at the end would miss them.
      if (GF::Debugger->ActiveWindow() != state) {
        ++switches;
        state = GF::Debugger->ActiveWindow();
      }
      Frame(0.1f);
    }
    EXPECT_EQ(switches, c.switches) << c.taps << " taps, the first " << c.pauseFirst << " s after the opening";
    // Undoes an odd number of switches so the next case starts from the same window state.
    GF::Debugger->SetActiveWindow(before);
  }
}

TEST_F(Dialogs, HomeOutsideALevelOnlyClosesTheSettings) {
  ASSERT_TRUE(StartGame()) << Complaints();
  // Kept to compare by address: the same procedure object afterwards means that HOME changed no
  // procedure.
  fw::ProcedureBase* menu = game::FsmExtension::GetCurrentProcedure(*GF::Fsm);
  auto* dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  // The id is taken before the click because the dialog should be gone afterwards, and its pointer
  // must not be used to ask.
  const int id = dialog->SerialId();
  Run(0.5f);
  dialog->ClickUIButton("HOME");
  Run(0.4f);
  EXPECT_FALSE(GF::UI->HasUIForm(id));
  EXPECT_EQ(game::FsmExtension::GetCurrentProcedure(*GF::Fsm), menu);
}

TEST_F(Dialogs, RatingOpensWithFiveStarsAndRatingAnyNumberStoresTheFlag) {
  ASSERT_TRUE(StartGame()) << Complaints();
  auto* dialog = Show<game::StarRatingDialog>(UIViews::StarRateDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  ASSERT_EQ(dialog->star_bts.size(), 5u);
  // Draws the stars as text from their Checkmark children, so a rating of two reads "**...".
  auto lit = [&] {
    std::string out;
    for (const auto& star : dialog->star_bts) out += star->GetNode().Find("Checkmark")->ActiveSelf() ? '*' : '.';
    return out;
  };
  EXPECT_EQ(dialog->Star(), 5);
  EXPECT_EQ(lit(), "*****");
  EXPECT_NE(dialog->tipText->GetText().find("Ore Rush"), std::string::npos) << dialog->tipText->GetText();

  // The list counts from zero, so index 1 is the second star and gives a rating of 2.
  dialog->star_bts[1]->OnClick().Invoke();
  EXPECT_EQ(dialog->Star(), 2);
  EXPECT_EQ(lit(), "**...");
  // Choosing a star stores nothing yet; only RATE does.
  EXPECT_FALSE(GF::Setting->GetBool("RATED_FIVE", false));
  const int id = dialog->SerialId();
  dialog->ClickUIButton("RATE");
  // The flag is set although only two stars were given, and at once, before a frame runs.
  EXPECT_TRUE(GF::Setting->GetBool("RATED_FIVE", false));
  Run(0.4f);
  EXPECT_FALSE(GF::UI->HasUIForm(id));

  // A new opening lights all five again.
  dialog = Show<game::StarRatingDialog>(UIViews::StarRateDialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(lit(), "*****");
}

TEST_F(Dialogs, CommonDialogShowsItsParametersAndRunsTheChosenActionThenCloses) {
  ASSERT_TRUE(StartGame()) << Complaints();
  struct Case {
    bool negative;
    bool showClose;
    int click;
  };
  // Button 0 is the negative one and button 1 the positive one. Without a negative action button 0
  // is hidden, so that case clicks only button 1.
  for (const Case& c : {Case{false, false, 1}, Case{true, true, 0}, Case{true, true, 1}}) {
    int positives = 0, negatives = 0;
    auto parms = game::NewUIParms();
    parms->Set(game::UIParmKey::Title, std::string("Notice"));
    // An int is passed on purpose: the content has to show it as the text "42".
    parms->Set(game::UIParmKey::Content, 42);
    parms->Set(game::UIParmKey::ShowClose, c.showClose);
    parms->Set(game::UIParmKey::PositiveAction, game::UIAction([&] { ++positives; }));
    // Leaving the key out is what hides the negative button; there is no separate switch for it.
    if (c.negative) parms->Set(game::UIParmKey::NegativeAction, game::UIAction([&] { ++negatives; }));
    auto* dialog = Show<game::CommonDialog>(UIViews::CommonDialog, parms);
    ASSERT_NE(dialog, nullptr) << Complaints();
    SCOPED_TRACE(testing::Message() << "negative " << c.negative << ", click " << c.click);
    EXPECT_EQ(dialog->title->GetText(), "Notice");
    EXPECT_EQ(dialog->content->GetText(), "42");
    EXPECT_EQ(dialog->buttons[0]->GetNode().ActiveSelf(), c.negative);
    // ShowClose does not hide the close button, it only decides whether it can be pressed.
    EXPECT_TRUE(dialog->closeBt->GetNode().ActiveSelf());
    EXPECT_EQ(dialog->closeBt->Interactable(), c.showClose);
    const int id = dialog->SerialId();
    dialog->buttons[c.click]->OnClick().Invoke();
    EXPECT_EQ(positives, c.click == 1 ? 1 : 0);
    EXPECT_EQ(negatives, c.click == 0 ? 1 : 0);
    Run(0.4f);
    EXPECT_FALSE(GF::UI->HasUIForm(id));
  }
}

// The jar is put together by hand from bare nodes instead of a template, so the test fills in each
// reference the widget uses.
TEST_F(Dialogs, JarFillsSmoothlyInOneSecondPunchesOnceAndThenShowsItsFullLook) {
  eng::Node* jar = world->CreateNode("Jar");
  auto* item = jar->AddComponent<game::ColorJarItem>();
  eng::Node* fill = world->CreateNode("Fill", jar);
  item->fillProgressImg.Reset(fill->AddComponent<eng::Image>());
  item->fillProgressImg->SetFillAmount(0.0f);
  eng::Node* full = world->CreateNode("Full", jar);
  eng::Node* notFull = world->CreateNode("NotFull", jar);
  item->fullShowImgs.emplace_back(full->AddComponent<eng::Image>());
  item->fullHideImgs.emplace_back(notFull->AddComponent<eng::Image>());
  // The same image is both the fill and the part that takes the colour, which is why the last
  // check reads the colour from the fill.
  item->varColorImgs.emplace_back(fill->GetComponent<eng::Image>());
  item->jarNode.Reset(jar);
  // Sets the not-full look to start from, so the later change to the full look is the widget's own
  // doing.
  item->RefreshImgs(false);

  item->SetProgress(1.0f, true);
  Run(0.2f);
  EXPECT_GT(jar->LocalScale().x, 1.1f) << "the punch";
  Run(0.3f);
  // Halfway through the second, on the default easing.
  EXPECT_GT(item->fillProgressImg->FillAmount(), 0.2f);
  // The bounds are wide because an eased fill need not be at 0.5 after half its time; they only
  // show that it is under way.
  EXPECT_LT(item->fillProgressImg->FillAmount(), 0.95f);
  EXPECT_FALSE(full->ActiveSelf()) << "not full before the fill arrives";
  // Brings the total to 1.1 s, just past the one-second fill, when the punch must have settled as
  // well.
  Run(0.6f);
  EXPECT_FLOAT_EQ(item->fillProgressImg->FillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(jar->LocalScale().x, 1.0f);
  EXPECT_TRUE(full->ActiveSelf());
  EXPECT_FALSE(notFull->ActiveSelf());

  // No frame runs between this call and the checks, so the fill and the look must both change
  // within the call.
  item->SetProgress(0.5f, false);
  EXPECT_FLOAT_EQ(item->fillProgressImg->FillAmount(), 0.5f) << "at once without smoothing";
  EXPECT_FLOAT_EQ(jar->LocalScale().x, 1.0f) << "no punch when the value falls";
  EXPECT_TRUE(notFull->ActiveSelf());
  item->SetColor(eng::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(item->fillProgressImg->Color(), eng::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
