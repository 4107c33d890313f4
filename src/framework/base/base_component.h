// The framework's base service: it drives the framework (GameEntry::Update once a frame, from the
// world's Update) and owns the game speed. Pausing sets the speed to 0 and remembers the speed it had,
// which resuming puts back.
#pragma once

#include "framework/base/framework_component.h"
#include "framework/localization/language.h"

namespace fw {

class BaseComponent final : public FrameworkComponent {
 public:
  void Update() override;

  // The world's time scale; a negative speed is taken as 0.
  float GameSpeed() const;
  void SetGameSpeed(float speed);
  bool IsGamePaused() const { return GameSpeed() <= 0.0f; }
  bool IsNormalGameSpeed() const { return GameSpeed() == 1.0f; }
  void PauseGame();
  void ResumeGame();
  void ResetNormalGameSpeed() { SetGameSpeed(1.0f); }

  // Assets are read straight from the source tree (no packs, no update check).
  bool EditorResourceMode() const;
  // The language the game runs in when launched from the development tools; Unspecified leaves the
  // choice to the stored setting.
  Language EditorLanguage() const { return editorLanguage_; }
  void SetEditorLanguage(Language language) { editorLanguage_ = language; }

  // Frames per second the host paces itself to when there is no vsync; 0 when there is no host.
  int FrameRate() const;

 private:
  float speedBeforePause_ = 1.0f;
  Language editorLanguage_ = Language::Unspecified;
};

}  // namespace fw
