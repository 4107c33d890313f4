/*
 * Turns view ids into calls on the form manager. Opening looks up the view's table row, completes
 * the caller's parameters with it and hands both to the manager; toasts, tips and dialogs all end
 * in that same path. Hiding goes through the form's own close animation where it has one, while
 * the CloseUIForms functions skip it. Queries by view depend on the table too, and answer false
 * when no asset name can be found.
 */
#include "game/ui/ui_extension.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_form_logic.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/data/ui_table.h"
#include "game/data/utility_ext_path.h"
#include "game/progress/sound_extension.h"
#include "game/ui/reward_coin_effect.h"
#include "game/ui/ui_form_base.h"

namespace game {

namespace {

// Null when the data table manager or the UI table is absent, which callers treat like a missing
// row.
const UITable* FindRow(int viewId) {
  if (!GF::DataTable) return nullptr;
  const auto* table = GF::DataTable->GetDataTable<UITable>();
  return table ? table->GetDataRow(viewId) : nullptr;
}

}  // namespace

void UIExtension::PlayEffect(std::string_view soundName) {
  if (GF::Sound) {
    SoundExtension::PlayEffect(*GF::Sound, soundName, false);
  } else {
    eng::Log::Debug("No sound manager for '{}'.", soundName);
  }
}

int UIExtension::ShowUIForm(fw::UIManager& ui, UIViews viewId, UIParmsPtr parms) {
  return ShowUIForm(ui, static_cast<int>(viewId), std::move(parms));
}

int UIExtension::ShowUIForm(fw::UIManager& ui, int viewId, UIParmsPtr parms) {
  const UITable* row = FindRow(viewId);
  if (!row) {
    eng::Log::Error("UI表不存在id:{}", viewId);
    return -1;
  }
  const std::string assetName = UtilityExt::Path::GetUIFormPath(row->UIPrefab());
  // A second request during loading is dropped along with its parameters. Once the form has
  // loaded, this check no longer stops another opening.
  if (ui.IsLoadingUIForm(assetName)) return -1;
  // The defaults below are written into the dictionary, so there has to be one even when the
  // caller passed none.
  if (!parms) parms = NewUIParms();
  // The row's values are defaults: what the caller put in stays.
  parms->SetDefault(UIParmKey::EscapeClose, row->EscapeClose());
  parms->SetDefault(UIParmKey::SortOrder, row->SortOrder());
  parms->SetDefault(UIParmKey::OpenAnimType, row->OpenAnimType());
  parms->SetDefault(UIParmKey::CloseAnimType, row->CloseAnimType());
  return ui.OpenUIForm(assetName, row->UIGroup(), 0, row->PauseCoveredUI(), std::move(parms));
}

int UIExtension::ShowDialog(fw::UIManager& ui, UIViews viewId, UIParmsPtr parms) {
  return ShowUIForm(ui, viewId, parms ? std::move(parms) : NewUIParms());
}

void UIExtension::ShowToast(fw::UIManager& ui, std::string_view content, float duration) {
  if (content.empty()) return;
  auto parms = NewUIParms();
  // Copied into a string, so the parameters do not depend on the caller's text while the form
  // loads.
  parms->Set(UIParmKey::content, std::string(content));
  parms->Set(UIParmKey::duration, duration);
  ShowUIForm(ui, UIViews::ToastTips, std::move(parms));
}

void UIExtension::ShowTips(fw::UIManager& ui, std::string_view title, std::string_view content) {
  auto parms = NewUIParms();
  parms->Set(UIParmKey::title, std::string(title));
  parms->Set(UIParmKey::content, std::string(content));
  ShowUIForm(ui, UIViews::TipsDialog, std::move(parms));
}

void UIExtension::HideUIForm(fw::UIManager& ui, int serialId) {
  fw::UIForm* form = ui.GetUIForm(serialId);
  if (!form) return;
  // The animated close belongs to UIFormBase; a form with other logic is closed at once.
  if (UIFormBase* base = UIFormBase::Of(form)) {
    base->CloseUIAnim();
  } else {
    ui.CloseUIForm(*form);
  }
}

void UIExtension::HideUIForm(fw::UIManager& ui, const fw::UIForm& form) {
  // The manager is asked about the pointer before the serial id is read from the form.
  if (ui.IsValidUIForm(&form)) HideUIForm(ui, form.SerialId());
}

void UIExtension::CloseUIForms(fw::UIManager& ui, std::string_view groupName) {
  fw::UIGroup* group = ui.GetUIGroup(groupName);
  if (!group) return;
  for (fw::UIForm* form : group->GetAllUIForms()) {
    // Checked just before each close, since closing one form may already have ended a later one in
    // the list.
    if (ui.IsValidUIForm(form)) ui.CloseUIForm(*form);
  }
}

void UIExtension::CloseUIForms(fw::UIManager& ui, UIViews view, std::string_view uiGroup) {
  const std::string assetName = GetUIFormAssetName(view);
  if (assetName.empty()) return;
  if (!uiGroup.empty() && !ui.HasUIGroup(uiGroup)) return;
  for (fw::UIForm* form : ui.GetUIForms(assetName)) {
    if (!ui.IsValidUIForm(form)) continue;
    // A form without a group matches only the empty `uiGroup`.
    if (uiGroup.empty() || (form->GetUIGroup() && form->GetUIGroup()->Name() == uiGroup)) ui.CloseUIForm(*form);
  }
}

bool UIExtension::IsLoadingUIForm(const fw::UIManager& ui, UIViews view) {
  const std::string assetName = GetUIFormAssetName(view);
  // An empty name means the view has no known asset, so the manager is not asked.
  return !assetName.empty() && ui.IsLoadingUIForm(assetName);
}

bool UIExtension::HasUIForm(const fw::UIManager& ui, UIViews view) {
  const std::string assetName = GetUIFormAssetName(view);
  return !assetName.empty() && ui.HasUIForm(assetName);
}

std::string UIExtension::GetUIFormAssetName(UIViews view) {
  // A missing table is warned about here; a missing row gives the same empty name without a
  // message.
  if (!GF::DataTable || !GF::DataTable->HasDataTable<UITable>()) {
    eng::Log::Warning("GetUIFormAssetName is empty.");
    return {};
  }
  const UITable* row = FindRow(static_cast<int>(view));
  return row ? UtilityExt::Path::GetUIFormPath(row->UIPrefab()) : std::string();
}

int UIExtension::GetTopUIFormId(const fw::UIManager& ui) {
  // The order is the priority: with a form current in both groups, the dialog's id is returned.
  for (Const::UIGroup g : {Const::UIGroup::Dialog, Const::UIGroup::UIForm}) {
    if (fw::UIGroup* group = ui.GetUIGroup(Const::UIGroupName(g))) {
      if (fw::UIForm* top = group->CurrentUIForm()) return top->SerialId();
    }
  }
  return -1;
}

void UIExtension::RemoveAllChildren(eng::Node& parent) {
  // Runs from the last child to the first, so the indexes still to come stay valid even if a child
  // leaves the list at once. With three children it visits 2, 1, 0; with none, the test fails
  // before the first pass.
  for (size_t i = parent.ChildCount(); i-- > 0;) parent.GetWorld().Destroy(parent.Child(i));
}

void UIExtension::ShowRewardEffect(fw::UIManager& ui, const eng::Vec3& centerPos, const eng::Vec3& fly2Pos,
                                   std::function<void()> onAnimComplete, int num) {
  // The effect object is a temporary that ends with this statement, so the flight must not rely on
  // it afterwards.
  RewardCoinEffect(ui.GetWorld()).Play(centerPos, fly2Pos, std::move(onAnimComplete), num);
}

}  // namespace game
