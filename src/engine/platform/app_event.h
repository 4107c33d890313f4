// What the host tells the game about the application's life.
#pragma once

namespace eng {

enum class AppEvent {
  Quit,             // the main loop ends; the world is still whole
  EnterBackground,  // the system is about to send the app to the background (phones)
  EnterForeground,  // the app is back
  // The window lost the keyboard focus: the host holds the world still (it steps it with no time, so
  // the game and its UI stand where they are and the frame is still drawn) until FocusGained.
  FocusLost,
  FocusGained,
};

}  // namespace eng
