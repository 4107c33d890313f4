// A named UI group: a node in the UI's instance root with its helper, and the open forms of the group
// from the bottom to the top (forms opened later sit above). The top form is the group's current form.
// After every change the group refreshes its forms top down: a form below one that pauses covered
// forms (or below a paused one, or in a paused group) is paused, every form below another is covered;
// each change of state reaches the form's logic (OnPause/OnResume, OnCover/OnReveal, OnDepthChanged),
// and the form nodes are put in the same order, so a later form draws over an earlier one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_group_helper.h"

namespace fw {

class UIGroup {
 public:
  UIGroup(std::string name, int depth, eng::Node& node, UIGroupHelper& helper);

  const std::string& Name() const { return name_; }
  int Depth() const { return depth_; }
  void SetDepth(int depth);
  // A paused group pauses all its forms.
  bool Pause() const { return pause_; }
  void SetPause(bool pause);

  eng::Node* Node() const { return node_.Get(); }
  UIGroupHelper* Helper() const { return helper_.Get(); }

  int UIFormCount() const;
  // The top form; null when the group is empty.
  UIForm* CurrentUIForm() const;
  bool HasUIForm(int serialId) const;
  // Bottom first.
  std::vector<UIForm*> GetAllUIForms() const;
  // The same into `out`, which keeps its room: for callers that look every frame.
  void GetAllUIForms(std::vector<UIForm*>& out) const;

 private:
  friend class UIManager;
  void Add(UIForm& form);
  void Remove(const UIForm& form);
  // Moves a form of the group to the top; false when it is not in the group.
  bool MoveToTop(const UIForm& form);
  void Refresh();
  void Prune() const;

  std::string name_;
  int depth_;
  bool pause_ = false;
  eng::Ref<eng::Node> node_;
  eng::Ref<UIGroupHelper> helper_;
  mutable std::vector<eng::Ref<UIForm>> forms_;  // bottom first
};

}  // namespace fw
