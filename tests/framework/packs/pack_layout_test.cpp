#include "framework/resource/pack_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PackLayout, TopFolderChoosesThePack) {
  const struct {
    const char* relative;
    const char* pack;
  } cases[] = {
      {"DataTable/UITable.txt", "Data"},
      {"Config/GameConfig.txt", "Data"},
      {"Language/English.json", "Data"},
      {"Scene/Game.scene", "Scenes"},
      {"Prefabs/Entity/Effect/HitPuff.prefab", "Scenes"},
      {"Prefabs/UI/MenuUIForm.prefab", "Scenes"},
      {"Audio/ui_click.wav", "Audio"},
      {"Audio\\ui_click.wav", "Audio"},  // a name written with Windows separators lands in the same pack
      {"ProjectSettings.json", "Base"},  // top-level files have no folder
      {"Fonts/DejaVuSans.ttf", "Base"},
      {"DataTables/UITable.txt", "Base"},  // the folder must match whole, not as a prefix
      {"Audio", "Base"},                   // a file named like a folder is still a top-level file
  };
  for (const auto& c : cases) EXPECT_EQ(fw::PackNameFor(c.relative), c.pack) << c.relative;
}

TEST(PackLayout, FileAndEntryNames) {
  EXPECT_EQ(fw::PackFileName("Data"), "Data.pack");
  EXPECT_EQ(fw::PackEntryName("Prefabs\\UI\\Form.prefab"), "Prefabs/UI/Form.prefab");
  EXPECT_EQ(fw::PackEntryName("Scene/Game.scene"), "Scene/Game.scene");
}

}  // namespace
