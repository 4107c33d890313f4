// How the game opens and closes forms: by UIViews id through the UITable rows (asset, group, pause flag
// and the defaults of the parameter dictionary), hides that fade out, the top-form query, toasts, tips
// and the flying-coin reward. `ui` is the UI form manager; the UI table comes from GF::DataTable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "game/ui/ui_parms.h"
#include "game/ui/ui_views.h"

namespace eng {
class Node;
class UiSprite;
}  // namespace eng

namespace fw {
class ResourceManager;
class UIForm;
class UIManager;
}  // namespace fw

namespace game {

class SpriteAtlas;

struct UIExtension {
  // Plays a one-shot effect of the Sound group by file name through GF::Sound; without a sound manager
  // the sound is skipped.
  static void PlayEffect(std::string_view soundName);

  // The serial id, or -1 when the view has no row (logged) or a form of its asset is still loading.
  // The row's "EscapeClose", "SortOrder", "OpenAnimType" and "CloseAnimType" fill the keys `parms` lacks.
  static int ShowUIForm(fw::UIManager& ui, UIViews viewId, UIParmsPtr parms = nullptr);
  static int ShowUIForm(fw::UIManager& ui, int viewId, UIParmsPtr parms = nullptr);
  static int ShowDialog(fw::UIManager& ui, UIViews viewId, UIParmsPtr parms = nullptr);
  // Opens ToastTips with "content" and "duration"; nothing for an empty text.
  static void ShowToast(fw::UIManager& ui, std::string_view content, float duration = 2.0f);
  // Opens the TipsDialog view with "title" and "content".
  static void ShowTips(fw::UIManager& ui, std::string_view title, std::string_view content);

  // Runs the open form's close animation (no callback); nothing for a serial id that is not open.
  static void HideUIForm(fw::UIManager& ui, int serialId);
  static void HideUIForm(fw::UIManager& ui, const fw::UIForm& form);
  // Closes at once (no animation) every form of the group.
  static void CloseUIForms(fw::UIManager& ui, std::string_view groupName);
  // Closes at once every open form of the view's asset: in every group when `uiGroup` is empty, else
  // only in that group (nothing when it does not exist).
  static void CloseUIForms(fw::UIManager& ui, UIViews view, std::string_view uiGroup);
  static bool IsLoadingUIForm(const fw::UIManager& ui, UIViews view);
  static bool HasUIForm(const fw::UIManager& ui, UIViews view);
  // The UI form path of the row's UIPrefab; empty when there is no row, and empty with a warning when
  // there is no data table manager or UI table.
  static std::string GetUIFormAssetName(UIViews view);
  // The current form of "Dialog", else of "UIForm" ("Tips" never counts); -1 when both are empty.
  static int GetTopUIFormId(const fw::UIManager& ui);

  // Asynchronous loads through `resources`. An asset it does not know is only logged and the callback
  // never runs; a failed read calls nothing. A loaded asset of another kind is handed on as null.
  static void LoadSpriteAtlas(fw::ResourceManager& resources, const std::string& atlasName,
                              std::function<void(std::shared_ptr<SpriteAtlas>)> onSpriteAtlasLoaded);
  // A texture becomes a sprite covering all of it.
  static void LoadSprite(fw::ResourceManager& resources, const std::string& spriteName,
                         std::function<void(std::shared_ptr<eng::UiSprite>)> onSpriteLoaded);

  static void RemoveAllChildren(eng::Node& parent);

  // `num` coins fly from `centerPos` (scattered around it) to `fly2Pos`, world positions of the UI;
  // "add_money.wav" plays after 0.5 s; `onAnimComplete` runs when the last coin has arrived.
  static void ShowRewardEffect(fw::UIManager& ui, const eng::Vec3& centerPos, const eng::Vec3& fly2Pos,
                               std::function<void()> onAnimComplete, int num);
};

}  // namespace game
