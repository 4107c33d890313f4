// The instruments of the music. Each renders one note from its onset until it has died away; the
// voice always ends at silence, so notes can be laid over each other anywhere in the loop.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

using Voice = std::vector<float>;

Voice RenderKick(int sampleRate, double velocity);
// Noise hits take a seed per hit, so repeated hits are not identical copies.
Voice RenderSnare(int sampleRate, double velocity, std::uint64_t seed);
Voice RenderHat(int sampleRate, double velocity, std::uint64_t seed);

// `seconds` is how long the key is held; the release rings on after it.
Voice RenderBass(int sampleRate, int pitch, double seconds, double velocity);
Voice RenderPad(int sampleRate, int pitch, double seconds, double velocity);
Voice RenderPluck(int sampleRate, int pitch, double velocity);
Voice RenderLead(int sampleRate, int pitch, double seconds, double velocity);
Voice RenderBell(int sampleRate, int pitch, double velocity);

}  // namespace synth
