/*
 * Passes each finished web request from the manager's completion listener to the event bus as a
 * success or failure event. Awake installs the listener, the framework update drives the manager,
 * and both shutdown and destruction remove all requests.
 */
#include "framework/components/web_request_component.h"

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/web_request/web_request_events.h"

namespace fw {

void WebRequestComponent::Awake() {
  FrameworkComponent::Awake();
  manager_.SetCompletionListener([this](const WebRequestResult& result) { FireOnBus(result); });
}

void WebRequestComponent::OnDestroy() {
  manager_.RemoveAllWebRequests();
  FrameworkComponent::OnDestroy();
}

void WebRequestComponent::OnFrameworkUpdate(float, float) { manager_.Update(); }

void WebRequestComponent::OnFrameworkShutdown() { manager_.RemoveAllWebRequests(); }

void WebRequestComponent::FireOnBus(const WebRequestResult& result) {
  auto* bus = GameEntry::GetComponent<EventComponent>();
  if (!bus) {
    // Logged once per component: the flag is never reset. A result that finds no bus is not kept
    // for one that appears later.
    if (!missingBusLogged_) eng::Log::Error("WebRequest: there is no event component; results reach callbacks only.");
    missingBusLogged_ = true;
    return;
  }
  if (result.success) {
    bus->Fire(this, WebRequestSuccessEventArgs::Create(result.serialId, result.uri, result.bytes, result.userData));
  } else {
    bus->Fire(this,
              WebRequestFailureEventArgs::Create(result.serialId, result.uri, result.errorMessage, result.userData));
  }
}

}  // namespace fw
