// The written part of the looping music: tempo, one chord per bar, the sections and the melody.
#pragma once

#include <array>
#include <vector>

namespace synth {

// How busy the drums, bass and chord layer are in a section.
enum class Groove {
  Bounce,  // full beat, bouncing bass, off-beat chord stabs
  Light,   // thinner beat, long bass notes, arpeggiated chords
  Drive,   // Bounce plus ghost hats and an extra kick
};

struct Chord {
  int bassRoot;                // MIDI note, second octave
  std::array<int, 3> voicing;  // MIDI notes around middle C, voiced for smooth motion
};

struct Section {
  int firstBar;  // 0-based
  int bars;
  Groove groove;
  bool sparkle;  // doubles the melody with a quiet bell an octave up
};

struct ScoreNote {
  double beat;   // from the start of the track
  double beats;  // written length
  int pitch;     // MIDI note
};

struct MusicScore {
  double bpm = 120.0;
  int beatsPerBar = 4;
  std::vector<Chord> chords;  // one per bar; the count of bars is its size
  std::vector<Section> sections;
  std::vector<ScoreNote> melody;

  int Bars() const { return static_cast<int>(chords.size()); }
  double SecondsPerBeat() const { return 60.0 / bpm; }
  double Seconds() const { return Bars() * beatsPerBar * SecondsPerBeat(); }
};

// Twenty bars in C major, 40 s at 120 BPM. The last bar sits on G so the loop falls back into C.
const MusicScore& CheerfulScore();

}  // namespace synth
