/*
 * Arranges a score bar by bar into four wrapping buses for drums, bass, chords and lead, then
 * mixes and masters them. Notes are rendered one at a time and added at their onset, with the
 * balance set by the gain of each Add. Only the lead bus gets the echo, after the whole melody is
 * in it. The drum, bass and arpeggio patterns are fixed to bars of four beats. Seeds and the order
 * of random draws are fixed too, so reordering notes or layers changes their velocities.
 */
#include "music_track.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "loop_mix.h"
#include "mastering.h"
#include "music_instruments.h"
#include "noise_source.h"

namespace synth {
namespace {

constexpr int kRate = kMusicSampleRate;

struct Hit {
  double beat;  // within the bar
  double velocity;
};

struct BassStep {
  double eighth;   // within the bar
  int interval;    // semitones above the chord's root
  double eighths;  // held length
  bool approach;   // replaces the interval with the semitone below the next bar's root
};

const std::vector<BassStep> kBounceBass = {{0, 0, 1.5, false}, {2, 12, 0.8, false}, {3, 0, 0.8, false},
                                           {4, 7, 1.5, false}, {6, 12, 0.8, false}, {7, 7, 0.8, false}};
// Differs from the plain pattern only in the last step, whose interval is ignored because it
// approaches the next chord.
const std::vector<BassStep> kBounceBassFill = {{0, 0, 1.5, false}, {2, 12, 0.8, false}, {3, 0, 0.8, false},
                                               {4, 7, 1.5, false}, {6, 12, 0.8, false}, {7, 0, 0.8, true}};
const std::vector<BassStep> kLightBass = {{0, 0, 3.5, false}, {4, 7, 1.5, false}, {6, 0, 1.5, false}};
const std::vector<BassStep> kLightBassFill = {
    {0, 0, 3.5, false}, {4, 7, 1.5, false}, {6, 0, 0.8, false}, {7, 0, 0.8, true}};

// Arpeggio of the Light groove: indexes into the voicing, 3 being the lowest note an octave up.
constexpr int kArpeggio[] = {0, 1, 2, 3, 2, 1, 0, 1};

class Arranger {
 public:
  explicit Arranger(const MusicScore& score)
      : score_(score),
        length_(SamplesFor(score.Seconds(), kRate)),
        drums_(length_),
        bass_(length_),
        chords_(length_),
        lead_(length_) {}

  // Call once per Arranger: the buses accumulate, so a second call would add every note again.
  SoundBuffer Render() {
    for (const Section& section : score_.sections) {
      // Bars past the last chord are dropped, because the bass and chord layers index the chords
      // by bar.
      for (int bar = section.firstBar; bar < section.firstBar + section.bars && bar < score_.Bars(); ++bar) {
        const bool fill = bar == section.firstBar + section.bars - 1;
        AddDrums(bar, section.groove, fill);
        AddBass(bar, section.groove, fill);
        AddChords(bar, section.groove);
      }
    }
    AddMelody();
    // A dotted-eighth echo gives the dry lead some room without blurring the beat.
    ApplyLoopEcho(lead_, SamplesFor(0.75 * score_.SecondsPerBeat(), kRate), 0.3, 0.25);

    LoopMix master(length_);
    master.Add(drums_, 1.0);
    master.Add(bass_, 1.0);
    master.Add(chords_, 1.0);
    master.Add(lead_, 1.0);
    SoundBuffer sound;
    sound.sampleRate = kRate;
    sound.samples = std::move(master.Samples());
    // The order matters: an offset would count towards the RMS, and scaling after the limiter
    // could push peaks past 0.89 again.
    RemoveMean(sound);
    ScaleToRms(sound, 0.12);
    SoftLimit(sound, 0.5, 0.89);
    return sound;
  }

 private:
  // Rounds from the absolute beat, so errors do not add up: at 120 BPM beat 0.5 rounds from 5512.5
  // to 5513, yet beat 1 is exactly 11025.
  std::size_t At(double beat) const { return SamplesFor(beat * score_.SecondsPerBeat(), kRate); }
  double BarBeat(int bar) const { return static_cast<double>(bar) * score_.beatsPerBar; }
  // Small deterministic velocity changes keep repeated hits from sounding mechanical.
  double Humanise(double velocity) { return velocity * (1.0 + 0.08 * humanise_.Next()); }

