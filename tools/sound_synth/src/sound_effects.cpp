/*
 * Builds each effect sample by sample from a formula in time and hands it back as a finished
 * buffer. A Synth function sets up its oscillators, noise sources and filters as locals, then
 * passes a lambda to Render, which calls it for successive times. The lambda captures those locals
 * by reference and moves them on with each call, so the sound depends on being evaluated once per
 * sample and in order. Finish then evens out the offset, sets the level and fades the edges.
 * Nothing is shared between effects, so they can be made in any order with the same result.
 */
#include "sound_effects.h"

#include <cmath>
#include <vector>

#include "envelopes.h"
#include "filters.h"
#include "mastering.h"
#include "noise_source.h"

namespace synth {
namespace {

constexpr int kRate = kEffectSampleRate;

// SamplesFor turns the length into a sample count, and that count alone decides how often Render
// calls its voice.
SoundBuffer Silence(double seconds) {
  SoundBuffer sound;
  sound.sampleRate = kRate;
  sound.samples.assign(SamplesFor(seconds, kRate), 0.0f);
  return sound;
}

// Sample i is the voice at i / 44100 seconds, so the first is at t = 0 and sample 441 at 0.01 s.
// The voices carry oscillator and filter state from one call to the next. Skipping, repeating or
// reordering calls would change pitch and timbre, so this loop can't be split up or run in
// parallel.
template <typename Voice>
SoundBuffer Render(double seconds, Voice&& voice) {
  SoundBuffer sound = Silence(seconds);
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    sound.samples[i] = static_cast<float>(voice(static_cast<double>(i) / kRate));
  }
  return sound;
}

// Effects are mixed against each other and the music, so each gets its own peak level; the fade-out
// catches whatever a decay leaves at the cut.
SoundBuffer Finish(SoundBuffer sound, double peak, double fadeOutSeconds) {
  // The order matters. Removing the offset can change the highest sample, so the level is set
  // after it. The fade comes last because a later filter could lift the first and last samples off
  // zero again.
  RemoveDc(sound, 15.0);
  ScaleToPeak(sound, peak);
  FadeEdges(sound, 0.0005, fadeOutSeconds);
  return sound;
}

// One overtone of a bell: its frequency as a multiple of the base, its loudness, and its decay as
// a fraction of the base decay.
struct Partial {
  double ratio;
  double gain;
  double decayScale;
};

// A struck bell: the upper partials die away sooner, which is what makes it sound metallic and clean.
double Bell(double t, double hz, double decay) {
  // The last ratio is not a whole number, which gives the inharmonic ring of metal. With a decay
  // of 0.22 the base partial gets 0.22 and the top one 0.22 * 0.25 = 0.055.
  static constexpr Partial kPartials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.0, 0.12, 0.4}, {4.16, 0.06, 0.25}};
  // Callers pass the time since the strike, which is negative until it begins. At t = 0.05 a
  // strike due at 0.16 gets -0.11 and must stay silent.
  if (t < 0.0) return 0.0;
  double sum = 0.0;
  for (const Partial& p : kPartials) {
    sum += p.gain * std::sin(kTwoPi * hz * p.ratio * t) * AttackDecay(t, 0.002, decay * p.decayScale);
  }
  return sum;
}

}  // namespace

SoundBuffer SynthButtonClick() {
  // A fixed seed repeats the same noise on every run, so the rendered samples are reproducible.
  NoiseSource noise(0xC11C0001);
  StateVariableFilter band;
  // The band stays put for the whole click, so it is set once here. Effects whose filter sweeps
  // set it inside the lambda instead.
  band.SetParams(3200.0, 1.2, kRate);
  Phasor tick;
  Phasor body;
  return Finish(Render(0.07,
                       [&](double t) {
                         // The pitch changes as the tick sounds, so the phase is accumulated step
                         // by step. Using sin(2 * pi * f(t) * t) instead would bend the pitch
                         // further than the glide asks for, because the change in f is multiplied
                         // by the elapsed time.
                         const double tickPart =
                             std::sin(tick.Step(Glide(t, 2200.0, 1400.0, 0.012), kRate)) * AttackDecay(t, 0.001, 0.012);
                         const double bodyPart = std::sin(body.Step(720.0, kRate)) * AttackDecay(t, 0.001, 0.02);
                         const double grain = band.Process(noise.Next()).band * AttackDecay(t, 0.0003, 0.003);
                         // These weights set just the balance between the parts, since Finish
                         // rescales the sum to its own peak.
                         return 0.6 * tickPart + 0.35 * bodyPart + 0.3 * grain;
                       }),
                0.45, 0.01);
}

