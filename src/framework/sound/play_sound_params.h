// How one sound is played.
#pragma once

namespace fw {

struct PlaySoundParams {
  bool loop = false;
  // 0..1, times the group's volume.
  float volumeInSoundGroup = 1.0f;
};

}  // namespace fw
