/*
 * Checks the sound catalog from two sides: its names and its audio. The names must match the list
 * the build passes in and cover the sounds named in the weapon table, which is read from the
 * source tree. The audio checks run once per catalog entry, rendering it and measuring level,
 * offset, length and edges, with separate rules for the looping music. A last test compares the
 * length of the music with its score.
 */
#include "sound_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "music_score.h"
#include "music_track.h"
#include "signal_stats.h"

namespace synth {

// Names the parameter in failure messages instead of dumping its bytes.
void PrintTo(const SoundEntry& entry, std::ostream* out) { *out << entry.fileName; }

}  // namespace synth

namespace {

// A set drops duplicates, so comparing its size with the catalog's shows whether a name occurs
// twice.
std::set<std::string> CatalogNames() {
  std::set<std::string> names;
  for (const synth::SoundEntry& e : synth::SoundCatalog()) names.insert(std::string(e.fileName));
  return names;
}

// Empty cells between tabs are kept, so column positions hold: "a", tab, tab, "b" gives three
// cells. An empty cell at the very end is dropped, so a row can come out shorter than the header.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  return cells;
}

// The sounds the weapon table names: the ShootSound and ExpSound cells of every data row.
std::set<std::string> WeaponTableSounds() {
  // If the file can't be opened the loop below reads nothing and the result is empty, which the
  // calling test treats as a failure.
  std::ifstream file(std::string(ORE_SOURCE_DIR) + "/assets/DataTable/WeaponTable.txt");
  std::set<std::string> sounds;
  std::vector<std::size_t> columns;
  std::string line;
  while (std::getline(file, line)) {
    // With CRLF line ends the last cell would otherwise keep the carriage return and match neither
    // a column title nor a file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> cells = SplitTabs(line);
    // Rows whose first cell is "#" hold no data. The first of them to contain ShootSound fixes the
    // column positions, and the columns.empty() condition stops later ones from adding to them.
    if (!cells.empty() && cells[0] == "#") {
      for (std::size_t i = 0; i < cells.size() && columns.empty(); ++i) {
        if (cells[i] == "ShootSound") {
          for (std::size_t j = 0; j < cells.size(); ++j) {
            if (cells[j] == "ShootSound" || cells[j] == "ExpSound") columns.push_back(j);
          }
        }
      }
      continue;
    }
    for (std::size_t c : columns) {
      // Short rows and weapons without a sound are skipped. Rows before the header add nothing, as
      // no columns are known yet.
      if (c < cells.size() && !cells[c].empty()) sounds.insert(cells[c]);
    }
  }
  return sounds;
}

TEST(SoundCatalogTest, NamesAreUniqueAndMatchTheBuildOutputs) {
  EXPECT_EQ(CatalogNames().size(), synth::SoundCatalog().size());
  std::set<std::string> fromBuild;
  std::stringstream list(GAME_SOUND_FILES);
  std::string name;
  while (std::getline(list, name, ',')) fromBuild.insert(name);
  // A file the build expects but the tool never writes would re-run the tool on every build.
  EXPECT_EQ(CatalogNames(), fromBuild);
}

TEST(SoundCatalogTest, CoversEverySoundTheGameNames) {
  const std::set<std::string> weaponSounds = WeaponTableSounds();
  // Without this the loop over the table's names would pass with nothing to check.
  ASSERT_FALSE(weaponSounds.empty()) << "weapon table not found or has no sound columns";
  const std::set<std::string> names = CatalogNames();
  for (const std::string& s : weaponSounds) EXPECT_TRUE(names.count(s)) << s;
  for (const char* s : {"MarovinthaleMusic.wav", "ui_click.wav", "add_money.wav", "etfx_explosion_nuke.wav"}) {
    EXPECT_TRUE(names.count(s)) << s;
  }
}

// The parameter is a whole catalog entry, so a sound added to the catalog is tested without any
// change here.
class SoundLevelTest : public ::testing::TestWithParam<synth::SoundEntry> {};

TEST_P(SoundLevelTest, IsAudibleCleanAndRepeatable) {
  const synth::SoundBuffer sound = GetParam().synthesise();
  ASSERT_FALSE(sound.samples.empty());
  EXPECT_TRUE(sound.sampleRate == 22050 || sound.sampleRate == 44100) << sound.sampleRate;
  const synth::SignalStats stats = synth::MeasureSignal(sound.samples);
  EXPECT_LT(stats.peak, 0.9) << "leaves headroom below full scale";
  // -30 dB is an RMS of about 0.032 of full scale.
  EXPECT_GT(synth::ToDecibels(stats.rms), -30.0) << "too quiet to hear";
  EXPECT_LT(std::abs(stats.mean), 1e-3) << "DC offset";
  // The second rendering must equal the first bit for bit, so state that survives a call, such as
  // a noise source kept between runs, would fail here.
  EXPECT_EQ(GetParam().synthesise().samples, sound.samples) << "output must not depend on earlier runs";

  const bool isMusic = GetParam().fileName == "MarovinthaleMusic.wav";
  if (isMusic) {
    EXPECT_GE(sound.Duration(), 30.0);
    // The seam must look like its neighbourhood: no jump larger than the waveform makes just before
    // the end or just after the start.
    const std::vector<float>& x = sound.samples;
    // Collects the largest step between neighbouring samples among the first 63 and the last 63
    // steps. The limit thus follows the waveform and needs no fixed threshold.
    double nearby = 0.0;
    for (std::size_t i = 1; i < 64; ++i) {
      nearby = std::max(
          {nearby, std::abs(double{x[i]} - x[i - 1]), std::abs(double{x[x.size() - i]} - x[x.size() - i - 1])});
    }
    EXPECT_LE(stats.seamStep, nearby);
  } else {
    EXPECT_LE(sound.Duration(), 3.0);
    // Exact zeros, because a one-shot that starts or stops at another value clicks.
    EXPECT_EQ(sound.samples.front(), 0.0f);
    EXPECT_EQ(sound.samples.back(), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundLevelTest, ::testing::ValuesIn(synth::SoundCatalog()),
                         [](const ::testing::TestParamInfo<synth::SoundEntry>& test) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and advises against underscores. The extension goes and
                           // "ui_click.wav" becomes "uiXclick". The results must stay distinct, so
                           // two files differing only in extension would clash.
                           std::string name(test.param.fileName.substr(0, test.param.fileName.find('.')));
                           for (char& c : name) {
                             if (c == '_') c = 'X';
                           }
                           return name;
                         });

TEST(MusicLoopTest, LastsWholeBarsSoTheBeatContinuesAcrossTheSeam) {
  const synth::MusicScore& score = synth::CheerfulScore();
  const synth::SoundBuffer music = synth::SynthMusicLoop(score);
  // A bar is seldom a whole number of samples, so the check allows half a sample, the most that
  // rounding to the nearest one can cost.
  const double barSamples = score.beatsPerBar * score.SecondsPerBeat() * music.sampleRate;
  EXPECT_NEAR(static_cast<double>(music.samples.size()), score.Bars() * barSamples, 0.5);
  // A note may end exactly on the final bar line but not beyond it.
  for (const synth::ScoreNote& n : score.melody) EXPECT_LE(n.beat + n.beats, score.Bars() * score.beatsPerBar);
}

}  // namespace
