/*
 * Ties a component's lifetime to GameEntry's list: added on awake, removed on destroy.
 */
#include "framework/base/framework_component.h"

#include "framework/base/game_entry.h"

namespace fw {

void FrameworkComponent::Awake() { GameEntry::Register(*this); }

void FrameworkComponent::OnDestroy() { GameEntry::Unregister(*this); }

}  // namespace fw
