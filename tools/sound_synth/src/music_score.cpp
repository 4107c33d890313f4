/*
 * Holds the tune as constant tables and turns them into one MusicScore. The tables must agree on
 * the bars: chords and sections count them from 0, the melody table from 1, and MakeScore converts
 * the latter to beats from the start of the track. CheerfulScore builds the result on first use
 * and hands out the same object afterwards.
 */
#include "music_score.h"

namespace synth {
namespace {

// MIDI note numbers, unscoped so that they convert to the plain int pitch in the melody table.
enum Note : int {
  C5 = 72,
  D5 = 74,
  E5 = 76,
  F5 = 77,
  G5 = 79,
  A5 = 81,
  B5 = 83,
  C6 = 84,
  D6 = 86,
  E6 = 88,
};

// Bass root first, then the voicing. From C to G the upper notes move 60 to 59 and 64 to 62 while
// 67 stays, so the chords change without leaps.
const Chord kC{36, {60, 64, 67}};
const Chord kG{43, {59, 62, 67}};
const Chord kAm{45, {57, 60, 64}};
const Chord kF{41, {57, 60, 65}};
const Chord kEm{40, {59, 64, 67}};
const Chord kDm{38, {57, 62, 65}};

struct BarNote {
  int bar;  // 1-based, as a musician counts
  // Counted from 0 within the bar, unlike the bar number.
  double beat;
  double beats;
  int pitch;
};

// A and its answer A' share their first half; B climbs higher over a lighter beat; the closing A''
// starts from the top and walks back down to D, a step below the opening E.
constexpr BarNote kMelody[] = {
    {1, 0, 1, E5},     {1, 1, .5, G5},    {1, 1.5, .5, E5},  {1, 2, 1, C5},      {1, 3, .5, D5},    {1, 3.5, .5, E5},
    {2, 0, 1, D5},     {2, 1, 1, G5},     {2, 2, .5, F5},    {2, 2.5, .5, E5},   {2, 3, 1, D5},     {3, 0, 1, C5},
    {3, 1, .5, E5},    {3, 1.5, 1.5, A5}, {3, 3, .5, G5},    {3, 3.5, .5, E5},   {4, 0, 1.5, F5},   {4, 1.5, .5, E5},
    {4, 2, 1.5, C5},

    {5, 0, 1, E5},     {5, 1, .5, G5},    {5, 1.5, .5, E5},  {5, 2, 1, C5},      {5, 3, .5, D5},    {5, 3.5, .5, E5},
    {6, 0, 1, D5},     {6, 1, 1, G5},     {6, 2, .5, A5},    {6, 2.5, .5, G5},   {6, 3, .5, F5},    {6, 3.5, .5, D5},
    {7, 0, .5, C5},    {7, .5, .5, E5},   {7, 1, 1, A5},     {7, 2, 1, C6},      {7, 3, .5, B5},    {7, 3.5, .5, A5},
    {8, 0, 1, A5},     {8, 1, .5, G5},    {8, 1.5, .5, E5},  {8, 2, 1.5, F5},

    {9, 0, 1, C6},     {9, 1, .5, A5},    {9, 1.5, .5, C6},  {9, 2, .5, A5},     {9, 2.5, 1.5, F5}, {10, 0, 1, D6},
    {10, 1, .5, B5},   {10, 1.5, .5, D6}, {10, 2, .5, B5},   {10, 2.5, 1.5, G5}, {11, 0, 1, B5},    {11, 1, .5, G5},
    {11, 1.5, .5, B5}, {11, 2, 1, E6},    {11, 3, .5, D6},   {11, 3.5, .5, B5},  {12, 0, 1.5, C6},  {12, 1.5, .5, A5},
    {12, 2, 1.75, E5},

    {13, 0, 1, A5},    {13, 1, .5, F5},   {13, 1.5, .5, A5}, {13, 2, 1.5, D6},   {13, 3.5, .5, C6}, {14, 0, 1, B5},
    {14, 1, .5, G5},   {14, 1.5, .5, B5}, {14, 2, 1.5, E6},  {14, 3.5, .5, D6},  {15, 0, .5, C6},   {15, .5, .5, A5},
    {15, 1, .5, F5},   {15, 1.5, .5, A5}, {15, 2, 1, C6},    {15, 3, 1, A5},     {16, 0, 1, B5},    {16, 1, 1, D6},
    {16, 2, .5, G5},   {16, 2.5, .5, A5}, {16, 3, .5, B5},   {16, 3.5, .5, D6},

    {17, 0, 1, E6},    {17, 1, .5, C6},   {17, 1.5, .5, G5}, {17, 2, .5, E5},    {17, 2.5, .5, G5}, {17, 3, 1, C6},
    {18, 0, 1, B5},    {18, 1, .5, D6},   {18, 1.5, .5, B5}, {18, 2, 1, G5},     {18, 3, .5, D5},   {18, 3.5, .5, G5},
    {19, 0, 1, A5},    {19, 1, .5, C6},   {19, 1.5, .5, A5}, {19, 2, 1, F5},     {19, 3, .5, A5},   {19, 3.5, .5, G5},
    {20, 0, 1.5, G5},  {20, 1.5, .5, F5}, {20, 2, 1.5, D5},
};

MusicScore MakeScore() {
  MusicScore score;
  score.chords = {kC, kG, kAm, kF, kC, kG, kAm, kF, kF, kG, kEm, kAm, kDm, kEm, kF, kG, kC, kG, kF, kG};
  // The sections cover bars 0 to 19 without a gap, matching the twenty chords; a bar outside them
  // would get melody only.
  score.sections = {{0, 4, Groove::Bounce, false},
                    {4, 4, Groove::Bounce, false},
                    {8, 4, Groove::Light, false},
                    {12, 4, Groove::Drive, false},
                    {16, 4, Groove::Drive, true}};
  for (const BarNote& n : kMelody) {
    // The G5 on beat 1 of bar 2 lands at (2 - 1) * 4 + 1 = beat 5 of the track.
    score.melody.push_back({(n.bar - 1) * score.beatsPerBar + n.beat, n.beats, n.pitch});
  }
  return score;
}

}  // namespace

const MusicScore& CheerfulScore() {
  static const MusicScore score = MakeScore();
  return score;
}

}  // namespace synth
