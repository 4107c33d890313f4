// Renders a score into the game's seamless background loop.
#pragma once

#include "music_score.h"
#include "sound_buffer.h"

namespace synth {

// Mono 22.05 kHz keeps the 40 s loop under 2 MB; the music has little above 10 kHz anyway.
inline constexpr int kMusicSampleRate = 22050;

// Exactly the score's length; sample 0 follows the last sample without a seam.
SoundBuffer SynthMusicLoop(const MusicScore& score);

}  // namespace synth
