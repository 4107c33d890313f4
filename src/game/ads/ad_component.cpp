/*
 * Joins the game to its advert, analytics, attribution and social services, each behind an
 * interface that can be replaced. SetServices and SetKeys come before Start, which fills the gaps,
 * initialises all but the adverts and sends the launch event. An advert request stores its
 * callback; the provider's events are queued in adTaskQueue and run from the framework update, not
 * inside the provider's call. User data and counters live in the settings store, and code that
 * needs the store or the configuration copes with its absence.
 */
#include "game/ads/ad_component.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "framework/base/game_entry.h"
#include "framework/config/config_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/ads/analytics_file.h"
#include "game/ads/local_services.h"
#include "game/core/builtin_view_component.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/data/localization_extension.h"

namespace game {
namespace {

constexpr const char* kMediaSource = "UserData.MediaSource";
constexpr const char* kCountry = "UserData.Country";
constexpr const char* kIsOrganic = "IsOrganic";
constexpr const char* kFbAdCount = "UserData.FB_AD_COUNT";
constexpr const char* kClickFbAdCount = "UserData.CLICK_FB_AD_COUNT";
constexpr const char* kUnknown = "unknown";
// Also the step by which the waiting time is counted, so a time limit is noticed up to one step
// late.
constexpr float kOrganicPollSeconds = 0.2f;
constexpr float kShortestLoadDelay = 1.0f;
// The same two seconds for the two ways to show a toast: milliseconds for the device activity,
// seconds for uiToast.
constexpr int kToastMilliseconds = 2000;
constexpr float kToastSeconds = 2.0f;

// May return null, after logging the key that was wanted, so callers check the result.
fw::SettingManager* Store(const char* key) {
  if (!GF::Setting) eng::Log::Error("No settings store for '{}'.", key);
  return GF::Setting;
}

std::string ReadUnknownDefault(const char* key) {
  fw::SettingManager* s = Store(key);
  return s ? s->GetString(key, kUnknown) : kUnknown;
}

// An empty value is stored as "unknown", so SetCountry("") makes Country() answer "unknown". This
// saves at once, which the counter setters below do not.
void WriteUnknownDefault(const char* key, std::string_view value) {
  fw::SettingManager* s = Store(key);
  if (!s) return;
  s->SetString(key, value.empty() ? std::string_view(kUnknown) : value);
  s->Save();
}

// A missing configuration gives an empty string, which OpenPolicy and Feedback take as nothing to
// open.
std::string ConfigString(const char* key) {
  if (!GF::Config) {
    eng::Log::Error("No configuration for '{}'.", key);
    return {};
  }
  return GF::Config->GetString(key);
}

// Without localization the key itself is shown, so keys are written as readable text.
std::string Localized(std::string_view key) {
  return GF::Localization ? LocalizationExtension::GetLocalString(*GF::Localization, key) : std::string(key);
}

// Invalid UTF-8 in the data is replaced; the library's default handling would throw from a mere
// log line.
std::string AsText(const EventParams& data) {
  return nlohmann::json(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void ADComponent::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<ADComponent>("ADComponent", [](ADComponent& c, eng::FieldReader& f) {
    c.forceLoadAdCd = f.Float("forceLoadAdCd", c.forceLoadAdCd);
  });
}

ADComponent::ADComponent()
    : attribution_(std::make_unique<LocalAttribution>()),
      social_(std::make_unique<LocalSocial>()),
      ads_(std::make_unique<UnboundAdsProvider>()),
      skipAd_(Const::SkipAd),
      videoWait_(*this) {}

ADComponent::~ADComponent() = default;

void ADComponent::Awake() {
  fw::FrameworkComponent::Awake();
  GF::AD = this;
}

void ADComponent::OnDestroy() {
  // Clears the global only if it still points here, so destroying an old component does not unhook
  // a newer one.
  if (GF::AD == this) GF::AD = nullptr;
  fw::FrameworkComponent::OnDestroy();
}

// A null argument keeps the current service. Nothing is initialised here, so services handed over
// after Start miss the initialisation done there.
void ADComponent::SetServices(std::unique_ptr<AnalyticsService> analytics,
                              std::unique_ptr<AttributionService> attribution, std::unique_ptr<SocialService> social,
                              std::unique_ptr<AdsProvider> ads) {
  if (analytics) analytics_ = std::move(analytics);
  if (attribution) attribution_ = std::move(attribution);
  if (social) social_ = std::move(social);
  if (ads) ads_ = std::move(ads);
}

// Has to precede Start, which passes the keys on to the services. The flag stops Start from
// replacing them with those of the key file, even if validation changed them.
void ADComponent::SetKeys(ServiceKeys keys) {
  keys_ = ValidServiceKeys(std::move(keys));
  keysSet_ = true;
}

// The order matters: keys and analytics must exist before the Init calls use them, and analytics
// must be built before the launch event is sent.
void ADComponent::Start() {
  const std::filesystem::path dataDir = fw::GameEntry::Context().dataDir;
  if (!keysSet_) keys_ = LoadServiceKeys(dataDir.empty() ? std::string() : (dataDir / kServiceKeysFile).string());
  if (!analytics_) {
    analytics_ = std::make_unique<AnalyticsFile>(dataDir.empty() ? std::string() : (dataDir / kAnalyticsFile).string());
  }
  organic_state = AttributionState::Unknown;
  // Lets the first forced load through early. With a cooldown of 30, a request at 0.5 s sees 0.5 -
  // (-30) = 30.5, which is over the limit.
  lastForceLoadAdTime = -forceLoadAdCd;
  // On other platforms activity_ stays null unless already set, and toasts and MoveTaskToBack take
  // their fallbacks.
  if (!activity_ && eng::Application::IsMobilePlatform()) activity_ = std::make_unique<DeviceActivity>();
  InitAttribution();
  InitAnalytics();
  InitSocial();
  SendEvent("LaunchGame", {{"description", "How many times player launch this game"}});
}

void ADComponent::OnFrameworkUpdate(float, float) { adTaskQueue.RunOne(); }

void ADComponent::OnFrameworkShutdown() {
  // Callbacks of a run that is over must not fire into the next one.
  adTaskQueue.Clear();
  showVideoAdCallback = nullptr;
  showInterAdCallback = nullptr;
}

std::string ADComponent::MediaSource() const { return ReadUnknownDefault(kMediaSource); }
void ADComponent::SetMediaSource(std::string_view value) { WriteUnknownDefault(kMediaSource, value); }
std::string ADComponent::Country() const { return ReadUnknownDefault(kCountry); }
void ADComponent::SetCountry(std::string_view value) { WriteUnknownDefault(kCountry, value); }

// The state in memory changes even without a store. Once stored, the value lets later calls of
// RequestOrganicState finish without waiting.
void ADComponent::SetIsOrganic(bool value) {
  organic_state = value ? AttributionState::Organic : AttributionState::NonOrganic;
  if (fw::SettingManager* s = Store(kIsOrganic)) s->SetBool(kIsOrganic, value);
}

int ADComponent::FB_AD_COUNT() const {
  fw::SettingManager* s = Store(kFbAdCount);
  return s ? s->GetInt(kFbAdCount, 0) : 0;
}

void ADComponent::SetFB_AD_COUNT(int value) {
  if (fw::SettingManager* s = Store(kFbAdCount)) s->SetInt(kFbAdCount, value);
}

int ADComponent::CLICK_FB_AD_COUNT() const {
  fw::SettingManager* s = Store(kClickFbAdCount);
  return s ? s->GetInt(kClickFbAdCount, 0) : 0;
}

void ADComponent::SetCLICK_FB_AD_COUNT(int value) {
  if (fw::SettingManager* s = Store(kClickFbAdCount)) s->SetInt(kClickFbAdCount, value);
}

// With a trigger of 5 and a ratio of 0.2, 3 clicks on 10 adverts give 0.3 and the limit applies; 2
// clicks give 0.2, which is not above it. At 5 adverts or fewer the ratio is not looked at. No
// configuration means no limit.
bool ADComponent::IsFbAdLimited() const {
  if (!GF::Config) {
    eng::Log::Error("No configuration for the advert limit.");
    return false;
  }
  const int n = FB_AD_COUNT();
  // A negative trigger would let n = 0 through to a division by zero.
  if (n <= GF::Config->GetInt("FBAD_LIMIT_TRIGGER") || n <= 0) return false;
  // Converted before dividing, as 3 / 10 in integers would be 0.
  return static_cast<float>(CLICK_FB_AD_COUNT()) / static_cast<float>(n) > GF::Config->GetFloat("FBAD_LIMIT_RATIO");
}

// An event sent too early is logged and dropped, not kept for later.
void ADComponent::SendEvent(std::string_view eName, const EventParams& eParms) {
  // The game never runs inside the development editor, so every event goes to the analytics service.
  if (!analytics_) {
    eng::Log::Error("SendEvent: {} before the analytics service exists.", eName);
    return;
  }
  analytics_->LogEvent(eName, eParms);
}

void ADComponent::RequestOrganicState(float outTime, std::function<void(float)> onProgress,
                                      std::function<void()> onComplete) {
  if (!onComplete) {
    eng::Log::Error("RequestOrganicState needs a completion callback.");
    return;
  }
  StartRoutine(OrganicStateWait(outTime, std::move(onProgress), std::move(onComplete)));
}

// The callbacks are taken by value because the routine outlives the call that started it;
// references could dangle after the first wait. A stored state ends the wait before it begins.
eng::Routine ADComponent::OrganicStateWait(float outTime, std::function<void(float)> onProgress,
                                           std::function<void()> onComplete) {
  float timer = 0.0f;
  // Off the editor an install without a stored state is not yet known.
  if (GF::Setting && GF::Setting->HasSetting(kIsOrganic))
    organic_state = GF::Setting->GetBool(kIsOrganic) ? AttributionState::Organic : AttributionState::NonOrganic;
  while (organic_state == AttributionState::Unknown) {
    co_await eng::Seconds{kOrganicPollSeconds};
    timer += kOrganicPollSeconds;
    // With a limit of 0.5 s, progress is 0.4 at the first poll and 0.8 at the second; the third,
    // at 0.6 s, gives up and stores the install as organic, which also ends the loop. A limit of
    // zero ends at the first poll, before the division.
    if (timer >= outTime) {
      SetIsOrganic(true);
      isOutTime = true;
    } else if (onProgress) {
      onProgress(std::clamp(timer / outTime, 0.0f, 1.0f));
    }
  }
  onComplete();
}

// There is one callback slot, so a new request replaces the callback of the one before. When
// adverts are skipped or none is ready, the callback runs inside this call; otherwise it waits for
// the closed event.
void ADComponent::ShowInterAd(std::function<void(ADResult)> callback) {
  showInterAdCallback = std::move(callback);
  if (skipAd_) {
    if (showInterAdCallback) showInterAdCallback(ADResult::Close);
    return;
  }
  if (IsAdReady(ADType::InterAd)) {
    ads_->Show(ADType::InterAd);  // its closed event answers the callback
    return;
  }
  // Asks for an advert for a later request, subject to the cooldown.
  ForceLoadAd(ADType::InterAd);
  // Nothing to show: the request ends here, so a caller waiting for the close is not left hanging.
  if (showInterAdCallback) showInterAdCallback(ADResult::Close);
}

// When adverts are skipped the callback runs at once, as if the video had been watched.
void ADComponent::ShowVideoAd(std::function<void()> callback) {
  showVideoAdCallback = std::move(callback);
  if (skipAd_) {
    if (showVideoAdCallback) showVideoAdCallback();
    return;
  }
  // Loading is requested first, because the wait below is given a readiness check but no means to
  // load.
  ForceLoadAd(ADType::VideoAd);
  ShowToast(Localized("Sponsor on the road~"));
  eng::Node* mask = GF::BuiltinView ? GF::BuiltinView->adLoadingMask.Get() : nullptr;
  if (!mask) eng::Log::Warning("No ad-loading mask: the video is awaited without it.");
  videoWait_.WaitAndShowVideoAd(
      mask, [this] { return IsAdReady(ADType::VideoAd); }, [this] { ads_->Show(ADType::VideoAd); },
      [this] { ShowToast("Loading failed! Please try again later."); });
}

bool ADComponent::IsAdReady(ADType ad_type) const { return ads_->IsReady(ad_type); }

// Unscaled, so the load cooldown does not slow down or stop with the game's time scale.
float ADComponent::Now() const { return GetTime().UnscaledTime(); }

// Both advert types share one cooldown. With 30 s, a video load at 100 s makes an interstitial
// request at 120 s or exactly 130 s be dropped, not postponed.
void ADComponent::ForceLoadAd(ADType adTp) {
  if (Now() - lastForceLoadAdTime <= forceLoadAdCd) return;
  lastForceLoadAdTime = Now();
  LoadAd(adTp);
}

// Neither checks nor restarts the cooldown of ForceLoadAd.
void ADComponent::LoadAd(ADType adTp) { ads_->Load(adTp); }

// A delay under one second is ignored rather than raised: 0.5 loads nothing, 1.0 loads after a
// second.
void ADComponent::LoadAd(ADType adTp, float delay) {
  if (delay < kShortestLoadDelay) return;
  StartRoutine(DelayedLoad(adTp, delay));
}

eng::Routine ADComponent::DelayedLoad(ADType adTp, float delay) {
  co_await eng::RealSeconds{delay};
  LoadAd(adTp);
}

void ADComponent::ShowToast(std::string_view content, const std::vector<std::string>& args) {
  std::string text(content);
  // Formatted only when there are arguments, so plain text may contain braces. The arguments are
  // all strings, so a numeric format such as {:d} fails.
  if (!args.empty()) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& a : args) store.push_back(a);
    // The text is only known at run time, so a bad format shows up as an exception; the toast is
    // then dropped and the game goes on.
    try {
      text = fmt::vformat(content, store);
    } catch (const fmt::format_error& e) {
      eng::Log::Error("Toast '{}' can not be formatted: {}", content, e.what());
      return;
    }
  }
  // The device's own toast comes first; if there is no activity or it declines, the UI hook is
  // tried.
  if (activity_ && activity_->ShowToast(text, kToastMilliseconds)) return;
  if (!GF::UI || !uiToast) {
    eng::Log::Warning("Toast '{}' not shown: there is no UI.", text);
    return;
  }
  uiToast(*GF::UI, text, kToastSeconds);
}

void ADComponent::OpenAppstore() {
  eng::Device::OpenUrl(fmt::format("market://details?id={}", eng::Application::PackageId()));
}

void ADComponent::OpenPolicy() {
  const std::string url = ConfigString("POLICY_ANDROID");
  if (url.empty()) return;
  eng::Device::OpenUrl(url);
}

void ADComponent::Feedback() {
  const std::string email = ConfigString("FEEDBACK_EMAIL");
  if (email.empty()) return;
  eng::Device::OpenUrl("mailto:" + email);
}

// Where the task cannot be sent to the background, the game quits instead.
void ADComponent::MoveTaskToBack() {
  if (activity_ && activity_->MoveTaskToBack()) return;
  GF::Shutdown(static_cast<int>(fw::ShutdownType::Quit));
}

// This component is passed as the listener and so receives the conversion callbacks below. It is
// registered through Init before Start, so that no early result is missed.
void ADComponent::InitAttribution() {
  attribution_->SetDebugLog(false);
  attribution_->Init(keys_.ATTRIBUTION_KEY, {}, this);
  attribution_->Start();
}

void ADComponent::InitAnalytics() {
  AnalyticsOptions options;
  options.appVersion = std::string(eng::Application::Version());
  analytics_->Build(options, keys_.ANALYTICS_KEY);
}

void ADComponent::InitSocial() { social_->Init(); }

// Start does not call this, so adverts have to be initialised separately.
void ADComponent::InitADSDK() { ads_->Init(); }

void ADComponent::OnInitSuccess() { eng::Log::Info("CorvaneSDK OnInitSuccess"); }

void ADComponent::OnInterAdOpening(const void*, const AdEventData&) {}

// The callback is read when the task runs, not when it is queued, so a request made in between is
// the one answered, and a callback cleared by then is skipped.
void ADComponent::OnInterAdClosed(const void*, const AdEventData&) {
  adTaskQueue.Enqueue([this] {
    if (showInterAdCallback) showInterAdCallback(ADResult::Close);
  });
}

void ADComponent::OnInterAdLoaded(const void*, const AdEventData&) {}

void ADComponent::OnAdOpening(const void*, const AdEventData& e) {
  // The message is copied into the task, since the event is only a reference and may be gone when
  // the queue runs.
  adTaskQueue.Enqueue([message = e.message] { eng::Log::Info("Video advert opening {}", message); });
}

void ADComponent::OnAdClosed(const void*, const AdEventData& e) {
  adTaskQueue.Enqueue([message = e.message] { eng::Log::Info("Video advert closed {}", message); });
}

void ADComponent::OnAdLoaded(const void*, const AdEventData&) {}

void ADComponent::OnConversionDataSuccess(const EventParams& data) { eng::Log::Info("{}", AsText(data)); }

void ADComponent::OnConversionDataFail(const std::string& error) { eng::Log::Info("{}", error); }

void ADComponent::OnAppOpenAttribution(const EventParams&) {}

void ADComponent::OnAttributionFailure(const std::string&) {}

}  // namespace game
