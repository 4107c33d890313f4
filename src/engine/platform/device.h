// Services of the device the game runs on: vibration, reachability, opening addresses, and on a phone
// the native toast and sending the app to the background. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/network_reachability.h"

namespace eng {

class Device {
 public:
  // One short vibration where the device has a rumble motor (a phone's vibrator counts); else nothing.
  static void Vibrate();

  static NetworkReachability Reachability();
  static bool IsInternetReachable() { return Reachability() != NetworkReachability::NotReachable; }

  // Web pages, mail and the store only (see url_policy.h); false, and logged, for anything else or
  // when the system can not open it.
  static bool OpenUrl(std::string_view url);

  // The phone's own toast; false where there is none, so the game shows its own toast form.
  static bool ShowNativeToast(std::string_view text, float seconds);
  // Sends the app to the background; false where that is not possible, so the game quits instead.
  static bool MoveTaskToBack();

  // Stand-ins for the hardware (tests, the debugger); an empty function puts the device back.
  static void SetVibrator(std::function<void()> vibrate);
  static void SetUrlOpener(std::function<bool(const std::string& url)> open);

  // The host's side: the rumble motor is opened with the window and closed with it.
  static void OpenHaptics();
  static void CloseHaptics();
};

}  // namespace eng
