// A throw-away assets folder with small WAV files, and a recorder of sound play events.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/event/event_manager.h"
#include "framework/sound/play_sound_events.h"
#include "support/temp_folder.h"

namespace sound_test {

class TempAssets : public testing_support::TempFolder {
 public:
  // A mono 16-bit tone of `seconds`.
  void WriteWav(const std::string& relative, float seconds) const {
    // At this rate 2 seconds give 44100 samples, which at two bytes each make 88200 bytes of data.
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // Both helpers append a value's bytes as they lie in memory. WAV fields are little-endian, so
    // this relies on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // the data, or 88236 for 2 seconds.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
      // The sine is cast to a signed value first, because converting a negative floating-point
      // number straight to an unsigned type is undefined.
      u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.05))));
    }
    Write(relative, out);
  }
};

struct PlayOutcome {
  int serialId;
  bool success;
  std::string error;
  const void* userData;
};

class PlayRecorder {
 public:
  // Both callbacks capture this, so the recorder has to stay at one address while it is
  // subscribed.
  explicit PlayRecorder(fw::EventManager& events)
      : success_(events.Subscribe<fw::PlaySoundSuccessEventArgs>([this](fw::PlaySoundSuccessEventArgs& s) {
          outcomes.push_back({s.SerialId(), true, {}, s.UserData()});
        })),
        failure_(events.Subscribe<fw::PlaySoundFailureEventArgs>([this](fw::PlaySoundFailureEventArgs& f) {
          outcomes.push_back({f.SerialId(), false, f.ErrorMessage(), f.UserData()});
        })) {}

  // Declared before the subscriptions, so the list exists before the first event can arrive and
  // outlives both of them.
  std::vector<PlayOutcome> outcomes;

 private:
  fw::EventSubscription success_;
  fw::EventSubscription failure_;
};

}  // namespace sound_test
