// What the host tells the game about the application's life.
#pragma once

namespace eng {

enum class AppEvent {
  Quit,             // the main loop ends; the world is still whole
  EnterBackground,  // the system is about to send the app to the background (phones)
  EnterForeground,  // the app is back
};

}  // namespace eng
