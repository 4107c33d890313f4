/*
 * Runs one polling routine at a time on the host component and ends it with either the ready or
 * the failed action, then hides the mask. routine_ is non-zero while a wait is pending.
 */
#include "game/ads/video_ad_wait.h"

#include "engine/core/node.h"

namespace game {

void VideoAdWait::WaitAndShowVideoAd(eng::Node* adLoadingMask, std::function<bool()> isReady,
                                     std::function<void()> onAdReady, std::function<void()> onFailed) {
  if (adLoadingMask) adLoadingMask->SetActive(true);
  if (routine_ != 0) host_.StopRoutine(routine_);
  routine_ = 0;
  routine_ = host_.StartRoutine(Wait(adLoadingMask, std::move(isReady), std::move(onAdReady), std::move(onFailed)));
}

// The mask is held as a Ref and fetched again at the end, because the node may be gone by then.
eng::Routine VideoAdWait::Wait(eng::Ref<eng::Node> mask, std::function<bool()> isReady, std::function<void()> onAdReady,
                               std::function<void()> onFailed) {
  adLoadCd_ = 0.0f;
  while (true) {
    // Tested before the first pause, so a video that is ready already does not wait.
    if (isReady && isReady()) {
      if (onAdReady) onAdReady();
      break;
    }
    co_await eng::Seconds{kPollSeconds};
    adLoadCd_ += kPollSeconds;
    if (adLoadCd_ >= maxAdCd) break;
  }
  // Leaving through readiness keeps adLoadCd_ below maxAdCd, so this test is true only after a
  // time-out.
  if (adLoadCd_ >= maxAdCd && onFailed) onFailed();
  if (eng::Node* n = mask.Get()) n->SetActive(false);
  routine_ = 0;
}

}  // namespace game
