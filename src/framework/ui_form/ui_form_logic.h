// The behaviour of a UI form: a component on the root node of a form template, found by the UI form
// manager when it builds an instance and driven through the lifecycle below. Overrides call the base.
//
//   OnInit          once per instance (its first opening)
//   OnOpen          every opening, with the opening's user data
//   OnClose         every closing; `isShutdown` when the whole UI is going down
//   OnPause/OnResume    a form above it in its group pauses what it covers (pauseCoveredUIForm)
//   OnCover/OnReveal    a form was opened above it / the last form above it closed
//   OnRefocus       it was brought back to the top of its group (RefocusUIForm)
//   OnUpdate        every framework update while open and not paused
//   OnDepthChanged  its group's depth or its place in the group changed
//
// The base shows the node on open and resume and hides it on close and pause.
#pragma once

#include <any>

#include "engine/core/component.h"

namespace fw {

class UIForm;

class UIFormLogic : public eng::Component {
 public:
  // The framework form of this instance; null before the manager has set it up.
  UIForm* GetUIForm() const { return form_; }
  // Open (between OnOpen and OnClose).
  bool Available() const { return available_; }
  bool Visible() const;
  // Only an open form can be made visible.
  void SetVisible(bool visible);

  virtual void OnInit(const std::any& userData);
  virtual void OnOpen(const std::any& userData);
  virtual void OnClose(bool isShutdown, const std::any& userData);
  virtual void OnPause();
  virtual void OnResume();
  virtual void OnCover();
  virtual void OnReveal();
  virtual void OnRefocus(const std::any& userData);
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
  virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

 private:
  friend class UIManager;
  UIForm* form_ = nullptr;
  bool available_ = false;
};

}  // namespace fw
