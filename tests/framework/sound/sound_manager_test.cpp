/*
 * Plays sounds through the sound manager with an audio system, files in a temporary asset folder
 * and an event manager. PlaySound answers with an id at once; the file is then read, decoded
 * unless its group is streamed, and started during later updates, and the outcome arrives as an
 * event that PlayRecorder collects. Tests therefore have to pump frames before they look at
 * results. The last test leaves out the audio system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "framework/resource/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "sound_test_support.h"
#include "support/pump_until.h"

namespace {

using sound_test::PlayRecorder;

// The name PlaySound takes. The asset folder's own functions call the same file
// "Audio/ui_click.wav", without the leading folders.
const char* kClick = "Assets/MainGame/Audio/ui_click.wav";

// Gives each test three groups with two, one and no agents, which is the number of sounds a group
// can play at a time.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.WriteWav("Audio/ui_click.wav", 2.0f);
    // The file exists and can be read, so playing it fails over its content and not over a missing
    // file.
    assets.Write("Audio/broken.wav", "this is no sound file");
    ASSERT_TRUE(audio.Open());
    sound.SetAudioSystem(&audio);
    ASSERT_TRUE(sound.AddSoundGroup("Sound", 2));
    ASSERT_TRUE(sound.AddSoundGroup("Music", 1));
    ASSERT_TRUE(sound.AddSoundGroup("Vibrate", 0));
  }
  void TearDown() override {
    sound.StopAllLoadedSounds();
    audio.Close();
  }

  // One framework frame: reads complete, then the sound manager, then the bus.
  void Frame() {
    // The order lets a read finished in this frame reach the sound manager, and the event it
    // raises reach the recorder, before the frame ends.
    resources.Update();
    sound.Update();
    events.Update();
  }
  // Frames until `count` plays have reported: a first play waits for its file to be decoded.
  bool FramesUntilOutcomes(size_t count) {
    // The count is a total since the recorder was last cleared, not a number of new outcomes: a
    // test waiting for its second play passes 2.
    return testing_support::PumpUntil([&] {
      Frame();
      return recorder.outcomes.size() >= count;
    });
  }

  // The order of these members matters. The sound manager is built from events and resources and
  // is given a pointer to audio, so it is declared after them and destroyed before them; the
  // recorder goes first of all.
  sound_test::TempAssets assets;
  fw::EventManager events;
  fw::ResourceManager resources{assets.Root()};
  eng::AudioSystem audio;
  fw::SoundManager sound{events, resources};
  PlayRecorder recorder{events};
};

TEST_F(SoundManagerTest, GroupsKeepTheirSwitchesAndPassThemToTheDevice) {
  EXPECT_EQ(sound.GetSoundGroup("Missing"), nullptr);
  EXPECT_FALSE(sound.AddSoundGroup("Sound", 1));  // taken
  EXPECT_FALSE(sound.AddSoundGroup("", 1));
  EXPECT_FALSE(sound.AddSoundGroup("Other", -1));

  fw::SoundGroup* music = sound.GetSoundGroup("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->AgentCount(), 1);
  // Volumes are held to the range 0 to 1, so 1.5 is kept as 1 and -1 as 0. NAN needs its own case
  // because comparisons with it are false, which can let it slip through a plain clamp; it must
  // end as 0.
  const struct {
    float asked;
    float kept;
  } cases[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
  for (const auto& c : cases) {
    music->SetVolume(c.asked);
    EXPECT_FLOAT_EQ(music->Volume(), c.kept) << c.asked;
    EXPECT_FLOAT_EQ(audio.GroupVolume("Music"), c.kept) << c.asked;
  }
  music->SetMute(true);
  EXPECT_TRUE(music->Mute());
  EXPECT_TRUE(audio.GroupMute("Music"));
  EXPECT_FALSE(audio.GroupMute("Sound"));
}

TEST_F(SoundManagerTest, PlayAnswersAtOnceAndStartsOnALaterUpdate) {
  int owner = 0;
  sound.GetSoundGroup("Sound")->SetVolume(0.5f);
  // Looped, so the sound cannot end by itself before the checks after the wait.
  const int id = sound.PlaySound(kClick, "Sound", 0, {.loop = true, .volumeInSoundGroup = 0.5f}, &owner);
  EXPECT_GT(id, 0);
  // No update has run yet, so the play can only be loading, even though its id is already valid.
  EXPECT_TRUE(sound.IsLoadingSound(id));
  EXPECT_FALSE(sound.IsPlayingSound(id));
  EXPECT_EQ(audio.PlayingCount("Sound"), 0);

  ASSERT_TRUE(FramesUntilOutcomes(1));
  EXPECT_FALSE(sound.IsLoadingSound(id));
  EXPECT_TRUE(sound.IsPlayingSound(id));
  ASSERT_EQ(recorder.outcomes.size(), 1u);
  EXPECT_TRUE(recorder.outcomes[0].success);
  EXPECT_EQ(recorder.outcomes[0].serialId, id);
  // The pointer comes back as it was passed in, which lets a caller recognise its own play.
  EXPECT_EQ(recorder.outcomes[0].userData, &owner);

  const int next = sound.PlaySound(kClick, "Sound");
  EXPECT_GT(next, id);
}

TEST_F(SoundManagerTest, EveryFailedPlayReportsOneFailureEvent) {
  // The cases fail at different stages, from the group lookup to the decoding, yet a caller sees
  // the same result each time: an id from PlaySound and one failure event carrying it.
  const struct {
    const char* asset;
    const char* group;
  } cases[] = {
      {kClick, "Missing"},                            // no such group
      {"Assets/MainGame/Audio/absent.wav", "Sound"},  // no such file
      {"Assets/MainGame/Audio/broken.wav", "Sound"},  // no sound in it
      {kClick, "Vibrate"},                            // a group without agents plays nothing
      {"../outside.wav", "Sound"},                    // not an asset name
  };
  for (const auto& c : cases) {
    // Without this the outcome of the previous case would satisfy the wait at once.
    recorder.outcomes.clear();
    const int id = sound.PlaySound(c.asset, c.group);
    ASSERT_TRUE(FramesUntilOutcomes(1)) << c.asset << " in " << c.group;
    // One more frame, so that a second event for the same play would be caught by the exact count.
    Frame();
    ASSERT_EQ(recorder.outcomes.size(), 1u) << c.asset << " in " << c.group;
    EXPECT_FALSE(recorder.outcomes[0].success);
    EXPECT_EQ(recorder.outcomes[0].serialId, id);
    EXPECT_FALSE(recorder.outcomes[0].error.empty());
    EXPECT_FALSE(sound.IsLoadingSound(id));
    EXPECT_FALSE(sound.IsPlayingSound(id));
  }
}

TEST_F(SoundManagerTest, StoppingALoadingSoundCancelsItWithoutEvent) {
  const int a = sound.PlaySound(kClick, "Sound");
  const int b = sound.PlaySound(kClick, "Sound");
  const int c = sound.PlaySound(kClick, "Sound");
  // Covers both ways to cancel: the first play is stopped by its id, the other two by the call for
  // all loading sounds.
  EXPECT_TRUE(sound.StopSound(a));
  EXPECT_FALSE(sound.IsLoadingSound(a));
  sound.StopAllLoadingSounds();
  EXPECT_FALSE(sound.IsLoadingSound(b));
  EXPECT_FALSE(sound.IsLoadingSound(c));
  // Frames in which the cancelled reads could still complete; neither an event nor a playing sound
  // may come of them.
  Frame();
  Frame();
  EXPECT_TRUE(recorder.outcomes.empty());
  EXPECT_EQ(audio.PlayingCount("Sound"), 0);
  EXPECT_FALSE(sound.StopSound(a));  // nothing left to stop
}

TEST_F(SoundManagerTest, StoppingPlayingSounds) {
  // The file lasts two seconds, so these loop; otherwise a sound that ran out could pass for one
  // that was stopped.
  const int a = sound.PlaySound(kClick, "Sound", 0, {.loop = true});
  const int b = sound.PlaySound(kClick, "Sound", 0, {.loop = true});
  const int m = sound.PlaySound(kClick, "Music", 0, {.loop = true});
  ASSERT_TRUE(FramesUntilOutcomes(3));
  ASSERT_TRUE(sound.IsPlayingSound(a));
  EXPECT_TRUE(sound.StopSound(a));
  EXPECT_FALSE(sound.IsPlayingSound(a));
  EXPECT_TRUE(sound.IsPlayingSound(b));
  // Reaches across groups: it ends the remaining sound in "Sound" and the one in "Music".
  sound.StopAllLoadedSounds();
  EXPECT_FALSE(sound.IsPlayingSound(b));
  EXPECT_FALSE(sound.IsPlayingSound(m));
  EXPECT_EQ(audio.PlayingCount("Sound") + audio.PlayingCount("Music"), 0);
}

TEST_F(SoundManagerTest, AFullGroupGivesWayOnlyToEqualOrHigherPriority) {
  // "Music" has one agent.
  const int important = sound.PlaySound(kClick, "Music", 5, {.loop = true});
  // Waits until the first sound holds the only agent, so that the next plays meet a full group and
  // not a race between loading sounds.
  ASSERT_TRUE(FramesUntilOutcomes(1));
  ASSERT_TRUE(sound.IsPlayingSound(important));

  // Priority 0 against 5: the newcomer is turned away with a failure event and the playing sound
  // goes on.
  const int minor = sound.PlaySound(kClick, "Music", 0, {.loop = true});
  ASSERT_TRUE(FramesUntilOutcomes(2));
  EXPECT_FALSE(sound.IsPlayingSound(minor));
  EXPECT_TRUE(sound.IsPlayingSound(important));
  ASSERT_EQ(recorder.outcomes.size(), 2u);
  EXPECT_FALSE(recorder.outcomes[1].success);

  // At equal priority the newcomer wins and takes the agent from the sound that had it.
  const int equal = sound.PlaySound(kClick, "Music", 5, {.loop = true});
  ASSERT_TRUE(FramesUntilOutcomes(3));
  EXPECT_TRUE(sound.IsPlayingSound(equal));
  EXPECT_FALSE(sound.IsPlayingSound(important));
}

TEST_F(SoundManagerTest, ASoundPlayedOnceNeedsNoSecondRead) {
  sound.PlaySound(kClick, "Sound");
  ASSERT_TRUE(FramesUntilOutcomes(1));
  // With the file gone a second read would fail, so the next play can only succeed from what was
  // kept after the first. One frame is enough because there is nothing to decode again.
  std::filesystem::remove(assets.PathOf("Audio/ui_click.wav"));
  const int again = sound.PlaySound(kClick, "Sound");
  Frame();
  EXPECT_TRUE(sound.IsPlayingSound(again));
}

TEST_F(SoundManagerTest, PlaysOfAFileBeingDecodedWaitForThatOneDecoding) {
  const int first = sound.PlaySound(kClick, "Sound");
  // Until the first read completes nothing decodes; from then on the file is on its way.
  ASSERT_TRUE(testing_support::PumpUntil([&] {
    Frame();
    // Either state ends the wait, since a short file may be fully decoded between two looks.
    return audio.IsDecoding(kClick) || audio.HasSound(kClick);
  }));
  const int second = sound.PlaySound(kClick, "Sound");
  EXPECT_TRUE(sound.IsLoadingSound(second));
  // Stopped while it waits for the decoding: it never starts and says nothing.
  const int stopped = sound.PlaySound(kClick, "Sound");
  EXPECT_TRUE(sound.StopSound(stopped));
  // Three plays were asked for but only two may report. The additional frame below gives a stray
  // third outcome the chance to appear.
  ASSERT_TRUE(FramesUntilOutcomes(2));
  Frame();
  ASSERT_EQ(recorder.outcomes.size(), 2u);
  for (const auto& o : recorder.outcomes) EXPECT_TRUE(o.success);
  // Both can play together because "Sound" has two agents; with one, the later play would have
  // displaced the earlier.
  EXPECT_TRUE(sound.IsPlayingSound(first));
  EXPECT_TRUE(sound.IsPlayingSound(second));
  EXPECT_FALSE(sound.IsPlayingSound(stopped));
}

TEST_F(SoundManagerTest, PlaysWaitingForADecodingFailWhenTheDeviceCloses) {
  // A minute of sound makes the decoding long enough for the device to be closed while it is still
  // under way.
  assets.WriteWav("Audio/long.wav", 60.0f);
  const std::string longSound = "Assets/MainGame/Audio/long.wav";
  const int id = sound.PlaySound(longSound, "Music");
  ASSERT_TRUE(testing_support::PumpUntil([&] {
    resources.Update();
    sound.Update();
    return audio.IsDecoding(longSound);
  }));
  // The waiting play must now fail with an event instead of loading forever. TearDown calls Close
  // again afterwards.
  audio.Close();
  ASSERT_TRUE(FramesUntilOutcomes(1));
  EXPECT_FALSE(recorder.outcomes[0].success);
  EXPECT_EQ(recorder.outcomes[0].serialId, id);
  EXPECT_FALSE(sound.IsLoadingSound(id));
}

// A streamed group's sound starts once read, without a decoding, and plays as a decoded one does.
TEST_F(SoundManagerTest, AStreamedGroupPlaysItsSoundsWithoutDecodingThem) {
  // The third argument makes the group streamed; it is left out for the groups in SetUp.
  ASSERT_TRUE(sound.AddSoundGroup("Stream", 1, true));
  EXPECT_TRUE(sound.GetSoundGroup("Stream")->Streamed());
  EXPECT_FALSE(sound.GetSoundGroup("Music")->Streamed());
  const int id = sound.PlaySound(kClick, "Stream", 0, {.loop = true, .volumeInSoundGroup = 0.5f});
  ASSERT_TRUE(FramesUntilOutcomes(1));
  EXPECT_TRUE(recorder.outcomes[0].success);
  EXPECT_FALSE(audio.IsDecoding(kClick));
  EXPECT_TRUE(sound.IsPlayingSound(id));
  EXPECT_EQ(audio.PlayingCount("Stream"), 1);
  EXPECT_TRUE(sound.StopSound(id));
  EXPECT_EQ(audio.PlayingCount("Stream"), 0);

  // With no decoding step to reject the content, the failure has to come from starting the stream,
  // and it must still be reported as an event.
  const int broken = sound.PlaySound("Assets/MainGame/Audio/broken.wav", "Stream");
  ASSERT_TRUE(FramesUntilOutcomes(2));
  EXPECT_EQ(recorder.outcomes[1].serialId, broken);
  EXPECT_FALSE(recorder.outcomes[1].success);
}

// Uses no fixture, because SetUp there would hand the manager an audio system. Groups must still
// clamp their volume, here 2 to 1.
TEST(SoundManagerWithoutDevice, KeepsGroupSwitchesAndFailsPlaysQuietly) {
  sound_test::TempAssets assets;
  assets.WriteWav("Audio/ui_click.wav", 0.2f);
  fw::EventManager events;
  fw::ResourceManager resources{assets.Root()};
  fw::SoundManager sound{events, resources};
  PlayRecorder recorder{events};
  ASSERT_TRUE(sound.AddSoundGroup("Sound", 2));
  sound.GetSoundGroup("Sound")->SetVolume(2.0f);
  EXPECT_FLOAT_EQ(sound.GetSoundGroup("Sound")->Volume(), 1.0f);

  // Created after the setup, so it captures only what the plays below log.
  eng::LogCapture log;
  for (int i = 0; i < 3; ++i) sound.PlaySound(kClick, "Sound");
  // A single round of updates must deliver all three failures, since without a device there is no
  // decoding to wait for.
  resources.Update();
  sound.Update();
  events.Update();
  ASSERT_EQ(recorder.outcomes.size(), 3u);
  for (const auto& o : recorder.outcomes) EXPECT_FALSE(o.success);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);  // said once, not per sound
}

}  // namespace
