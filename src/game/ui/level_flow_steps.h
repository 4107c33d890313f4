// The steps of the level flow that screens ask for. The procedure that offers a step implements its
// interface; a form reaches the running procedure through FsmExtension::GetCurrentProcedure and asks
// it only when it offers the step, so a click outside that phase does nothing.
#pragma once

namespace game {

// Leaves a running level for the menu (the settings dialog's "HOME").
class BackHomeStep {
 public:
  virtual ~BackHomeStep() = default;
  virtual void BackHome() = 0;
};

// Goes on from the game-over screen to the menu of the next (or the same) level.
class NextLevelStep {
 public:
  virtual ~NextLevelStep() = default;
  virtual void NextLevel() = 0;
};

// The running procedure as `Step`; null when there is none or it does not offer the step.
template <typename Step>
Step* CurrentProcedureStep();

}  // namespace game
