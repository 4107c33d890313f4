/*
 * Runs small procedures through the procedure manager, which works on top of a state machine
 * manager. Initialize takes over the list of procedures, StartProcedure enters one, and from then
 * on FsmManager::Update and Shutdown drive them. The procedures write each callback to a shared
 * journal, whose order one test compares, and hand a value on through the owner's data. Another
 * test asks for a change to a procedure that was not registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/procedure/procedure_manager.h"

namespace {

// Outlives a single test, so a test that compares it clears it first.
std::vector<std::string> gJournal;
constexpr fw::FsmDataKey<std::string> kNextScene{"NextScene"};
// The same text read as another type.
constexpr fw::FsmDataKey<int> kNextSceneNumber{"NextScene"};

// Leaves the scene name in the owner's data on entering, for Second to read after the change.
struct First : fw::ProcedureBase {
  void OnInit(fw::ProcedureOwner&) override { gJournal.push_back("First.Init"); }
  void OnEnter(fw::ProcedureOwner& owner) override {
    gJournal.push_back("First.Enter");
    owner.SetData(kNextScene, "Game");
  }
  void OnUpdate(fw::ProcedureOwner& owner, float, float) override;
  // The flag separates the two ways out: a change to another procedure journals Leave, and the end
  // of the state machine journals Shutdown.
  void OnLeave(fw::ProcedureOwner&, bool isShutdown) override {
    gJournal.push_back(isShutdown ? "First.Shutdown" : "First.Leave");
  }
};

struct Second : fw::ProcedureBase {
  void OnInit(fw::ProcedureOwner&) override { gJournal.push_back("Second.Init"); }
  // The value goes into the journal, so the expected "Second.Enter:Game" proves that data set by
  // First survives the change.
  void OnEnter(fw::ProcedureOwner& owner) override { gJournal.push_back("Second.Enter:" + owner.GetData(kNextScene)); }
  void OnLeave(fw::ProcedureOwner&, bool isShutdown) override {
    gJournal.push_back(isShutdown ? "Second.Shutdown" : "Second.Leave");
  }
};

// Defined down here because it names Second, which is not yet declared inside First.
void First::OnUpdate(fw::ProcedureOwner& owner, float, float) {
  if (owner.CurrentStateTime() >= 0.1f) ChangeState<Second>(owner);
}

TEST(Procedures, RunFromEntranceAndHandOverData) {
  gJournal.clear();
  fw::FsmManager fsms;
  fw::ProcedureManager procedures;
  std::vector<std::unique_ptr<fw::ProcedureBase>> list;
  list.push_back(std::make_unique<First>());
  list.push_back(std::make_unique<Second>());
  ASSERT_TRUE(procedures.Initialize(fsms, std::move(list)));
  // Initialize only registers the procedures; none is current until one is started.
  EXPECT_EQ(procedures.CurrentProcedure(), nullptr);
  ASSERT_TRUE(procedures.StartProcedure<First>());
  EXPECT_FALSE(procedures.StartProcedure<First>());  // already running

  // Two steps of 0.05 s bring First to its 0.1 s limit: it must still be current after this one
  // and have given way after the next.
  fsms.Update(0.05f, 0.05f);
  EXPECT_NE(dynamic_cast<First*>(procedures.CurrentProcedure()), nullptr);
  fsms.Update(0.05f, 0.05f);
  EXPECT_NE(dynamic_cast<Second*>(procedures.CurrentProcedure()), nullptr);
  EXPECT_EQ(procedures.Fsm()->GetData(kNextSceneNumber, -1), -1);  // wrong type reads the fallback

  fsms.Shutdown();
  // Both Inits come before the first Enter, in list order, and First leaves before Second enters.
  const std::vector<std::string> expected = {"First.Init",  "Second.Init",       "First.Enter",
                                             "First.Leave", "Second.Enter:Game", "Second.Shutdown"};
  EXPECT_EQ(gJournal, expected);
}

TEST(Procedures, ChangingToAnUnknownProcedureKeepsTheCurrentOne) {
  struct Lonely : fw::ProcedureBase {
    void OnUpdate(fw::ProcedureOwner& owner, float, float) override { ChangeState<Second>(owner); }
  };
  fw::FsmManager fsms;
  fw::ProcedureManager procedures;
  std::vector<std::unique_ptr<fw::ProcedureBase>> list;
  // Second is deliberately not in the list, so the change Lonely asks for has no target.
  list.push_back(std::make_unique<Lonely>());
  ASSERT_TRUE(procedures.Initialize(fsms, std::move(list)));
  ASSERT_TRUE(procedures.StartProcedure<Lonely>());
  fsms.Update(0.02f, 0.02f);
  EXPECT_NE(dynamic_cast<Lonely*>(procedures.CurrentProcedure()), nullptr);
}

}  // namespace
