/*
 * Looks up the event and resource components through GameEntry and passes on pointers to the
 * managers they hold, which the caller borrows.
 */
#include "framework/components/service_links.h"

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/components/resource_component.h"

namespace fw {

bool FindServiceLinks(std::string_view service, ServiceLinks& links) {
  auto* events = GameEntry::GetComponent<EventComponent>();
  auto* resources = GameEntry::GetComponent<ResourceComponent>();
  if (!events || !resources) {
    eng::Log::Error("{} component can not work without {}.", service,
                    !events ? (!resources ? "the event and resource components" : "the event component")
                            : "the resource component");
    return false;
  }
  // `links` is written only after both lookups succeed, so a false return leaves the caller's
  // struct as it was.
  links.events = &events->Manager();
  links.resources = &resources->Manager();
  return true;
}

}  // namespace fw
