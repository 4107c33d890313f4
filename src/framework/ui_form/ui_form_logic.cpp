/*
 * Default form behaviour: opening and closing switch availability, and visibility follows through
 * SetVisible(), which ignores calls while the form is closed.
 */
#include "framework/ui_form/ui_form_logic.h"

namespace fw {

bool UIFormLogic::Visible() const { return available_ && GetNode().ActiveSelf(); }

void UIFormLogic::SetVisible(bool visible) {
  if (!available_) return;
  GetNode().SetActive(visible);
}

void UIFormLogic::OnInit(const std::any&) {}

void UIFormLogic::OnOpen(const std::any&) {
  // Set before SetVisible(), which would otherwise do nothing.
  available_ = true;
  SetVisible(true);
}

void UIFormLogic::OnClose(bool, const std::any&) {
  // Hidden while still available; in the other order the node would stay shown.
  SetVisible(false);
  available_ = false;
}

void UIFormLogic::OnPause() { SetVisible(false); }
void UIFormLogic::OnResume() { SetVisible(true); }
void UIFormLogic::OnCover() {}
void UIFormLogic::OnReveal() {}
void UIFormLogic::OnRefocus(const std::any&) {}
void UIFormLogic::OnUpdate(float, float) {}
void UIFormLogic::OnDepthChanged(int, int) {}

}  // namespace fw
