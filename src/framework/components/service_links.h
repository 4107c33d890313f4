// How a framework service reaches the bus and the resource reads it is built on. Every framework
// component registers when it awakes, so these are found from any later point of the scene's life.
#pragma once

#include <string_view>

#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"

namespace fw {

struct ServiceLinks {
  EventManager* events = nullptr;
  ResourceManager* resources = nullptr;
};

// False, with an error naming `service` and what is missing, when either component is absent.
bool FindServiceLinks(std::string_view service, ServiceLinks& links);

}  // namespace fw
