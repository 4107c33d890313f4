/*
 * Turns the JSON of an Animator component into clips, tracks and triggers, checking as it goes.
 * The readers nest: ReadAnimator calls ReadClip, which calls ReadTrack, and a failure passes up as
 * false with a text that gains the clip's name on the way. ReadAnimator hands that text to the
 * FieldReader, which collects it. Clips must be read before the triggers and before the idle clip
 * is checked, since both are looked up among them.
 */
#include "engine/anim/anim_registration.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/anim/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"

namespace eng {
namespace {

using nlohmann::json;

// Answers false so that a reader can set its message and leave in one return statement.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// A failure at the second or third number leaves `out` partly written, so a caller must drop the
// value, as ReadTrack does.
bool ReadVec3(const json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Names match exactly, so "Position" is refused; `out` changes only on success.
bool ReadProperty(const json& j, AnimProperty& out) {
  if (!j.is_string()) return false;
  const std::string name = j.get<std::string>();
  if (name == "position") {
    out = AnimProperty::LocalPosition;
  } else if (name == "rotation") {
    out = AnimProperty::LocalRotation;
  } else if (name == "scale") {
    out = AnimProperty::LocalScale;
  } else {
    return false;
  }
  return true;
}

// One track; an error names what is wrong with it.
bool ReadTrack(const json& j, AnimTrack& track, std::string& error) {
  if (!j.is_object()) return Fail(error, "a track is not an object");
  if (auto it = j.find("path"); it != j.end()) {
    if (!it->is_string()) return Fail(error, "a track's \"path\" is not text");
    track.path = it->get<std::string>();
  }
  auto property = j.find("property");
  if (property == j.end() || !ReadProperty(*property, track.property)) {
    return Fail(error, "a track's \"property\" is not \"position\", \"rotation\" or \"scale\"");
  }
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) return Fail(error, "a track has no \"keys\" list");
  for (const json& k : *keys) {
    AnimKey key;
    // A key that is no object gets end() for both, so the one test below turns it away along with
    // missing fields.
    auto time = k.is_object() ? k.find("time") : k.end();
    auto value = k.is_object() ? k.find("value") : k.end();
    if (time == k.end() || !time->is_number() || value == k.end() || !ReadVec3(*value, key.value)) {
      return Fail(error, "a key is not {\"time\": seconds, \"value\": [x, y, z]}");
    }
    key.time = time->get<float>();
    // Equal times pass: 0, 0.5, 0.5 is accepted and makes a jump, while 0, 0.5, 0.4 fails at the
    // third key. The binary search that finds the keys around a time needs this order.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      return Fail(error, "the keys of track '" + track.path + "' are not in ascending time");
    }
    track.keys.push_back(key);
  }
  return true;
}

bool ReadClip(const json& j, AnimClip& clip, std::string& error) {
  if (!j.is_object()) return Fail(error, "a clip is not an object");
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
    return Fail(error, "a clip has no \"name\"");
  }
  clip.name = name->get<std::string>();
  if (auto loop = j.find("loop"); loop != j.end()) {
    if (!loop->is_boolean()) return Fail(error, "clip '" + clip.name + "': \"loop\" is not true or false");
    clip.loop = loop->get<bool>();
  }
  if (auto tracks = j.find("tracks"); tracks != j.end()) {
    if (!tracks->is_array()) return Fail(error, "clip '" + clip.name + "': \"tracks\" is not a list");
    for (const json& t : *tracks) {
      AnimTrack track;
      // The new message is built from the old error before Fail replaces it.
      if (!ReadTrack(t, track, error)) return Fail(error, "clip '" + clip.name + "': " + error);
      clip.tracks.push_back(std::move(track));
    }
  }
  return true;
}

void ReadAnimator(Animator& a, FieldReader& f) {
  a.idleClip = f.String("idleClip", a.idleClip);
  if (const json& clips = f.Json("clips"); !clips.is_null()) {
    if (!clips.is_array()) {
      f.Fail("clips", "expected a list of clips");
    } else {
      for (const json& c : clips) {
        AnimClip clip;
        std::string error;
        if (!ReadClip(c, clip, error)) {
          f.Fail("clips", error);
          return;
        }
        // FindClip answers the first match, so a second clip of the same name would be out of
        // reach.
        if (a.FindClip(clip.name)) {
          f.Fail("clips", "two clips are named '" + clip.name + "'");
          return;
        }
        a.clips.push_back(std::move(clip));
      }
    }
  }
  if (const json& triggers = f.Json("triggers"); !triggers.is_null()) {
    if (!triggers.is_object()) {
      f.Fail("triggers", "expected an object of trigger names to clip names");
      return;
    }
    for (const auto& [name, clip] : triggers.items()) {
      if (!clip.is_string()) {
        f.Fail("triggers", "trigger '" + name + "' does not name a clip");
        return;
      }
      // Checked while loading, so SetTrigger finds its clip unless the lists are changed later.
      if (!a.FindClip(clip.get<std::string>())) {
        f.Fail("triggers", "trigger '" + name + "' names the missing clip '" + clip.get<std::string>() + "'");
        return;
      }
      a.triggers.push_back({name, clip.get<std::string>()});
    }
  }
  if (!a.idleClip.empty() && !a.FindClip(a.idleClip)) f.Fail("idleClip", "no clip is named '" + a.idleClip + "'");
}

}  // namespace

void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<Animator>("Animator", ReadAnimator); }

}  // namespace eng
