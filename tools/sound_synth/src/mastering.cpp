/*
 * Each function changes a sound in place and keeps its length. The level functions measure first
 * and then apply one gain, so their result holds only until a later step, such as limiting or
 * fading, changes the samples again.
 */
#include "mastering.h"

#include <algorithm>
#include <cmath>

#include "envelopes.h"
#include "filters.h"
#include "signal_stats.h"

namespace synth {
namespace {

void Scale(SoundBuffer& sound, double gain) {
  for (float& x : sound.samples) x = static_cast<float>(x * gain);
}

}  // namespace

void RemoveDc(SoundBuffer& sound, double cutoffHz) {
  OnePoleHighPass highPass;
  highPass.SetCutoff(cutoffHz, sound.sampleRate);
  for (float& x : sound.samples) x = static_cast<float>(highPass.Process(x));
}

void RemoveMean(SoundBuffer& sound) {
  const double mean = MeasureSignal(sound.samples).mean;
  for (float& x : sound.samples) x = static_cast<float>(x - mean);
}

void ScaleToPeak(SoundBuffer& sound, double peak) {
  const double current = MeasureSignal(sound.samples).peak;
  // A silent or empty sound measures 0 and stays as it is, which avoids dividing by zero.
  if (current > 0.0) Scale(sound, peak / current);
}

void ScaleToRms(SoundBuffer& sound, double rms) {
  const double current = MeasureSignal(sound.samples).rms;
  if (current > 0.0) Scale(sound, rms / current);
}

void SoftLimit(SoundBuffer& sound, double threshold, double ceiling) {
  // A threshold above the ceiling is pulled down to it, which turns the curve into a hard clip.
  // The ceiling must not be negative, since std::clamp needs ordered bounds.
  threshold = std::clamp(threshold, 0.0, ceiling);
  // With threshold 0.5 and ceiling 0.89 the room is 0.39, so a magnitude of 0.89 becomes 0.5 +
  // 0.39 * tanh(1), about 0.80.
  const double room = ceiling - threshold;
  for (float& x : sound.samples) {
    const double magnitude = std::abs(x);
    if (magnitude <= threshold) continue;
    // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
    const double bent = room > 0.0 ? threshold + room * std::tanh((magnitude - threshold) / room) : threshold;
    x = static_cast<float>(std::copysign(bent, x));
  }
}

void FadeEdges(SoundBuffer& sound, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t count = sound.samples.size();
  // Capped at the sound's length; in a short sound the two fades may overlap, and their weights
  // then multiply.
  const std::size_t fadeIn = std::min(SamplesFor(fadeInSeconds, sound.sampleRate), count);
  const std::size_t fadeOut = std::min(SamplesFor(fadeOutSeconds, sound.sampleRate), count);
  for (std::size_t i = 0; i < fadeIn; ++i) {
    sound.samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeIn));
  }
  // The last sample gets weight 0, so the sound ends exactly at silence.
  for (std::size_t i = 0; i < fadeOut; ++i) {
    const double weight = fadeOut > 1 ? static_cast<double>(i) / (fadeOut - 1) : 0.0;
    sound.samples[count - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * weight));
  }
}

}  // namespace synth
