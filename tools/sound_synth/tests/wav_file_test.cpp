/*
 * Tests the WAV writer in two stages. The encoder's bytes go through an independent decoder, which
 * checks the header and returns the samples for comparison. The file tests then need to show only
 * that the same bytes reach the disk and that failures are reported.
 */
#include "wav_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "wav_reader.h"

namespace {

synth::SoundBuffer Sound(int rate, std::vector<float> samples) {
  synth::SoundBuffer sound;
  sound.sampleRate = rate;
  sound.samples = std::move(samples);
  return sound;
}

TEST(WavFileTest, HeaderDescribesTheData) {
  // 1001 samples make 2002 data bytes, so an odd sample count still gives an even chunk.
  const std::vector<std::uint8_t> bytes = synth::EncodeWav(Sound(22050, std::vector<float>(1001, 0.0f)));
  std::string why;
  const auto wav = synth_test::DecodeWav(bytes, why);
  ASSERT_TRUE(wav) << why;
  EXPECT_EQ(wav->sampleRate, 22050u);
  EXPECT_EQ(wav->samples.size(), 1001u);
}

TEST(WavFileTest, QuantisesRoundsAndClamps) {
  struct Case {
    float in;
    std::int16_t out;
  };
  // Covers both ends of the range, values beyond it, halves of either sign (16383.5 rounds away
  // from zero) and 1e-5, which scales to 0.33 and rounds to 0.
  const Case cases[] = {{0.0f, 0},       {1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16384},
                        {-0.5f, -16384}, {1.5f, 32767}, {-2.0f, -32767}, {1e-5f, 0}};
  std::vector<float> in;
  for (const Case& c : cases) in.push_back(c.in);
  std::string why;
  const auto wav = synth_test::DecodeWav(synth::EncodeWav(Sound(44100, in)), why);
  ASSERT_TRUE(wav) << why;
  ASSERT_EQ(wav->samples.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(wav->samples[i], cases[i].out) << "input " << cases[i].in;
}

// Gives each test its own directory, named after the test, so that tests running side by side
// don't touch each other's files.
class WavWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("sound_synth_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // Runs after a failed assertion too, so files are not left behind for the next run.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(WavWriteTest, FileHoldsExactlyTheEncodedBytes) {
  const synth::SoundBuffer sound = Sound(44100, {0.0f, 0.25f, -0.75f, 0.1f});
  std::string error;
  ASSERT_TRUE(synth::WriteWav(dir_ / "a.wav", sound, error)) << error;
  std::ifstream file(dir_ / "a.wav", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(onDisk, synth::EncodeWav(sound));
}

TEST_F(WavWriteTest, RefusesWhatItCannotWrite) {
  std::string error;
  // Opening a file does not create its parent directory, so this fails at the open step.
  EXPECT_FALSE(synth::WriteWav(dir_ / "missing_dir" / "a.wav", Sound(44100, {0.0f}), error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the next check proves the second call set its own message.
  error.clear();
  EXPECT_FALSE(synth::WriteWav(dir_ / "empty.wav", Sound(44100, {}), error));
  EXPECT_FALSE(error.empty());
  // An empty sound is refused before the file is opened, so not even an empty file may appear.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.wav"));
}

}  // namespace
