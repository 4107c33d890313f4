// The game's one door to its outside services: analytics events, the install attribution state, advert
// requests and a few host services (toast, store page, policy page, background). Reached as GF::AD.
//
// The services sit behind interfaces (outside_services.h); by default the analytics events go to
// <data folder>/analytics.jsonl, attribution and social only record their start, no ads network is
// bound (no advert is ever ready) and there is a host activity only on a phone. The ads network's
// handlers (On*) may be called from any thread: they only queue tasks, which run on the main thread,
// one per frame. Everything else is main-thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/framework_component.h"
#include "game/ads/ad_task_queue.h"
#include "game/ads/ad_types.h"
#include "game/ads/outside_services.h"
#include "game/ads/service_keys.h"
#include "game/ads/video_ad_wait.h"

namespace eng {
class ComponentRegistry;
}
namespace fw {
class UIManager;
}

namespace game {

class ADComponent : public fw::FrameworkComponent, public ConversionListener {
 public:
  static constexpr std::string_view OS_NAME = "android";
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";

  // Makes "ADComponent" placeable in the start scene.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  ADComponent();
  ~ADComponent() override;

  // Replace the services before the component starts; null keeps the current one.
  void SetServices(std::unique_ptr<AnalyticsService> analytics, std::unique_ptr<AttributionService> attribution,
                   std::unique_ptr<SocialService> social, std::unique_ptr<AdsProvider> ads);
  // The host's activity; null where there is none (the desktop). Start takes the device's on a phone.
  void SetActivity(std::unique_ptr<HostActivity> activity) { activity_ = std::move(activity); }
  HostActivity* Activity() const { return activity_.get(); }
  // The analytics service is made at start (it needs the data folder) unless one was set.
  AnalyticsService* Analytics() const { return analytics_.get(); }
  AttributionService* Attribution() const { return attribution_.get(); }
  SocialService* Social() const { return social_.get(); }
  AdsProvider* Ads() const { return ads_.get(); }

  // The keys handed to the services; Start reads them from the data folder unless set before.
  void SetKeys(ServiceKeys keys);
  const ServiceKeys& Keys() const { return keys_; }

  // Fills and clears GF::AD.
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

  // Settings-store properties.
  std::string MediaSource() const;
  void SetMediaSource(std::string_view value);  // empty is stored as "unknown"; saved at once
  std::string Country() const;
  void SetCountry(std::string_view value);
  bool IsOrganic() const {
    return organic_state != AttributionState::NonOrganic;
  }  // a state not yet known counts as organic
  void SetIsOrganic(bool value);
  int FB_AD_COUNT() const;
  void SetFB_AD_COUNT(int value);
  int CLICK_FB_AD_COUNT() const;
  void SetCLICK_FB_AD_COUNT(int value);
  // More clicks per shown advert than "FBAD_LIMIT_RATIO" once more than "FBAD_LIMIT_TRIGGER" were shown.
  bool IsFbAdLimited() const;

  AttributionState OrganicState() const { return organic_state; }
  bool IsOutTime() const { return isOutTime; }
  float LastForceLoadAdTime() const { return lastForceLoadAdTime; }

  void SendEvent(std::string_view eName, const EventParams& eParms);
  // Waits for the attribution state, reporting progress (0..1) every 0.2 s of game time; after
  // `outTime` seconds the install counts as organic. `onComplete` is required.
  void RequestOrganicState(float outTime, std::function<void(float)> onProgress, std::function<void()> onComplete);

  void ShowInterAd(std::function<void(ADResult)> callback);
  void ShowVideoAd(std::function<void()> callback);
  bool IsAdReady(ADType ad_type) const;
  // At most one forced load per cool-down (forceLoadAdCd seconds of real time).
  void ForceLoadAd(ADType adTp);
  void LoadAd(ADType adTp);
  // After `delay` seconds of real time (also while paused); a delay below 1 s does nothing.
  void LoadAd(ADType adTp, float delay);
  bool IsWaitingForVideo() const { return videoWait_.Waiting(); }

  // `content` with its numbered placeholders ({0}, {1} ...) filled from `args`; the host's toast, else
  // the game's own through uiToast.
  void ShowToast(std::string_view content, const std::vector<std::string>& args = {});
  // The game's toast form, which the UI above shows; set when the game starts.
  std::function<void(fw::UIManager& ui, std::string_view content, float duration)> uiToast;
  void OpenAppstore();
  void OpenPolicy();
  // Opens a mail to "FEEDBACK_EMAIL".
  void Feedback();
  // To the background, or quits where that is not possible.
  void MoveTaskToBack();

  void InitAttribution();
  void InitAnalytics();
  void InitSocial();
  void InitADSDK();

  // The ads network's handlers; any thread.
  void OnInitSuccess();
  void OnInterAdOpening(const void* sender, const AdEventData& e);
  void OnInterAdClosed(const void* sender, const AdEventData& e);
  void OnInterAdLoaded(const void* sender, const AdEventData& e);
  void OnAdOpening(const void* sender, const AdEventData& e);
  void OnAdClosed(const void* sender, const AdEventData& e);
  void OnAdLoaded(const void* sender, const AdEventData& e);
  size_t PendingAdTasks() const { return adTaskQueue.Count(); }

  // The attribution service's listener.
  void OnConversionDataSuccess(const EventParams& data) override;
  void OnConversionDataFail(const std::string& error) override;
  void OnAppOpenAttribution(const EventParams& data) override;
  void OnAttributionFailure(const std::string& error) override;

  // Starts as Const::SkipAd; true skips every advert and answers its callback at once.
  bool SkipAd() const { return skipAd_; }
  void SetSkipAd(bool skip) { skipAd_ = skip; }

  float forceLoadAdCd = 5.0f;

 private:
  eng::Routine OrganicStateWait(float outTime, std::function<void(float)> onProgress, std::function<void()> onComplete);
  eng::Routine DelayedLoad(ADType adTp, float delay);
  float Now() const;

  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<AttributionService> attribution_;
  std::unique_ptr<SocialService> social_;
  std::unique_ptr<AdsProvider> ads_;
  std::unique_ptr<HostActivity> activity_;
  ServiceKeys keys_;
  bool keysSet_ = false;
  bool skipAd_;

  AttributionState organic_state = AttributionState::Unknown;
  bool isOutTime = false;
  std::function<void()> showVideoAdCallback;
  std::function<void(ADResult)> showInterAdCallback;
  float lastForceLoadAdTime = 0.0f;
  AdTaskQueue adTaskQueue;
  VideoAdWait videoWait_;
};

}  // namespace game