SoundBuffer SynthCoinChime() {
  struct Strike {
    double start;
    double hz;
    double gain;
    double decay;
  };
  // The rising fourth B5 -> E6 reads as "coin"; two quiet high strikes add the sparkle.
  static constexpr Strike kStrikes[] = {{0.000, 987.77, 0.7, 0.05},
                                        {0.075, 1318.51, 1.0, 0.22},
                                        {0.160, 1975.53, 0.25, 0.15},
                                        {0.240, 2637.02, 0.15, 0.12}};
  return Finish(Render(0.8,
                       [&](double t) {
                         double sum = 0.0;
                         // Strikes overlap freely: an earlier one keeps ringing under the next.
                         // The highest partial is 2637.02 * 4.16, about 10970 Hz, which is below
                         // half the sample rate and so does not alias.
                         for (const Strike& s : kStrikes) sum += s.gain * Bell(t - s.start, s.hz, s.decay);
                         return sum;
                       }),
                0.55, 0.05);
}

SoundBuffer SynthCannonShot() {
  NoiseSource noise(0xCA770001);
  StateVariableFilter lowPass;
  Phasor sub;
  Phasor blip;
  return Finish(Render(0.5,
                       [&](double t) {
                         const double thump =
                             std::sin(sub.Step(Glide(t, 170.0, 46.0, 0.045), kRate)) * AttackDecay(t, 0.002, 0.11);
                         // The cutoff is moved before the noise sample goes through, so each
                         // sample is filtered with the setting for its own time.
                         lowPass.SetParams(Glide(t, 2800.0, 250.0, 0.04), 0.7, kRate);
                         const double blast = lowPass.Process(noise.Next()).low * AttackDecay(t, 0.001, 0.045);
                         const double toy =
                             std::sin(blip.Step(Glide(t, 900.0, 300.0, 0.03), kRate)) * AttackDecay(t, 0.001, 0.03);
                         // tanh rounds off the loud start and barely touches the quiet tail: a mix
                         // of 1 gives tanh(1.6) = 0.92, and a mix of 2 only 0.997. Raising the 1.6
                         // makes the shot denser and not simply louder, as Finish fixes the peak
                         // afterwards.
                         return std::tanh(1.6 * (thump + 1.6 * blast + 0.25 * toy));
                       }),
                0.7, 0.05);
}

SoundBuffer SynthRifleShot() {
  NoiseSource noise(0x21F70001);
  StateVariableFilter band;
  Phasor chirp;
  Phasor body;
  return Finish(Render(0.22,
                       [&](double t) {
                         band.SetParams(Glide(t, 4200.0, 1800.0, 0.03), 1.4, kRate);
                         const double crack = band.Process(noise.Next()).band * AttackDecay(t, 0.0005, 0.014);
                         const double phase = chirp.Step(Glide(t, 1700.0, 480.0, 0.025), kRate);
                         // The second sine reuses the phase at three times the speed, so it stays
                         // locked to the chirp as a third harmonic. Whole multiples also stay
                         // continuous if the phase wraps by a full turn.
                         const double zip =
                             (std::sin(phase) + 0.3 * std::sin(3.0 * phase)) * AttackDecay(t, 0.001, 0.035);
                         const double knock =
                             std::sin(body.Step(Glide(t, 260.0, 140.0, 0.03), kRate)) * AttackDecay(t, 0.001, 0.03);
                         return std::tanh(1.3 * (1.4 * crack + 0.45 * zip + 0.35 * knock));
                       }),
                0.55, 0.03);
}

