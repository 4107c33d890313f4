/*
 * Renders single notes and drum hits as sample vectors. Each instrument passes RenderVoice a
 * lambda that computes the sample at time t, shaped by an Adsr or by attack-decay envelopes.
 * Oscillators, noise and filters live outside the lambda and advance on each call, so RenderVoice
 * must call it exactly once per sample and in order. Velocity scales the result linearly.
 */
#include "music_instruments.h"

#include <algorithm>
#include <cmath>

#include "envelopes.h"
#include "filters.h"
#include "noise_source.h"
#include "sound_buffer.h"

namespace synth {
namespace {

// Attack, decay to a sustain level while held, then an exponential release.
struct Adsr {
  double attack;
  double decay;
  double sustain;
  double release;

  double Level(double t, double held) const {
    // Freezes attack and decay at the moment of release, so the release continues from the level
    // reached, even when the key was let go during the attack. With the bass shape held for 0.1 s,
    // the level there is about 0.81, and 0.05 s later it is 0.81 / e, about 0.30.
    const double heldFor = std::min(t, held);
    double level =
        heldFor < attack ? heldFor / attack : sustain + (1.0 - sustain) * std::exp(-(heldFor - attack) / decay);
    if (t > held) level *= std::exp(-(t - held) / release);
    return level;
  }
  // Five release time constants leave less than 1 % of the level.
  double Length(double held) const { return held + 5.0 * release; }
};

// Renders `seconds` of `sample(t)` and fades the last few milliseconds to zero, so a cut tail never
// leaves a step in the mix.
template <typename Sample>
Voice RenderVoice(int sampleRate, double seconds, Sample&& sample) {
  Voice voice(SamplesFor(seconds, sampleRate));
  for (std::size_t i = 0; i < voice.size(); ++i) {
    voice[i] = static_cast<float>(sample(static_cast<double>(i) / sampleRate));
  }
  // At 22050 Hz the fade covers 88 samples; a shorter voice is faded over its whole length. The
  // weight counts from the end, so the very last sample is exactly 0.
  const std::size_t fade = std::min(voice.size(), SamplesFor(0.004, sampleRate));
  for (std::size_t i = 0; i < fade; ++i) {
    voice[voice.size() - 1 - i] *= static_cast<float>(fade > 1 ? static_cast<double>(i) / (fade - 1) : 0.0);
  }
  return voice;
}

}  // namespace

Voice RenderKick(int sampleRate, double velocity) {
  Phasor body;
  return RenderVoice(sampleRate, 0.4, [&](double t) {
    // The frequency changes over time, so the phase has to be accumulated; sin(2 pi f(t) t) would
    // bend the pitch wrongly.
    return velocity * std::sin(body.Step(Glide(t, 150.0, 48.0, 0.03), sampleRate)) * AttackDecay(t, 0.001, 0.12);
  });
}

Voice RenderSnare(int sampleRate, double velocity, std::uint64_t seed) {
  NoiseSource noise(seed);
  StateVariableFilter band;
  band.SetParams(1800.0, 0.7, sampleRate);
  Phasor tone;
  return RenderVoice(sampleRate, 0.3, [&](double t) {
    const double rattle = band.Process(noise.Next()).band * AttackDecay(t, 0.001, 0.06);
    const double skin = std::sin(tone.Step(190.0, sampleRate)) * AttackDecay(t, 0.001, 0.04);
    return velocity * (1.6 * rattle + 0.4 * skin);
  });
}

Voice RenderHat(int sampleRate, double velocity, std::uint64_t seed) {
  NoiseSource noise(seed);
  StateVariableFilter high;
  high.SetParams(7000.0, 0.7, sampleRate);
  return RenderVoice(sampleRate, 0.09, [&](double t) {
    return velocity * high.Process(noise.Next()).high * AttackDecay(t, 0.0005, 0.018);
  });
}

Voice RenderBass(int sampleRate, int pitch, double seconds, double velocity) {
  static constexpr Adsr kShape{0.005, 0.15, 0.6, 0.05};
  const double hz = MidiToHz(pitch);
  Phasor phase;
  // Phone speakers hardly play the fundamental, so the second and third harmonics carry the line.
  return RenderVoice(sampleRate, kShape.Length(seconds), [&](double t) {
    const double p = phase.Step(hz, sampleRate);
    return velocity * kShape.Level(t, seconds) * (std::sin(p) + 0.5 * std::sin(2.0 * p) + 0.25 * std::sin(3.0 * p));
  });
}

Voice RenderPad(int sampleRate, int pitch, double seconds, double velocity) {
  static constexpr Adsr kShape{0.25, 0.5, 0.85, 0.4};
  // Five cents is a factor of about 1.0029, or 1.27 Hz at 440 Hz, so the three voices drift slowly
  // against each other.
  static constexpr double kDetuneCents[] = {-5.0, 0.0, 5.0};
  const double hz = MidiToHz(pitch);
  Phasor phases[3];
  Phasor octave;
  return RenderVoice(sampleRate, kShape.Length(seconds), [&](double t) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
      sum += std::sin(phases[i].Step(hz * std::pow(2.0, kDetuneCents[i] / 1200.0), sampleRate));
    sum += 0.2 * std::sin(octave.Step(2.0 * hz, sampleRate));
    return velocity * kShape.Level(t, seconds) * sum / 3.0;
  });
}

