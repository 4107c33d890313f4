// The game's real start scene (its framework services, UI canvas and groups) run until the start-up
// chain reaches the menu, so the tables, the dictionary and the player's data are the shipped ones;
// the game's forms are then opened from their real templates. Frames step the world, which runs the
// framework's updates.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/gf.h"
#include "game/ui/ui_extension.h"

namespace game {
class PlayerEntity;
}

namespace forms_test {

std::string AssetsRoot();

class FormsFixture : public ::testing::Test {
 protected:
  FormsFixture();
  ~FormsFixture() override;

  // Builds the start scene at this screen size and runs it to the menu; false when it does not get there.
  bool StartGame(int width = 540, int height = 960);
  // StartGame, then level `id` shown and its vehicles loaded; the player's vehicle, or null.
  game::PlayerEntity* StartLevel(int id = 1);
  // With a level shown: starts it and holds the stick forward for a few frames, then lets go; false
  // when the player's vehicle did not take the stick.
  bool DriveAWhile();
  // Replaces the texts with those of one dictionary file ("English", "ChineseSimplified", ...); forms
  // built afterwards show them.
  bool UseDictionary(const std::string& language);

  void Frame(float dt = 1.0f / 60.0f) { world->Step(dt); }
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  // Opens a view and runs frames until its form has opened; null when it did not.
  template <typename T>
  T* Show(game::UIViews view, game::UIParmsPtr parms = nullptr) {
    const int id = game::UIExtension::ShowUIForm(*game::GF::UI, view, std::move(parms));
    for (int i = 0; i < 30 && game::GF::UI->IsLoadingUIForm(id); ++i) Frame();
    fw::UIForm* form = game::GF::UI->GetUIForm(id);
    return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
  }
  void BackFrame();
  std::string Complaints() const;

  std::unique_ptr<eng::LogCapture> log = std::make_unique<eng::LogCapture>();
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  std::filesystem::path folder;
};

}  // namespace forms_test
