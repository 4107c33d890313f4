// Services of the device the game runs on: vibration, reachability, opening addresses, and on a phone
// the native toast and sending the app to the background. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/network_reachability.h"

namespace eng {

// What stands in for the hardware behind vibration and opening addresses; an empty function leaves
// that one to the stand-in before, or to the device.
struct DeviceHardware {
  // Braced so that a stand-in may name only the one it replaces.
  std::function<void()> vibrate{};
  std::function<bool(const std::string& url)> openUrl{};
};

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

  // Stand-ins for the hardware for as long as this lives (a test, a host given them in its options).
  // Each function comes from the latest stand-in that has it.
  class StandIn {
   public:
    explicit StandIn(DeviceHardware hardware);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    const DeviceHardware& Hardware() const { return hardware_; }
    const StandIn* Previous() const { return previous_; }

   private:
    DeviceHardware hardware_;
    StandIn* previous_;
  };

  // The host's side: the rumble motor is opened with the window and closed with it.
  static void OpenHaptics();
  static void CloseHaptics();
};

}  // namespace eng