Voice RenderPluck(int sampleRate, int pitch, double velocity) {
  const double hz = MidiToHz(pitch);
  Phasor phase;
  return RenderVoice(sampleRate, 0.6, [&](double t) {
    const double p = phase.Step(hz, sampleRate);
    return velocity *
           (std::sin(p) * AttackDecay(t, 0.002, 0.12) + 0.4 * std::sin(2.0 * p) * AttackDecay(t, 0.002, 0.05) +
            0.1 * std::sin(3.0 * p) * AttackDecay(t, 0.002, 0.03));
  });
}

Voice RenderLead(int sampleRate, int pitch, double seconds, double velocity) {
  static constexpr Adsr kShape{0.01, 0.2, 0.65, 0.08};
  const double hz = MidiToHz(pitch);
  const double nyquist = 0.5 * sampleRate;
  Phasor phase;
  Phasor vibrato;
  return RenderVoice(sampleRate, kShape.Length(seconds), [&](double t) {
    // Vibrato fades in on held notes only; short notes stay plain and crisp.
    const double depthCents = 8.0 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
    // At full depth the pitch swings by a factor of about 1.0046, roughly 2 Hz at 440 Hz. The
    // depth is 0 up to 0.15 s and full from 0.35 s.
    const double bend = std::pow(2.0, depthCents * std::sin(vibrato.Step(5.5, sampleRate)) / 1200.0);
    const double p = phase.Step(hz * bend, sampleRate);
    // A soft, triangle-like tone: odd harmonics falling with 1/n^2 plus a touch of the octave.
    double sum = 0.15 * std::sin(2.0 * p);
    for (int n = 1; n <= 7; n += 2) {
      // Skips harmonics that would alias: at a rate of 22050 Hz, the 7th harmonic of a 1760 Hz
      // note lies at 12320 Hz, above the limit of 11025 Hz, and is left out.
      if (n * hz < nyquist) sum += std::sin(n * p) / (n * n);
    }
    return velocity * kShape.Level(t, seconds) * sum;
  });
}

Voice RenderBell(int sampleRate, int pitch, double velocity) {
  const double hz = MidiToHz(pitch);
  return RenderVoice(sampleRate, 1.0, [&](double t) {
    // The upper partial is not a whole multiple of the pitch, so it takes its phase straight from
    // t; 2.76 times a wrapped phase would jump.
    return velocity * (std::sin(kTwoPi * hz * t) * AttackDecay(t, 0.002, 0.3) +
                       0.25 * std::sin(kTwoPi * 2.76 * hz * t) * AttackDecay(t, 0.002, 0.08));
  });
}

}  // namespace synth
