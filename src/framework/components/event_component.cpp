/*
 * Passes the framework's update and shutdown calls on to the event manager.
 */
#include "framework/components/event_component.h"

namespace fw {

void EventComponent::OnFrameworkUpdate(float, float) { manager_.Update(); }

void EventComponent::OnFrameworkShutdown() { manager_.Shutdown(); }

}  // namespace fw
