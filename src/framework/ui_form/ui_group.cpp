/*
 * Keeps a group's open forms in a bottom-to-top list and derives each form's depth, pause and
 * cover state from its place there. Add, Remove and MoveToTop only edit the list; the states and
 * the logic's callbacks follow when Refresh runs. The list holds references that turn null when a
 * form is destroyed, so readers prune it before they use it.
 */
#include "framework/ui_form/ui_group.h"

#include <algorithm>

#include "framework/ui_form/ui_form_logic.h"

namespace fw {

UIGroup::UIGroup(std::string name, int depth, eng::Node& node, UIGroupHelper& helper)
    : name_(std::move(name)), depth_(depth), node_(&node), helper_(&helper) {
  // Set here because SetDepth returns early when the depth is unchanged.
  helper.SetDepth(depth);
}

void UIGroup::SetDepth(int depth) {
  if (depth_ == depth) return;
  depth_ = depth;
  if (UIGroupHelper* helper = helper_.Get()) helper->SetDepth(depth);
  Refresh();
}

void UIGroup::SetPause(bool pause) {
  if (pause_ == pause) return;
  pause_ = pause;
  Refresh();
}

// Const so that the getters can call it; forms_ is mutable for this reason.
void UIGroup::Prune() const {
  std::erase_if(forms_, [](const eng::Ref<UIForm>& f) { return !f; });
}

int UIGroup::UIFormCount() const {
  Prune();
  return static_cast<int>(forms_.size());
}

UIForm* UIGroup::CurrentUIForm() const {
  Prune();
  return forms_.empty() ? nullptr : forms_.back().Get();
}

bool UIGroup::HasUIForm(int serialId) const {
  Prune();
  return std::any_of(forms_.begin(), forms_.end(),
                     [serialId](const eng::Ref<UIForm>& f) { return f->SerialId() == serialId; });
}

std::vector<UIForm*> UIGroup::GetAllUIForms() const {
  std::vector<UIForm*> out;
  GetAllUIForms(out);
  return out;
}

void UIGroup::GetAllUIForms(std::vector<UIForm*>& out) const {
  Prune();
  out.clear();
  out.reserve(forms_.size());
  for (const auto& f : forms_) out.push_back(f.Get());
}

void UIGroup::Add(UIForm& form) {
  form.paused_ = false;
  form.covered_ = false;
  // Places count from 1, so 0 makes the next Refresh report the depth even to a form that returns
  // to its former place.
  form.depthInGroup_ = 0;
  forms_.emplace_back(&form);
}

void UIGroup::Remove(const UIForm& form) {
  std::erase_if(forms_, [&form](const eng::Ref<UIForm>& f) { return f.Get() == &form || !f; });
}

bool UIGroup::MoveToTop(const UIForm& form) {
  auto it = std::find_if(forms_.begin(), forms_.end(), [&form](const eng::Ref<UIForm>& f) { return f.Get() == &form; });
  if (it == forms_.end()) return false;
  // Copied before the erase, which invalidates the iterator. Moving A in [A, B, C] gives [B, C,
  // A].
  eng::Ref<UIForm> moved = *it;
  forms_.erase(it);
  forms_.push_back(moved);
  return true;
}

void UIGroup::Refresh() {
  Prune();
  // A copy: the logic's callbacks may open or close forms, which refreshes the group again.
  const std::vector<eng::Ref<UIForm>> forms = forms_;
  // Going bottom first, each node is put last in turn, so the top form ends up last.
  for (const auto& ref : forms) {
    if (UIForm* f = ref.Get()) f->GetNode().SetAsLastSibling();
  }
  // Both flags describe what lies above the current form. With A, B, C from the bottom and B
  // pausing what it covers, C is uncovered, B is covered but runs, and A is covered and paused.
  bool pause = pause_;
  bool cover = false;
  int depth = static_cast<int>(forms.size());
  for (auto it = forms.rbegin(); it != forms.rend(); ++it, --depth) {
    UIForm* form = it->Get();
    // Skips a form that an earlier callback of this refresh closed.
    if (!form || form->group_ != this || !HasUIForm(form->SerialId())) continue;
    UIFormLogic* logic = form->logic_;
    if (form->depthInGroup_ != depth) {
      // Each state is stored before its callback, so a nested refresh sees it as done and does not
      // report it twice.
      form->depthInGroup_ = depth;
      if (logic) logic->OnDepthChanged(depth_, depth);
    }
    if (pause) {
      if (!form->covered_) {
        form->covered_ = true;
        if (logic) logic->OnCover();
      }
      if (!form->paused_) {
        form->paused_ = true;
        if (logic) logic->OnPause();
      }
      continue;
    }
    if (form->paused_) {
      form->paused_ = false;
      if (logic) logic->OnResume();
    }
    // Set only after the form's own pause state is settled, so it affects just the forms below.
    if (form->pauseCoveredUIForm_) pause = true;
    if (cover) {
      if (!form->covered_) {
        form->covered_ = true;
        if (logic) logic->OnCover();
      }
    } else if (form->covered_) {
      form->covered_ = false;
      if (logic) logic->OnReveal();
    }
    cover = true;
  }
}

}  // namespace fw
