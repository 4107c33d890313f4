#include "sound_catalog.h"

#include "music_track.h"
#include "sound_effects.h"

namespace synth {
namespace {

SoundBuffer SynthBackgroundMusic() { return SynthMusicLoop(CheerfulScore()); }

}  // namespace

const std::vector<SoundEntry>& SoundCatalog() {
  // The weapon sounds are the ShootSound and ExpSound columns of the weapon table.
  static const std::vector<SoundEntry> catalog = {
      {"MarovinthaleMusic.wav", &SynthBackgroundMusic},
      {"ui_click.wav", &SynthButtonClick},
      {"add_money.wav", &SynthCoinChime},
      {"etfx_explosion_nuke.wav", &SynthExplosion},
      {"shot_cannon.wav", &SynthCannonShot},
      {"shot_rifle.wav", &SynthRifleShot},
      {"shot_laser.wav", &SynthPlasmaShot},
      {"hit_thud.wav", &SynthHitThud},
      {"hit_zap.wav", &SynthHitZap},
  };
  return catalog;
}

}  // namespace synth
