/*
 * Gives the lifecycle its default steps, where showing and hiding toggle the entity's node and the
 * other callbacks do nothing.
 */
#include "framework/entity/entity_logic.h"

namespace fw {

bool EntityLogic::Visible() const { return available_ && GetNode().ActiveSelf(); }

void EntityLogic::SetVisible(bool visible) {
  if (!available_) return;
  GetNode().SetActive(visible);
}

void EntityLogic::OnInit(const std::any&) {}

void EntityLogic::OnShow(const std::any&) {
  // Raised before SetVisible, which ignores calls while the flag is false; OnHide lowers it last
  // for the same reason.
  available_ = true;
  SetVisible(true);
}

void EntityLogic::OnHide(bool, const std::any&) {
  SetVisible(false);
  available_ = false;
}

void EntityLogic::OnUpdate(float, float) {}
void EntityLogic::OnAttached(EntityLogic&, eng::Node&, const std::any&) {}
void EntityLogic::OnDetached(EntityLogic&, const std::any&) {}
void EntityLogic::OnAttachTo(EntityLogic&, eng::Node&, const std::any&) {}
void EntityLogic::OnDetachFrom(EntityLogic&, const std::any&) {}

}  // namespace fw
