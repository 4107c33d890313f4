// The result screen: the win or the loss panel, the money balance and a reward of 10. "CLAIM" adds the
// reward to the money at once, flies coins from the reward text to the diamond node and counts the
// shown balance up, then goes on to the next level; "RETRY" goes on without claiming. Every button
// is dead while the claim runs. Going on asks the running procedure's NextLevelStep. The back key acts
// as "CLAIM" (the screen has no other way back). The second button's label says where it goes: the
// same level again after a loss ("Retry"), the next one after a win ("Next level").
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

namespace game {

class GameOverUIForm : public UIFormBase {
 public:
  static constexpr int kRewardNum = 10;
  static constexpr int kRewardCoins = 30;
  static constexpr float kCountDelaySeconds = 1.0f;
  // The claim goes on by itself after this long when the coins never arrive (no coin can be shown),
  // so the player is never stuck on the screen.
  static constexpr float kClaimTimeoutSeconds = 4.0f;
  // Makes "GameOverUIForm" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Ref<eng::Text> moneyText;
  // 0: the loss panel, 1: the win panel.
  std::vector<eng::Ref<eng::Node>> panels;
  eng::Ref<eng::Text> rewardNumText;
  eng::Ref<eng::Node> diamondNode;
  // The label of the "RETRY" button.
  eng::Ref<eng::Text> retryText;

  bool IsClaimed() const { return isClaimed_; }
  bool AnimDoing() const { return animDoing_; }
  bool IsWin() const { return isWin_; }
  int RewardNum() const { return rewardNum_; }

  void OnOpen(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnLanguageChanged() override;
  void OnButtonClick(UIFormBase& sender, const std::string& btId) override;

  void SetMoneyText(int money);
  // Grants the reward times `multi` once per opening; a second call only runs `onClaimComplete`.
  void ClaimReward(int multi, std::function<void()> onClaimComplete);

 private:
  static void GoToNextLevel();
  void ShowRetryLabel();

  bool isClaimed_ = false;
  bool animDoing_ = false;
  bool isWin_ = false;
  int rewardNum_ = kRewardNum;
  int opening_ = 0;
  eng::Tween balanceCount_;
};

}  // namespace game
