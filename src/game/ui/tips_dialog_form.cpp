/*
 * Fills a dialog's title and body from the parameters at each opening, finding both texts by path
 * instead of keeping references to them.
 */
#include "game/ui/tips_dialog_form.h"

#include "engine/assets/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/text.h"

namespace game {
namespace {

// A missing node or one without a Text is skipped silently, so a template that lacks one text
// still shows the other.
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
  SetTextAt(GetNode(), "DialogBG/Title", Parms().Get(UIParmKey::title));
  SetTextAt(GetNode(), "DialogBG/Content", Parms().Get(UIParmKey::content));
}

}  // namespace game
