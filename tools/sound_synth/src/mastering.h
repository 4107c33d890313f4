// The last steps every sound goes through: no DC, a chosen level, and nothing that clips.
#pragma once

#include "sound_buffer.h"

namespace synth {

// One-shots: a gentle high-pass, because subtracting the mean would leave a step at both ends.
void RemoveDc(SoundBuffer& sound, double cutoffHz);

// Loops: subtracting the mean shifts every sample alike, so the seam stays where it was.
void RemoveMean(SoundBuffer& sound);

void ScaleToPeak(SoundBuffer& sound, double peak);
void ScaleToRms(SoundBuffer& sound, double rms);

// Leaves samples below `threshold` alone and bends the rest smoothly towards `ceiling`, which no
// sample exceeds. Per sample, so it keeps a loop seamless.
void SoftLimit(SoundBuffer& sound, double threshold, double ceiling);

// Raised-cosine fades at the ends, so a one-shot starts and stops at zero.
void FadeEdges(SoundBuffer& sound, double fadeInSeconds, double fadeOutSeconds);

}  // namespace synth
