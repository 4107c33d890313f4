/*
 * Shows one dialog whose texts and actions come from the parameters of each opening. OnInit ties
 * every button to its index, OnOpen fills in the texts and stores the two actions, and ClickButton
 * runs the action for the index and closes the form. The actions are members, so the listeners set
 * up once serve whatever the latest opening supplied.
 */
#include "game/ui/common_dialog.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

void CommonDialog::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<CommonDialog>("CommonDialog", [](CommonDialog& c, eng::FieldReader& f) {
    UIFormBase::ReadFields(c, f);
    f.ComponentRef<eng::Text>("title", [&c](eng::Text* t) { c.title.Reset(t); });
    f.ComponentRef<eng::Text>("content", [&c](eng::Text* t) { c.content.Reset(t); });
    f.ComponentRef<eng::Button>("closeBt", [&c](eng::Button* b) { c.closeBt.Reset(b); });
    f.NodeRefList("buttons", [&c](std::vector<eng::Node*> nodes) {
      c.buttons.clear();
      // A node without a button still takes a slot, because the index decides which action runs.
      for (eng::Node* n : nodes) c.buttons.emplace_back(n ? n->GetComponent<eng::Button>() : nullptr);
    });
  });
}

void CommonDialog::OnInit(const std::any& userData) {
  UIFormBase::OnInit(userData);
  eng::Ref<CommonDialog> self(this);
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]) continue;
    buttons[i]->OnClick().AddListener([self, i] {
      if (self) self->ClickButton(static_cast<int>(i));
    });
  }
}

void CommonDialog::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  positiveAction_ = {};
  negativeAction_ = {};
  const UIParmMap& parms = Parms();
  positiveAction_ = parms.Get(UIParmKey::PositiveAction);
  negativeAction_ = parms.Get(UIParmKey::NegativeAction);
  if (closeBt) closeBt->SetInteractable(parms.Get(UIParmKey::ShowClose, true));
  if (title) title->SetText(parms.Get(UIParmKey::Title).text);
  if (content) content->SetText(parms.Get(UIParmKey::Content).text);
  // With no negative action the button is hidden, which leaves the positive one.
  if (!buttons.empty() && buttons[0]) buttons[0]->GetNode().SetActive(static_cast<bool>(negativeAction_));
}

void CommonDialog::ClickButton(int btTag) {
  if (btTag == 1) {
    if (positiveAction_) positiveAction_();
  } else if (btTag == 0) {
    if (negativeAction_) negativeAction_();
  } else {
    // An unknown tag returns before the close, so the dialog stays open.
    return;
  }
  OnClickClose();
}

}  // namespace game
