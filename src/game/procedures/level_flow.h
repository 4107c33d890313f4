// What the menu, game and game-over phases share: the new-level flags, the level analytics events and
// the visible report of a phase that can not go on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

struct LevelFlow {
  // "NEW_LV{n}": true until the game-over of level n's first attempt; an absent flag reads as true.
  static std::string NewLevelKey(int gameLevel);
  static bool IsNewLevel(int gameLevel);
  static void SetNewLevel(int gameLevel, bool isNew);
  // The largest LevelTable id; 0 without a level table.
  static int LargestLevelId();
  // A first attempt counts only while the game level still names a row of its own (not a repeat).
  static bool IsFirstAttempt(int gameLevel);
  // An analytics event with "levelID" = the decimal text of `levelId`; nothing without the ads component.
  static void SendLevelEvent(std::string_view eventName, int levelId);
  // Tells the player through the start scene's tips view; `onYes` runs from its button (none: the
  // button only closes it).
  static void ShowProblem(const std::string& content, std::function<void()> onYes = nullptr);
};

}  // namespace game
