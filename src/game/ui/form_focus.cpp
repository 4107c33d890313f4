#include "game/ui/form_focus.h"

#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_group.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/ui/ui_form_base.h"

namespace game {

namespace {

// The order is the priority: a group is reached only when the one before it offered no form.
constexpr std::string_view kFocusGroups[] = {"Dialog", "UIForm"};

bool HasButtons(const eng::Node& node) {
  return !node.GetComponentsInChildren<eng::Button>().empty() || !node.GetComponentsInChildren<eng::Toggle>().empty();
}

}  // namespace

eng::FocusScope FormFocus::TipsScope(const BuiltinViewComponent& view) {
  eng::Node* dialog = view.tipsDialog.Get();
  if (!dialog || !dialog->ActiveInHierarchy()) return {};
  // The yes button (retry, go on) comes after the no button, which is hidden when it has no callback.
  const std::vector<eng::Button*> shown = dialog->GetComponentsInChildren<eng::Button>();
  if (shown.empty()) return {};
  return {.root = dialog, .preferred = shown.back()};
}

eng::FocusScope FormFocus::ScopeOf(const fw::UIManager& ui) {
  for (std::string_view name : kFocusGroups) {
    const fw::UIGroup* group = ui.GetUIGroup(name);
    if (!group) continue;
    // Asked every frame: the list keeps its room between frames (the game has one UI thread).
    static std::vector<fw::UIForm*> forms;
    group->GetAllUIForms(forms);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
      UIFormBase* logic = UIFormBase::Of(*it);
      if (!logic || !logic->Available() || !HasButtons(logic->GetNode())) continue;
      return logic->FocusScope();
    }
  }
  return {};
}

void FormFocus::Install(eng::World& world) {
  // The lambda reads the GF pointers at each call, so a component that is set after Install is
  // still picked up.
  eng::UiFocus::Of(world).SetScopeSource([] {
    if (GF::BuiltinView) {
      if (eng::FocusScope tips = TipsScope(*GF::BuiltinView); tips.root) return tips;
    }
    return GF::UI ? ScopeOf(*GF::UI) : eng::FocusScope{};
  });
}

void FormFocus::Uninstall(eng::World& world) {
  if (eng::UiFocus* focus = eng::UiFocus::Find(world)) focus->SetScopeSource({});
}

}  // namespace game
