#include "game/progress/sound_extension.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "framework/base/game_entry.h"
#include "framework/components/sound_component.h"
#include "game/core/const.h"
#include "game/data/utility_ext_path.h"

namespace game {
namespace {

constexpr float kShakeSeconds = 0.2f;
constexpr float kShakeStrength = 0.1f;
constexpr int kShakeVibrations = 10;
constexpr float kShakeRandomness = 90.0f;  // degrees each swing may turn away from straight back

// Recent starts of each effect, in real seconds: a volley of one shot sound summed in the mixer clips.
struct RecentStarts {
  std::array<float, SoundExtension::kSameEffectMax> times{};
  int count = 0;
};

std::map<std::string, RecentStarts, std::less<>>& EffectStarts() {
  static std::map<std::string, RecentStarts, std::less<>> starts;
  return starts;
}

std::map<std::string, float, std::less<>>& EffectTimes() {
  static std::map<std::string, float, std::less<>> times;
  return times;
}

eng::World* GameWorld() {
  if (eng::World* world = fw::GameEntry::Context().world) return world;
  auto* sound = fw::GameEntry::GetComponent<fw::SoundComponent>();
  return sound ? &sound->GetWorld() : nullptr;
}

// Counts a start of `name` now unless it already started kSameEffectMax times within the window.
bool TakeEffectStart(std::string_view name) {
  // Without a game world there is no clock to count by.
  eng::World* world = GameWorld();
  if (!world) return true;
  const float now = world->GetTime().UnscaledTime();
  auto& starts = EffectStarts();
  auto it = starts.find(name);
  if (it == starts.end()) it = starts.emplace(std::string(name), RecentStarts{}).first;
  RecentStarts& recent = it->second;
  // Starts from later than now belong to an older clock, not to this one.
  int kept = 0;
  for (int i = 0; i < recent.count; ++i) {
    const float t = recent.times[static_cast<size_t>(i)];
    if (t <= now && now - t < SoundExtension::kSameEffectWindow) recent.times[static_cast<size_t>(kept++)] = t;
  }
  recent.count = kept;
  if (recent.count >= SoundExtension::kSameEffectMax) return false;
  recent.times[static_cast<size_t>(recent.count++)] = now;
  return true;
}

int Play(fw::SoundManager& sound, std::string_view name, Const::SoundGroup group, bool loop) {
  fw::PlaySoundParams params;
  params.loop = loop;
  return sound.PlaySound(UtilityExt::Path::GetSoundPath(name), std::string(Const::SoundGroupName(group)), 0, params);
}

// Where the camera stands at each swing of the shake, relative to where it started: every swing turns
// back from the last by up to the randomness, and the swings fade to nothing.
std::array<eng::Vec3, kShakeVibrations + 1> ShakePoints(eng::Random& random) {
  auto unit = [&random] { return random.Range(-1.0f, 1.0f); };
  auto turn = [&random] { return random.Range(-kShakeRandomness, kShakeRandomness); };
  std::array<eng::Vec3, kShakeVibrations + 1> points{};
  eng::Vec3 direction(unit(), unit(), unit());
  if (glm::length(direction) < 1e-3f) direction = eng::Vec3(1.0f, 0.0f, 0.0f);
  direction = glm::normalize(direction);
  for (int i = 0; i < kShakeVibrations; ++i) {
    eng::Vec3 axis(unit(), unit(), unit());
    if (glm::length(axis) < 1e-3f) axis = eng::Vec3(0.0f, 0.0f, 1.0f);
    direction = glm::normalize(glm::angleAxis(glm::radians(turn()), glm::normalize(axis)) * -direction);
    const float fade = 1.0f - static_cast<float>(i) / kShakeVibrations;
    points[static_cast<size_t>(i)] = direction * (kShakeStrength * fade);
  }
  points[kShakeVibrations] = eng::Vec3(0.0f);
  return points;
}

void ShakeCamera(eng::World& world, eng::Camera& camera) {
  eng::Node* node = &camera.GetNode();
  eng::TweenManager& tweens = eng::TweenManager::Of(world);
  // A new shake replaces one still running, which would otherwise leave the camera off its place.
  tweens.Kill(&camera);
  const eng::Vec3 origin = node->Position();
  const auto points = ShakePoints(world.GetRandom());
  eng::Ref<eng::Node> target(node);
  auto progress = std::make_shared<float>(0.0f);
  tweens
      .To<float>([progress] { return *progress; },
                 [progress, target, origin, points](float t) {
                   *progress = t;
                   eng::Node* n = target.Get();
                   if (!n) return;
                   // From the start through every swing, straight lines between them.
                   const float at = t * static_cast<float>(points.size());
                   const int i = std::min(static_cast<int>(at), static_cast<int>(points.size()) - 1);
                   const eng::Vec3 from = i == 0 ? eng::Vec3(0.0f) : points[static_cast<size_t>(i - 1)];
                   n->SetPosition(origin + glm::mix(from, points[static_cast<size_t>(i)], at - static_cast<float>(i)));
                 },
                 1.0f, kShakeSeconds)
      .SetEase(eng::Ease::Linear)
      .SetTarget(&camera)
      .OnComplete([target] {
        if (eng::Node* n = target.Get()) n->SetPosition(eng::Vec3(0.0f, 0.0f, n->Position().z));
      });
}

}  // namespace

int SoundExtension::PlayBGM(fw::SoundManager& sound, std::string_view name) {
  return Play(sound, name, Const::SoundGroup::Music, true);
}

int SoundExtension::PlayEffect(fw::SoundManager& sound, std::string_view name, bool isLoop) {
  if (!isLoop && !TakeEffectStart(name)) return 0;
  return Play(sound, name, Const::SoundGroup::Sound, isLoop);
}

void SoundExtension::PlayEffect(fw::SoundManager& sound, std::string_view name, float interval) {
  eng::World* world = GameWorld();
  const float now = world ? world->GetTime().GameTime() : 0.0f;
  auto& times = EffectTimes();
  auto it = times.find(name);
  // A record from later than now belongs to an older clock, not to this one.
  if (it != times.end() && now >= it->second && now - it->second < interval) return;
  Play(sound, name, Const::SoundGroup::Sound, false);
  if (it != times.end()) {
    it->second = now;
  } else {
    times.emplace(std::string(name), now);
  }
}

void SoundExtension::PlayVibrate(fw::SoundManager& sound, bool shakeCamera) {
  const fw::SoundGroup* vibrate = sound.GetSoundGroup(Const::SoundGroupName(Const::SoundGroup::Vibrate));
  if (vibrate && vibrate->Mute()) return;
  eng::Device::Vibrate();
  if (!shakeCamera) return;
  eng::World* world = GameWorld();
  if (!world) return;
  if (eng::Camera* camera = eng::Camera::Main(*world)) ShakeCamera(*world, *camera);
}

void SoundExtension::ResetEffectTimes() {
  EffectTimes().clear();
  EffectStarts().clear();
}

}  // namespace game
