#include "loop_mix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mastering.h"

namespace {

TEST(LoopMixTest, VoicePastTheEndWrapsToTheStart) {
  synth::LoopMix mix(10);
  mix.Add(8, {1.0f, 2.0f, 3.0f, 4.0f}, 0.5);
  mix.Add(23, {1.0f}, 1.0);  // starts are taken modulo the length
  const std::vector<float> expected = {1.5f, 2.0f, 0, 1.0f, 0, 0, 0, 0, 0.5f, 1.0f};
  EXPECT_EQ(mix.Samples(), expected);
}

TEST(LoopMixTest, EchoIsTheSteadyStateOfTheLoop) {
  const std::size_t length = 1000;
  const std::size_t delay = 300;
  const double feedback = 0.5;
  const double wet = 0.4;
  synth::LoopMix mix(length);
  mix.Add(900, {1.0f}, 1.0);
  const std::vector<float> dry = mix.Samples();
  synth::ApplyLoopEcho(mix, delay, feedback, wet);
  const std::vector<float>& out = mix.Samples();
  // Taps of the impulse at 900 fall on 200, 500, 800, ... and after ten taps back on 900 itself,
  // so in the steady state each tap also carries all the rounds before it.
  const double rounds = 1.0 / (1.0 - std::pow(feedback, 10));
  EXPECT_NEAR(out[200], wet * rounds, 1e-6);
  EXPECT_NEAR(out[500], wet * feedback * rounds, 1e-6);
  EXPECT_NEAR(out[800], wet * feedback * feedback * rounds, 1e-6);
  EXPECT_NEAR(out[900], 1.0 + wet * std::pow(feedback, 9) * rounds, 1e-6);
  // Everywhere, including across the seam: echo[n] = wet * dry[n - d] + feedback * echo[n - d].
  for (std::size_t n = 0; n < length; ++n) {
    const std::size_t from = (n + length - delay) % length;
    const double echoHere = out[n] - dry[n];
    const double echoThere = out[from] - dry[from];
    EXPECT_NEAR(echoHere, wet * dry[from] + feedback * echoThere, 1e-6) << "at " << n;
  }
}

TEST(SoftLimitTest, KeepsQuietSamplesAndBendsLoudOnesUpToTheCeiling) {
  synth::SoundBuffer sound;
  sound.samples = {0.0f, 0.3f, -0.5f, 0.6f, -0.8f, 1.5f, -40.0f};
  synth::SoftLimit(sound, 0.5, 0.9);
  EXPECT_FLOAT_EQ(sound.samples[1], 0.3f);
  EXPECT_FLOAT_EQ(sound.samples[2], -0.5f);
  for (float x : sound.samples) EXPECT_LE(std::abs(x), 0.9f);
  EXPECT_GT(sound.samples[3], 0.5f);
  EXPECT_LT(sound.samples[4], -sound.samples[3]) << "order and sign are kept";
  EXPECT_GT(sound.samples[5], -sound.samples[4]);
  EXPECT_LT(sound.samples[6], -0.89f);
}

}  // namespace
