// A bot's way from the menu into its level, tapped as a player taps it. A bot that shops and has
// the money for the head start taps the menu's shop button, the head start's button, the confirm
// dialog's positive button and the shop's close button; then, as every bot does, the map, which
// starts the level. Each time its reaction time has passed it looks at the top form and taps what
// that screen asks for, so a tap that went nowhere (a form still fading in) is simply made again.
#pragma once

namespace app {

class PlayerBot;

class MenuRoute {
 public:
  MenuRoute(PlayerBot& bot, bool buysHeadStart, float reactionSeconds);

  // Between frames while the game is on its menu (the shop and its dialog over it); `dt` is the
  // frame's game time.
  void BetweenFrames(float dt);

  // The shop was opened on the way.
  bool VisitedShop() const { return visited_; }

 private:
  bool Affordable() const;
  void Shop();
  void Dialog();
  void Menu();

  PlayerBot& bot_;
  bool buys_;
  float pause_;
  float wait_ = 0.0f;
  bool visited_ = false;
  bool buying_ = false;  // the head start's button was tapped and its dialog is awaited
  int tries_ = 0;        // taps on the head start's button
};

}  // namespace app
