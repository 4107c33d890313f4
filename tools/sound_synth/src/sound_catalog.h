// Every sound file the game plays, by the file name the game asks for.
#pragma once

#include <string_view>
#include <vector>

#include "sound_buffer.h"

namespace synth {

struct SoundEntry {
  std::string_view fileName;
  SoundBuffer (*synthesise)();
};

const std::vector<SoundEntry>& SoundCatalog();

}  // namespace synth
