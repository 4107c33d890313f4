// A named set of mixer channels ("Sound", "Music") with one volume and one mute switch for all of them.
#pragma once

#include <string>

namespace eng {

struct SoundGroup {
  std::string name;
  int firstChannel = 0;
  int channelCount = 0;
  float volume = 1.0f;  // 0..1
  bool muted = false;   // muted sounds keep playing silently, so unmuting brings looped music back
};

}  // namespace eng
