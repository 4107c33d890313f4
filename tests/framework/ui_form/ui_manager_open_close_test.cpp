// Opening, closing, cancelling, failing and reusing forms.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "ui_form_fixture.h"

namespace ui_form_test {
namespace {

using OpenClose = UIFormFixture;

TEST_F(OpenClose, OpeningCompletesOnALaterFrameWithItsSerialId) {
  // The text is wrapped in std::string because any_cast needs the exact stored type; a bare
  // literal would be stored as a character pointer and the cast further down would throw.
  const int a = ui_.OpenUIForm(Asset("A"), "Low", 0, false, std::string("hello"));
  const int b = ui_.OpenUIForm(Asset("B"), "Low");
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(ui_.IsLoadingUIForm(a));
  EXPECT_TRUE(ui_.IsLoadingUIForm(Asset("A")));
  EXPECT_FALSE(ui_.HasUIForm(a));

  // Both openings complete within these frames in the order of the requests, so A is opened first
  // and then covered by B.
  Frames(3);
  ASSERT_TRUE(ui_.HasUIForm(a));
  EXPECT_FALSE(ui_.IsLoadingUIForm(a));
  EXPECT_TRUE(ui_.HasUIForm(Asset("A")));
  fw::UIForm* form = ui_.GetUIForm(a);
  EXPECT_EQ(form->SerialId(), a);
  EXPECT_EQ(form->UIFormAssetName(), Asset("A"));
  EXPECT_EQ(form->GetUIGroup()->Name(), "Low");
  EXPECT_EQ(std::any_cast<std::string>(form->UserData()), "hello");
  EXPECT_EQ(Logic(form).calls, (std::vector<std::string>{"Init", "Open", "Cover"}));  // B opened above it
  EXPECT_TRUE(form->Logic()->Available());
  EXPECT_TRUE(form->GetNode().ActiveSelf());
  EXPECT_EQ(opened, (std::vector<int>{a, b}));
}

TEST_F(OpenClose, AReusedOrCachedAssetStillCompletesOnALaterFrame) {
  fw::UIForm* first = OpenNow("A", "Low");
  ui_.CloseUIForm(*first);
  const int again = ui_.OpenUIForm(Asset("A"), "Low");
  // Updates the UI manager alone, with no world step in between. Even with the asset at hand the
  // request must stay pending, so a caller has its serial id before the opening is reported.
  ui_.Update(0.0f, 0.0f);  // same frame: not yet
  EXPECT_TRUE(ui_.IsLoadingUIForm(again));
  Frame();
  EXPECT_TRUE(ui_.HasUIForm(again));
}

TEST_F(OpenClose, ClosingFiresTheEventAndPoolsTheInstanceForTheNextOpening) {
  fw::UIForm* form = OpenNow("A", "Low");
  const int first = form->SerialId();
  ui_.CloseUIForm(first, std::string("bye"));
  // Closing takes effect inside the call: the form is gone from the manager, inactive and pooled.
  // Only the event waits for the bus in the next frame.
  EXPECT_FALSE(ui_.HasUIForm(first));
  EXPECT_FALSE(ui_.IsValidUIForm(form));
  EXPECT_FALSE(form->GetNode().ActiveSelf());
  EXPECT_FALSE(form->Logic()->Available());
  EXPECT_EQ(ui_.PooledCount(Asset("A")), 1u);
  Frame();
  EXPECT_EQ(closed, (std::vector<int>{first}));

  fw::UIForm* again = OpenNow("A", "High");
  // The old pointer can still be compared and used because closing keeps the instance. It comes
  // back with a new serial id and is moved under the other group's node.
  ASSERT_EQ(again, form);  // the same instance
  EXPECT_NE(again->SerialId(), first);
  EXPECT_TRUE(ui_.IsValidUIForm(again));
  EXPECT_EQ(again->GetUIGroup()->Name(), "High");
  EXPECT_EQ(again->GetNode().Parent(), ui_.GetUIGroup("High")->Node());
  // Init belongs to the instance and happens once; each further use adds only Open and Close.
  EXPECT_EQ(Logic(again).calls, (std::vector<std::string>{"Init", "Open", "Close", "Open"}));
  EXPECT_EQ(ui_.PooledCount(Asset("A")), 0u);
}

TEST_F(OpenClose, ClosingALoadingFormCancelsIt) {
  const int id = ui_.OpenUIForm(Asset("A"), "Low");
  ui_.CloseUIForm(id);
  EXPECT_FALSE(ui_.IsLoadingUIForm(id));
  // Gives the read time to finish, to show that a cancelled opening produces neither a form nor a
  // success or failure event.
  Frames(3);
  EXPECT_FALSE(ui_.HasUIForm(id));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(ui_.GetAllLoadedUIForms().empty());

  const int loading = ui_.OpenUIForm(Asset("B"), "Low");
  ui_.CloseAllLoadingUIForms();
  Frames(3);
  EXPECT_FALSE(ui_.HasUIForm(loading));
}

TEST_F(OpenClose, FailuresAreEventsOrMinusOne) {
  Write("NoLogic", R"({ "name": "NoLogic" })");
  Write("Broken", "{ not json");
  eng::LogCapture log;
  // These three are accepted and get serial ids, because their faults show only on loading; each
  // ends in a failure event. An unknown group or an empty asset name is refused in the call with
  // -1 and fires nothing.
  const int missing = ui_.OpenUIForm(Asset("Missing"), "Low");
  const int noLogic = ui_.OpenUIForm(Asset("NoLogic"), "Low");
  const int broken = ui_.OpenUIForm(Asset("Broken"), "Low");
  EXPECT_EQ(ui_.OpenUIForm(Asset("A"), "NoSuchGroup"), -1);
  EXPECT_EQ(ui_.OpenUIForm("", "Low"), -1);
  Frames(3);
  EXPECT_EQ(failed, (std::vector<int>{missing, noLogic, broken}));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(ui_.GetAllLoadedUIForms().empty());
  EXPECT_EQ(ui_.GetUIGroup("Low")->Node()->ChildCount(), 0u);  // nothing half-built is left
  // At least one error for each of the five attempts: three failed loads and two refusals.
  EXPECT_GE(log.Count(eng::LogLevel::Error), 5);
}

TEST_F(OpenClose, SeveralOpeningsOfOneAssetMakeSeveralInstances) {
  const int a1 = ui_.OpenUIForm(Asset("A"), "Low");
  const int a2 = ui_.OpenUIForm(Asset("A"), "Low");
  Frames(3);
  ASSERT_EQ(ui_.GetUIForms(Asset("A")).size(), 2u);
  // Sharing one asset must not mean sharing one form; each request gets an instance of its own.
  EXPECT_NE(ui_.GetUIForm(a1), ui_.GetUIForm(a2));
  EXPECT_EQ(ui_.GetUIForm(Asset("A")), ui_.GetUIForm(a1));  // the first opened
}

TEST_F(OpenClose, ClosingAnUnknownOrClosedFormIsIgnored) {
  fw::UIForm* form = OpenNow("A", "Low");
  ui_.CloseUIForm(*form);
  // Capturing begins after the valid close, so the two warnings belong to the repeated close and
  // the unknown id. The event of the valid close is still queued and is the one counted after the
  // frame.
  eng::LogCapture log;
  ui_.CloseUIForm(*form);
  ui_.CloseUIForm(12345);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  Frame();
  EXPECT_EQ(closed.size(), 1u);
}

TEST_F(OpenClose, AFormThatClosesItselfWhileOpeningReportsBoth) {
  // Derives from RecordingForm, so its calls are recorded as usual. It closes its form from inside
  // OnOpen, which makes the manager handle a close while it is still opening that form.
  class SelfClosing : public RecordingForm {
   public:
    void OnOpen(const std::any& u) override {
      RecordingForm::OnOpen(u);
      GetUIForm()->Manager()->CloseUIForm(*GetUIForm());
    }
  };
  registry_.Register<SelfClosing>("SelfClosing");
  Write("Self", R"({ "name": "Self", "components": [ { "type": "SelfClosing" } ] })");
  fw::UIForm* below = OpenNow("A", "Low");
  const int id = ui_.OpenUIForm(Asset("Self"), "Low");
  Frames(3);
  EXPECT_FALSE(ui_.HasUIForm(id));
  // The opening is reported even though the form is already closed again, so listeners get a
  // matching pair of events.
  EXPECT_EQ(opened.back(), id);
  EXPECT_EQ(closed, (std::vector<int>{id}));
  EXPECT_EQ(ui_.GetUIGroup("Low")->CurrentUIForm(), below);
  EXPECT_EQ(Logic(below).calls, (std::vector<std::string>{"Init", "Open"}));  // never covered
}

TEST_F(OpenClose, ShutdownClosesEveryFormAsShutdownAndDestroysInstances) {
  fw::UIForm* a = OpenNow("A", "Low");
  RecordingForm& logic = Logic(a);
  // Sets up the three states that shutdown has to deal with: A is open, B is closed and pooled,
  // and C is still loading.
  fw::UIForm* b = OpenNow("B", "Low");
  ui_.CloseUIForm(*b);
  const int loading = ui_.OpenUIForm(Asset("C"), "Low");
  ui_.Shutdown();
  // Read before the next frame, because this reference points into an instance that shutdown gives
  // up.
  EXPECT_EQ(logic.calls.back(), "CloseShutdown");
  EXPECT_FALSE(ui_.IsLoadingUIForm(loading));
  EXPECT_TRUE(ui_.GetAllLoadedUIForms().empty());
  Frame();
  EXPECT_EQ(ui_.GetUIGroup("Low")->Node()->ChildCount(), 0u);
  // Openings of A and B and the ordinary close of B are all that is reported: the shutdown close
  // of A and the cancelled C add no event.
  EXPECT_TRUE(opened.size() == 2u && closed.size() == 1u);
}

}  // namespace
}  // namespace ui_form_test