SoundBuffer SynthPlasmaShot() {
  OnePoleLowPass soften;
  soften.SetCutoff(6000.0, kRate);
  Phasor carrier;
  Phasor detuned;
  Phasor modulator;
  return Finish(Render(0.3,
                       [&](double t) {
                         // One pitch drives all three oscillators, so their ratios hold while the
                         // shot falls.
                         const double hz = Glide(t, 1900.0, 240.0, 0.06);
                         // Phase modulation whose depth fades gives the "pew": bright at first, round at the end.
                         const double mod = 2.5 * std::exp(-t / 0.08) * std::sin(modulator.Step(0.5 * hz, kRate));
                         // The two carriers need a phasor each, as they advance at different
                         // speeds. Being 1.2% apart they beat against each other: about 23 times a
                         // second at 1900 Hz, slowing to about 3 at 240 Hz.
                         const double voice = std::sin(carrier.Step(hz, kRate) + mod) +
                                              0.5 * std::sin(detuned.Step(1.012 * hz, kRate) + mod);
                         return soften.Process(voice * AttackDecay(t, 0.002, 0.085));
                       }),
                0.5, 0.03);
}

SoundBuffer SynthHitThud() {
  NoiseSource noise(0x7D0D0001);
  StateVariableFilter lowPass;
  Phasor body;
  return Finish(Render(0.32,
                       [&](double t) {
                         const double drum =
                             std::sin(body.Step(Glide(t, 125.0, 52.0, 0.05), kRate)) * AttackDecay(t, 0.0015, 0.075);
                         lowPass.SetParams(Glide(t, 1400.0, 200.0, 0.02), 0.7, kRate);
                         const double knock = lowPass.Process(noise.Next()).low * AttackDecay(t, 0.0005, 0.02);
                         // The noise is weighted above the drum here, but its envelope is much
                         // shorter, so it shapes the impact and leaves the tail to the drum.
                         return std::tanh(1.5 * (drum + 2.0 * knock));
                       }),
                0.6, 0.04);
}

SoundBuffer SynthHitZap() {
  NoiseSource noise(0x2A900001);
  StateVariableFilter band;
  Phasor buzz;
  Phasor flutter;
  return Finish(Render(0.35,
                       [&](double t) {
                         const double phase = buzz.Step(Glide(t, 520.0, 140.0, 0.08), kRate);
                         // The first four harmonics at roughly 1/n strength approximate a
                         // sawtooth. Stopping there keeps the highest at 4 * 520 = 2080 Hz, well
                         // clear of aliasing.
                         const double saw = std::sin(phase) + 0.5 * std::sin(2.0 * phase) +
                                            0.33 * std::sin(3.0 * phase) + 0.25 * std::sin(4.0 * phase);
                         band.SetParams(Glide(t, 3000.0, 900.0, 0.07), 2.0, kRate);
                         // A fast flutter on the noise makes it crackle like a spark instead of hiss.
                         const double sizzle =
                             band.Process(noise.Next()).band * (0.6 + 0.4 * std::sin(flutter.Step(55.0, kRate)));
                         // The envelope sits inside tanh, so the distortion eases off as the sound
                         // decays. The flutter factor above runs from 0.2 to 1.0, so the sizzle
                         // never cuts out completely.
                         return std::tanh(1.4 * (0.35 * saw + 1.2 * sizzle) * AttackDecay(t, 0.001, 0.07));
                       }),
                0.5, 0.04);
}

SoundBuffer SynthExplosion() {
  // Different seeds keep the roar and the crack from following the same noise sequence.
  NoiseSource roarNoise(0xB0000001);
  NoiseSource crackNoise(0xB0000002);
  StateVariableFilter roarFilter;
  StateVariableFilter crackFilter;
  crackFilter.SetParams(3000.0, 0.8, kRate);
  Phasor sub;
  return Finish(
      Render(2.6,
             [&](double t) {
               const double boom = std::sin(sub.Step(Glide(t, 75.0, 30.0, 0.35), kRate)) * AttackDecay(t, 0.004, 0.6);
               roarFilter.SetParams(Glide(t, 2200.0, 110.0, 0.3), 0.8, kRate);
               // Two slow, unrelated wobbles let the rumble roll instead of just fading.
               const double roll = 1.0 + 0.2 * std::sin(kTwoPi * 4.1 * t) + 0.12 * std::sin(kTwoPi * 6.7 * t + 1.0);
               // The roll factor stays between 0.68 and 1.32, so it swells and dips the roar
               // without silencing it or flipping its sign.
               const double roar = roarFilter.Process(roarNoise.Next()).low * AttackDecay(t, 0.003, 0.7) * roll;
               const double crack = crackFilter.Process(crackNoise.Next()).band * AttackDecay(t, 0.0005, 0.04);
               return std::tanh(1.5 * (boom + 2.5 * roar + 0.5 * crack));
             }),
      0.75, 0.4);
}

}  // namespace synth
