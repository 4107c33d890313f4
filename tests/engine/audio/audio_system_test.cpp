/*
 * Tests the audio system against a dummy output driver, with small WAV files written to a
 * temporary directory once for the suite. Each fixture test gets its own open AudioSystem with a
 * two-channel "Sound" group and a one-channel "Music" group, and the expectations about replaced
 * sounds rest on those sizes. Sounds come in by file path, as bytes decoded on a thread and taken
 * over through CollectDecoded, or as encoded bytes that are streamed. The AudioDevice tests build
 * their own systems, because they need Open to fail or two systems to compete for the mixer.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "support/pump_until.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioSystem;
using eng::LogLevel;

// A mono 16-bit PCM file of a soft tone.
void WriteWav(const fs::path& path, float seconds) {
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  // Writes the value's bytes in host order; WAV fields are little-endian, so the header comes out
  // right on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the format chunk, 8
  // of the data chunk's header, then 2 bytes a sample. Two seconds give 44100 samples, 88200 data
  // bytes and a size of 88236.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  // The format chunk has 16 bytes: PCM (1), one channel, the sample rate, bytes per second (22050
  // * 2 = 44100), bytes per sample frame (2) and bits per sample (16). These must agree with each
  // other and with the samples below.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // The sample goes through int16_t first, since converting a negative floating-point value
  // straight to an unsigned type is undefined. The peak of 2000 is far below the 16-bit limit of
  // 32767.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.05))));
}

// Tests never play through real speakers, whoever runs them.
struct DummyAudioDriver : ::testing::Environment {
  // The last argument 0 keeps a value the environment already has.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};
// Registered during static initialization, so it is in place before the tests run and its SetUp
// comes ahead of every suite. GoogleTest takes ownership of the object and deletes it.
const auto* const kDummyAudioDriver = ::testing::AddGlobalTestEnvironment(new DummyAudioDriver);

class Audio : public ::testing::Test {
 protected:
  // Runs once for the suite, as the tests only read these files. The process id in the directory
  // name keeps test processes running at the same time out of each other's files.
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteWav(dir / "ui_click.wav", 2.0f);
    WriteWav(dir / "music.wav", 2.0f);
    // Begins with the right four letters but has no valid header after them, so it can be found
    // and read yet not decoded.
    std::ofstream(dir / "broken.wav") << "RIFF, but not really";
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }
  void SetUp() override {
    audio.AddGroup("Sound", 2);
    audio.AddGroup("Music", 1);
    ASSERT_TRUE(audio.Open());
  }
  static std::string File(const char* name) { return (dir / name).string(); }

  // Static because SetUpTestSuite runs before a fixture object exists; the tests share it.
  static fs::path dir;
  AudioSystem audio;
};
fs::path Audio::dir;

TEST_F(Audio, PlayStopAndIds) {
  // Looping keeps the sound from ending by itself, so only the Stop below can change what
  // IsPlaying says.
  eng::SoundId click = audio.Play(File("ui_click.wav"), "Sound", {.loop = true});
  ASSERT_GT(click, 0);
  EXPECT_TRUE(audio.IsPlaying(click));
  EXPECT_EQ(audio.PlayingCount("Sound"), 1);
  audio.Stop(click);
  EXPECT_FALSE(audio.IsPlaying(click));
  EXPECT_EQ(audio.PlayingCount("Sound"), 0);
  audio.Stop(click);  // twice is harmless

  eng::SoundId again = audio.Play(File("ui_click.wav"), "Sound");
  // Ids grow and are not handed out again, so an old id can't come to mean a newer sound. 0 stands
  // for no sound.
  EXPECT_GT(again, click);
  EXPECT_TRUE(audio.IsPlaying(again));
  EXPECT_FALSE(audio.IsPlaying(0));
}

TEST_F(Audio, StoppingAnEndedSoundSparesTheNewerSoundOnItsChannel) {
  // "Music" has one channel: the second track takes it over.
  eng::SoundId first = audio.Play(File("music.wav"), "Music", {.loop = true});
  eng::SoundId second = audio.Play(File("music.wav"), "Music", {.loop = true});
  EXPECT_FALSE(audio.IsPlaying(first));
  // The stale id must be checked against what the channel plays now; stopping by channel alone
  // would silence the second track.
  audio.Stop(first);
  EXPECT_TRUE(audio.IsPlaying(second));
}

TEST_F(Audio, FullGroupReplacesItsOldestSound) {
  eng::SoundId a = audio.Play(File("ui_click.wav"), "Sound", {.loop = true});
  eng::SoundId b = audio.Play(File("ui_click.wav"), "Sound", {.loop = true});
  // Both channels are taken by a and b, so the third sound evicts a, the one started first.
  eng::SoundId c = audio.Play(File("ui_click.wav"), "Sound", {.loop = true});
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_TRUE(audio.IsPlaying(c));
  EXPECT_EQ(audio.PlayingCount("Sound"), 2);
  EXPECT_EQ(audio.PlayingCount("Music"), 0);  // a full group never spills into another
}

TEST_F(Audio, GroupVolumeAndMuteApplyToPlayingAndLaterSounds) {
  eng::SoundId music = audio.PlayMusic(File("music.wav"));
  eng::SoundId click = audio.Play(File("ui_click.wav"), "Sound", {.loop = true, .volume = 0.5f});
  // The applied volume is the sound's own volume times its group's: 1.0 * 1.0 for the music and
  // 0.5 * 1.0 for the click. Halving the "Sound" group below gives 0.5 * 0.5 = 0.25 and leaves the
  // music alone.
  EXPECT_NEAR(audio.AppliedVolume(music), 1.0f, 0.01f);
  EXPECT_NEAR(audio.AppliedVolume(click), 0.5f, 0.01f);

  audio.SetGroupVolume("Sound", 0.5f);
  EXPECT_NEAR(audio.AppliedVolume(click), 0.25f, 0.01f);
  EXPECT_NEAR(audio.AppliedVolume(music), 1.0f, 0.01f);

  // A muted group keeps playing silently; unmuting brings the looped track back at its volume.
  audio.SetGroupMute("Music", true);
  EXPECT_TRUE(audio.GroupMute("Music"));
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_EQ(audio.AppliedVolume(music), 0.0f);
  // Without a group argument the track goes to "Music", whose single channel it takes from the
  // first one. It starts at volume 0 because the mute belongs to the group, not to the sound that
  // was playing when it was set.
  eng::SoundId next = audio.PlayMusic(File("music.wav"));
  EXPECT_FALSE(audio.IsPlaying(music));
  EXPECT_EQ(audio.AppliedVolume(next), 0.0f);
  audio.SetGroupMute("Music", false);
  EXPECT_NEAR(audio.AppliedVolume(next), 1.0f, 0.01f);
}

TEST_F(Audio, GroupVolumeIsClampedToZeroToOne) {
  const struct {
    float asked;
    // What GroupVolume must return afterwards. NaN becomes 0; it needs its own case because
    // comparisons with NaN are false, so a clamp built on them alone can let it through.
    float kept;
  } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {NAN, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_TRUE(audio.SetGroupVolume("Music", c.asked));
    EXPECT_FLOAT_EQ(audio.GroupVolume("Music"), c.kept) << c.asked;
  }
  // Setting the volume of an unknown group fails and must not create that group as a side effect.
  EXPECT_FALSE(audio.SetGroupVolume("Vibrate", 1.0f));
  EXPECT_FALSE(audio.HasGroup("Vibrate"));
}

TEST_F(Audio, StopGroupAndStopAll) {
  eng::SoundId music = audio.PlayMusic(File("music.wav"));
  eng::SoundId click = audio.Play(File("ui_click.wav"), "Sound", {.loop = true});
  audio.StopGroup("Sound");
  EXPECT_FALSE(audio.IsPlaying(click));
  EXPECT_TRUE(audio.IsPlaying(music));
  // The click is started anew so that StopAll has a sound in both groups to end.
  click = audio.Play(File("ui_click.wav"), "Sound", {.loop = true});
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(click));
  EXPECT_FALSE(audio.IsPlaying(music));
}

TEST_F(Audio, MissingFileOrGroupPlaysNothingAndIsLogged) {
  eng::LogCapture log;
  const std::string missing = File("etfx_explosion_nuke.wav");
  // Every failed Play returns 0 and logs an error that names the file or group, whether the file
  // is missing, can't be decoded or the group is unknown.
  EXPECT_EQ(audio.Play(missing, "Sound"), 0);
  EXPECT_TRUE(log.Contains("Can not load sound '" + missing + "'", LogLevel::Error));
  EXPECT_FALSE(audio.Preload(missing));
  const std::string broken = File("broken.wav");
  EXPECT_EQ(audio.Play(broken, "Sound"), 0);
  EXPECT_TRUE(log.Contains("Can not load sound '" + broken + "'", LogLevel::Error));
  EXPECT_EQ(audio.Play(File("ui_click.wav"), "Effects"), 0);
  EXPECT_TRUE(log.Contains("no sound group 'Effects'", LogLevel::Error));
  EXPECT_EQ(audio.PlayingCount("Sound"), 0);
}

TEST_F(Audio, GroupWithoutChannelsKeepsItsSwitchesAndPlaysNothing) {
  // Zero channels is a valid size: the group holds its volume and mute settings, but Play finds no
  // channel and returns 0.
  ASSERT_TRUE(audio.AddGroup("Vibrate", 0));
  EXPECT_TRUE(audio.SetGroupMute("Vibrate", true));
  EXPECT_TRUE(audio.GroupMute("Vibrate"));
  eng::LogCapture log;
  EXPECT_EQ(audio.Play(File("ui_click.wav"), "Vibrate"), 0);
  EXPECT_TRUE(log.Contains("sound group 'Vibrate' has no channels", LogLevel::Error));
  // Channels added after it do not disturb the groups before.
  ASSERT_TRUE(audio.AddGroup("Voice", 1));
  eng::SoundId music = audio.PlayMusic(File("music.wav"));
  eng::SoundId voice = audio.Play(File("ui_click.wav"), "Voice", {.loop = true});
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_EQ(audio.PlayingCount("Music"), 1);
  EXPECT_EQ(audio.PlayingCount("Voice"), 1);
  // A name that is taken and a negative channel count are both refused.
  EXPECT_FALSE(audio.AddGroup("Voice", 2));
  EXPECT_FALSE(audio.AddGroup("Negative", -1));
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps the bytes unchanged. A file that does not open gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits for the decoding thread to answer `key`; the answers of other keys are collected on the way.
bool CollectUntil(AudioSystem& audio, const std::string& key, bool& ok) {
  return testing_support::PumpUntil([&] {
    for (const auto& d : audio.CollectDecoded()) {
      if (d.key == key) {
        // Written only when the answer for this key arrives; otherwise the caller's value stays.
        ok = d.ok;
        return true;
      }
    }
    return false;
  });
}

TEST_F(Audio, DecodedSoundsArriveThroughCollectAndPlayByTheirKey) {
  const struct {
    const char* name;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {"a sound file", FileBytes(File("music.wav")), true},
      {"no sound", FileBytes(File("broken.wav")), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    ASSERT_TRUE(audio.DecodeSound(c.name, c.bytes));
    // The sound becomes known only when CollectDecoded hands it over, so these two checks hold
    // even if the thread has finished already.
    EXPECT_FALSE(audio.HasSound(c.name));
    EXPECT_TRUE(audio.IsDecoding(c.name));
    // Starts as the opposite of the expected answer, so the check below fails if CollectUntil
    // never writes it.
    bool ok = !c.decodes;
    ASSERT_TRUE(CollectUntil(audio, c.name, ok));
    EXPECT_EQ(ok, c.decodes);
    EXPECT_FALSE(audio.IsDecoding(c.name));
    EXPECT_EQ(audio.HasSound(c.name), c.decodes);
    EXPECT_EQ(audio.Play(c.name, "Music") > 0, c.decodes);
    EXPECT_EQ(log.Count(LogLevel::Error) > 0, !c.decodes);
  }
  // A key that is there already is not decoded again.
  EXPECT_TRUE(audio.DecodeSound("a sound file", FileBytes(File("broken.wav"))));
  // The call returned true although the new bytes are broken: the key exists, so nothing is queued
  // and the old sound stays.
  EXPECT_FALSE(audio.IsDecoding("a sound file"));
}

TEST_F(Audio, ClosingWithDecodingsUnderWayIsSafe) {
  // Several decodings are queued so that some are likely still pending when Close is called.
  for (int i = 0; i < 4; ++i) audio.DecodeSound("music " + std::to_string(i), FileBytes(File("music.wav")));
  audio.Close();
  EXPECT_FALSE(audio.IsDecoding("music 0"));
  // A closed system takes no new work, and opening it again does not bring back the sounds asked
  // for earlier.
  EXPECT_FALSE(audio.DecodeSound("after", FileBytes(File("music.wav"))));
  ASSERT_TRUE(audio.Open());
  EXPECT_FALSE(audio.HasSound("music 0"));
}

TEST(AudioDevice, DeviceThatDoesNotOpenLeavesAudioSilentButKeepsSettings) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  AudioSystem audio;
  audio.AddGroup("Sound", 2);
  eng::LogCapture log;
  EXPECT_FALSE(audio.Open());
  // Puts the environment back before the remaining checks, so the second Open and later tests get
  // the usual driver. A variable that was unset is removed, not set to an empty string.
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_TRUE(log.Contains("Audio is off", LogLevel::Error));
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_EQ(audio.Play("ui_click.wav", "Sound"), 0);
  audio.StopAll();
  EXPECT_TRUE(audio.SetGroupMute("Sound", true));
  EXPECT_TRUE(audio.GroupMute("Sound"));
  EXPECT_TRUE(audio.SetGroupVolume("Sound", 0.4f));
  EXPECT_FLOAT_EQ(audio.GroupVolume("Sound"), 0.4f);

  // The device comes back once the driver is there again.
  EXPECT_TRUE(audio.Open());
}

TEST(AudioDevice, OnlyOneSystemHasTheMixer) {
  AudioSystem first;
  AudioSystem second;
  ASSERT_TRUE(first.Open());
  eng::LogCapture log;
  EXPECT_FALSE(second.Open());
  EXPECT_TRUE(log.Contains("another audio system has the mixer", LogLevel::Error));
  first.Close();
  // A failed Open leaves the second system able to try again once the first has released the
  // mixer.
  EXPECT_TRUE(second.Open());
}

}  // namespace

// A streamed sound keeps its encoded bytes and plays from them through the mixer's one stream: the
// group's volume and mute reach it, a second stream replaces the first, and the group's stops stop it.
TEST_F(Audio, StreamedSoundsPlayFromTheirBytesOneAtATime) {
  ASSERT_TRUE(audio.StreamSound("track", FileBytes(File("music.wav"))));
  ASSERT_TRUE(audio.StreamSound("other", FileBytes(File("ui_click.wav"))));
  // Streaming needs no decoding beforehand, so the key is known at once, without CollectDecoded.
  EXPECT_TRUE(audio.HasSound("track"));
  EXPECT_FALSE(audio.IsDecoding("track"));
  audio.SetGroupVolume("Music", 0.5f);
  const eng::SoundId track = audio.PlayMusic("track", "Music", 0.5f);
  ASSERT_GT(track, 0);
  EXPECT_TRUE(audio.IsPlaying(track));
  EXPECT_EQ(audio.PlayingCount("Music"), 1);
  EXPECT_EQ(audio.PlayingCount("Sound"), 0);
  // Group volume 0.5 times the sound's own 0.5.
  EXPECT_NEAR(audio.AppliedVolume(track), 0.25f, 0.01f);
  audio.SetGroupMute("Music", true);
  EXPECT_EQ(audio.AppliedVolume(track), 0.0f);
  audio.SetGroupMute("Music", false);

  const eng::SoundId other = audio.Play("other", "Music", {.loop = true});
  // Streams draw their ids from the same growing sequence, so the old track's id stays distinct
  // from the new one.
  ASSERT_GT(other, track);
  EXPECT_FALSE(audio.IsPlaying(track));
  EXPECT_TRUE(audio.IsPlaying(other));
  audio.Stop(track);  // ended already: the newer stream goes on
  EXPECT_TRUE(audio.IsPlaying(other));
  audio.StopGroup("Sound");
  EXPECT_TRUE(audio.IsPlaying(other));
  audio.StopGroup("Music");
  EXPECT_FALSE(audio.IsPlaying(other));
  EXPECT_EQ(audio.PlayingCount("Music"), 0);

  // A key that is there already keeps its sound; closing forgets the bytes.
  EXPECT_TRUE(audio.StreamSound("track", "no sound"));
  // A playable track shows that the first bytes were kept, since "no sound" could not be played.
  EXPECT_GT(audio.PlayMusic("track"), 0);
  audio.Close();
  EXPECT_FALSE(audio.StreamSound("track", FileBytes(File("music.wav"))));
  ASSERT_TRUE(audio.Open());
  EXPECT_FALSE(audio.HasSound("track"));
}

TEST_F(Audio, StreamedBytesThatAreNoSoundFailTheirPlayAndAreLogged) {
  for (const char* bytes : {"", "RIFF, but not really"}) {
    SCOPED_TRACE(bytes);
    eng::LogCapture log;
    const std::string key = std::string("bad ") + bytes;
    // StreamSound accepts any bytes, even none; whether they are a sound shows only when they are
    // played.
    ASSERT_TRUE(audio.StreamSound(key, bytes));
    EXPECT_EQ(audio.PlayMusic(key), 0);
    EXPECT_EQ(audio.PlayingCount("Music"), 0);
    EXPECT_GT(log.Count(LogLevel::Error), 0);
  }
}
