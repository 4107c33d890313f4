// The game's one-shot effects. Each is soft, short and starts and ends at silence.
#pragma once

#include "sound_buffer.h"

namespace synth {

inline constexpr int kEffectSampleRate = 44100;

SoundBuffer SynthButtonClick();
SoundBuffer SynthCoinChime();
SoundBuffer SynthCannonShot();
SoundBuffer SynthRifleShot();
SoundBuffer SynthPlasmaShot();
SoundBuffer SynthHitThud();
SoundBuffer SynthHitZap();
SoundBuffer SynthExplosion();

}  // namespace synth