  void AddDrums(int bar, Groove groove, bool fill) {
    std::vector<Hit> kicks = {{0, 1.0}, {2, 0.9}};
    std::vector<Hit> snares = {{1, 0.8}, {3, 0.8}};
    std::vector<Hit> hats;
    for (int e = 0; e < 8; ++e) hats.push_back({0.5 * e, e % 2 ? 0.55 : 0.3});
    if (groove == Groove::Light) {
      kicks = {{0, 1.0}, {2.5, 0.6}};
      snares = {{1, 0.5}, {3, 0.6}};
      hats.clear();
      for (int e = 1; e < 8; e += 2) hats.push_back({0.5 * e, 0.45});
    } else if (groove == Groove::Drive) {
      kicks.push_back({2.5, 0.6});
      for (int s = 1; s < 16; s += 2) hats.push_back({0.25 * s, 0.15});
    }
    if (fill) {
      // Removes the snare on beat 3, which must be last in the list, and puts a roll of four
      // sixteenths in its place, with velocities rising from 0.35 to 0.8.
      snares.pop_back();
      for (int s = 0; s < 4; ++s) snares.push_back({3.0 + 0.25 * s, 0.35 + 0.15 * s});
    }
    const double start = BarBeat(bar);
    for (const Hit& h : kicks) drums_.Add(At(start + h.beat), RenderKick(kRate, Humanise(h.velocity)), 0.6);
    for (const Hit& h : snares)
      drums_.Add(At(start + h.beat), RenderSnare(kRate, Humanise(h.velocity), ++hitSeed_), 0.35);
    for (const Hit& h : hats) drums_.Add(At(start + h.beat), RenderHat(kRate, Humanise(h.velocity), ++hitSeed_), 0.14);
  }

  void AddBass(int bar, Groove groove, bool fill) {
    const Chord& chord = score_.chords[bar];
    // The last bar looks ahead to the first, as the loop does. If that opens on a root of 36, the
    // approach note is 35.
    const Chord& next = score_.chords[(bar + 1) % score_.Bars()];
    const bool light = groove == Groove::Light;
    const std::vector<BassStep>& steps =
        light ? (fill ? kLightBassFill : kLightBass) : (fill ? kBounceBassFill : kBounceBass);
    const double eighth = 0.5 * score_.SecondsPerBeat();
    for (const BassStep& step : steps) {
      const int pitch = step.approach ? next.bassRoot - 1 : chord.bassRoot + step.interval;
      const double velocity = Humanise(step.eighth == 0 ? 1.0 : 0.8);
      bass_.Add(At(BarBeat(bar) + 0.5 * step.eighth), RenderBass(kRate, pitch, step.eighths * eighth, velocity), 0.26);
    }
  }

  void AddChords(int bar, Groove groove) {
    const Chord& chord = score_.chords[bar];
    const double start = BarBeat(bar);
    const double barSeconds = score_.beatsPerBar * score_.SecondsPerBeat();
    // Held just short of the bar; the release rings into the next one and, from the last bar, into
    // the first.
    for (int pitch : chord.voicing) chords_.Add(At(start), RenderPad(kRate, pitch, 0.98 * barSeconds, 1.0), 0.07);
    if (groove == Groove::Light) {
      for (int e = 0; e < 8; ++e) {
        const int index = kArpeggio[e];
        // For a voicing of 60, 64, 67 this plays 60, 64, 67, 72, 67, 64, 60, 64.
        const int pitch = index < 3 ? chord.voicing[index] : chord.voicing[0] + 12;
        chords_.Add(At(start + 0.5 * e), RenderPluck(kRate, pitch, Humanise(e % 2 ? 0.7 : 0.9)), 0.12);
      }
      return;
    }
    for (int beat = 0; beat < score_.beatsPerBar; ++beat) {
      // One draw for the whole stab, so its three notes are struck equally hard.
      const double velocity = Humanise(0.8);
      for (int pitch : chord.voicing)
        chords_.Add(At(start + beat + 0.5), RenderPluck(kRate, pitch + 12, velocity), 0.1);
    }
  }

  void AddMelody() {
    const double beatSeconds = score_.SecondsPerBeat();
    for (const ScoreNote& note : score_.melody) {
      // Slightly detached notes keep the line bouncy.
      lead_.Add(At(note.beat), RenderLead(kRate, note.pitch, 0.9 * note.beats * beatSeconds, Humanise(1.0)), 0.3);
      // Goes to the lead bus, so the echo covers the bell too.
      if (InSparkleBar(note.beat)) lead_.Add(At(note.beat), RenderBell(kRate, note.pitch + 12, 1.0), 0.08);
    }
  }

  bool InSparkleBar(double beat) const {
    const int bar = static_cast<int>(beat / score_.beatsPerBar);
    for (const Section& s : score_.sections) {
      if (s.sparkle && bar >= s.firstBar && bar < s.firstBar + s.bars) return true;
    }
    return false;
  }

  const MusicScore& score_;
  // Declared before the buses, because members are initialised in this order and the buses take
  // their size from it.
  std::size_t length_;
  LoopMix drums_;
  LoopMix bass_;
  LoopMix chords_;
  LoopMix lead_;
  NoiseSource humanise_{0x4D555349};
  // Raised before each snare and hat, which share it, so no two hits of a track use the same seed.
  std::uint64_t hitSeed_ = 0x5EED0000;
};

}  // namespace

SoundBuffer SynthMusicLoop(const MusicScore& score) { return Arranger(score).Render(); }

}  // namespace synth
