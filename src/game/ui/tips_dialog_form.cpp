/*
 * Writes the title and content of each opening into two child texts found by path.
 */
#include "game/ui/tips_dialog_form.h"

#include "engine/assets/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/text.h"

namespace game {
namespace {

// A template without the child, or a child without a Text, is skipped quietly.
void SetTextAt(eng::Node& form, const char* path, const std::string& text) {
  eng::Node* node = form.Find(path);
  if (eng::Text* t = node ? node->GetComponent<eng::Text>() : nullptr) t->SetText(text);
}

}  // namespace

void TipsDialogForm::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<TipsDialogForm>("TipsDialogForm",
                                    [](TipsDialogForm& c, eng::FieldReader& f) { UIFormBase::ReadFields(c, f); });
}

void TipsDialogForm::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  const UIParmMap empty;
  const UIParmMap& parms = UIParms() ? *UIParms() : empty;
  // A missing parameter writes an empty string, so no text of an earlier opening stays on screen.
  SetTextAt(GetNode(), "DialogBG/Title", UIParm::GetText(parms, "title").value_or(""));
  SetTextAt(GetNode(), "DialogBG/Content", UIParm::GetText(parms, "content").value_or(""));
}

}  // namespace game
