#include "engine/platform/device.h"

#include <SDL.h>

#if defined(__ANDROID__)
#include <jni.h>
#endif

#include "engine/core/log.h"
#include "engine/platform/url_policy.h"

namespace eng {
namespace {

constexpr float kRumbleStrength = 0.75f;
constexpr Uint32 kRumbleMilliseconds = 200;

struct DeviceState {
  SDL_Haptic* haptic = nullptr;
  bool hapticSubsystem = false;
  Device::StandIn* standIn = nullptr;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// The latest stand-in that has the function, or null.
template <typename F>
const F* StandInFor(F DeviceHardware::*function) {
  for (const Device::StandIn* s = State().standIn; s; s = s->Previous()) {
    if (s->Hardware().*function) return &(s->Hardware().*function);
  }
  return nullptr;
}

}  // namespace

void Device::OpenHaptics() {
  // A failed start leaves hapticSubsystem false, so a later call tries again.
  DeviceState& s = State();
  if (s.hapticSubsystem) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info("No vibration: {}", SDL_GetError());
    return;
  }
  s.hapticSubsystem = true;
  // Keeps the first device that can rumble and closes the others it tried; with none, haptic stays
  // null and Vibrate does nothing.
  for (int i = 0; i < SDL_NumHaptics() && !s.haptic; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      s.haptic = h;
    } else {
      SDL_HapticClose(h);
    }
  }
}

void Device::CloseHaptics() {
  DeviceState& s = State();
  if (s.haptic) SDL_HapticClose(s.haptic);
  // Nulled so that a Vibrate after closing does not use the freed handle, and a second close does
  // nothing.
  s.haptic = nullptr;
  if (s.hapticSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  s.hapticSubsystem = false;
}

void Device::Vibrate() {
  if (const auto* vibrate = StandInFor(&DeviceHardware::vibrate)) {
    (*vibrate)();
    return;
  }
  DeviceState& s = State();
  if (s.haptic && SDL_HapticRumblePlay(s.haptic, kRumbleStrength, kRumbleMilliseconds) != 0) {
    Log::Warning("Vibration failed: {}", SDL_GetError());
  }
}

NetworkReachability Device::Reachability() { return ReachabilityOf(ListInterfaceAddresses()); }

bool Device::OpenUrl(std::string_view url) {
  const std::string why = UrlRefusal(url);
  if (!why.empty()) {
    Log::Error("Refused to open '{}': {}", url, why);
    return false;
  }
#if defined(__ANDROID__)
  const std::string target(url);
#else
  const std::string target = DesktopUrl(url);
#endif
  if (const auto* open = StandInFor(&DeviceHardware::openUrl)) return (*open)(target);
  if (SDL_OpenURL(target.c_str()) != 0) {
    Log::Error("Can not open '{}': {}", target, SDL_GetError());
    return false;
  }
  return true;
}

bool Device::ShowNativeToast(std::string_view text, float seconds) {
#if defined(__ANDROID__)
  const std::string message(text);
  // The third argument is Android's long (1) or short (0) duration: 2.5 seconds gives short, 3
  // gives long. A gravity of -1 leaves the toast at its default place.
  return SDL_AndroidShowToast(message.c_str(), seconds > 2.5f ? 1 : 0, -1, 0, 0) == 0;
#else
  (void)text;
  (void)seconds;
  return false;
#endif
}

bool Device::MoveTaskToBack() {
#if defined(__ANDROID__)
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!env || !activity) return false;
  jclass type = env->GetObjectClass(activity);
  // "(Z)Z" is the JNI signature of a method that takes and returns a boolean. Passing true lets it
  // work even when the activity is not the root of its task.
  jmethodID method = env->GetMethodID(type, "moveTaskToBack", "(Z)Z");
  const bool moved = method && env->CallBooleanMethod(activity, method, JNI_TRUE);
  // Local references are freed by hand, since a native thread that does not return to Java would
  // pile them up.
  env->DeleteLocalRef(type);
  env->DeleteLocalRef(activity);
  return moved;
#else
  return false;
#endif
}

// The list holds the object's own address, which is why a StandIn can be neither copied nor moved.
Device::StandIn::StandIn(DeviceHardware hardware) : hardware_(std::move(hardware)), previous_(State().standIn) {
  State().standIn = this;
}

Device::StandIn::~StandIn() {
  // Stand-ins normally go in the reverse order they came; one that goes early is only unlinked.
  StandIn** link = &State().standIn;
  while (*link && *link != this) link = &(*link)->previous_;
  if (*link) *link = previous_;
}

}  // namespace eng
