/*
 * Runs a rating prompt in which one number, the current star, drives both the lit marks and the
 * result of submitting. OnInit wires the star buttons to SetStar and fills in the tip, OnOpen
 * resets the rating, and OnButtonClick reads it when "RATE" is pressed.
 */
#include "game/ui/star_rating_dialog.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/setting/setting_manager.h"
#include "game/ads/ad_component.h"
#include "game/core/gf.h"
#include "game/ui/ui_text.h"

namespace game {

namespace {

// The placeholder is filled after UIText returns, so a text supplied for this key must keep "{0}"
// to show the product name.
constexpr std::string_view kTipKey = "Enjoying {0}?\n<size=30>Tap a star to rate it.</size>";

// Works on its own copy and returns it unchanged when `what` does not occur.
std::string ReplaceFirst(std::string text, std::string_view what, std::string_view with) {
  if (const size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

void StarRatingDialog::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<StarRatingDialog>("StarRatingDialog", [](StarRatingDialog& c, eng::FieldReader& f) {
    UIFormBase::ReadFields(c, f);
    f.NodeRefList("star_bts", [&c](std::vector<eng::Node*> nodes) {
      c.star_bts.clear();
      // A node without a button still takes an entry, so that index + 1 stays the star's number.
      for (eng::Node* n : nodes) c.star_bts.emplace_back(n ? n->GetComponent<eng::Button>() : nullptr);
    });
    f.ComponentRef<eng::Text>("tipText", [&c](eng::Text* t) { c.tipText.Reset(t); });
  });
}

void StarRatingDialog::SetStar(int star) {
  mStar_ = star;
  for (size_t i = 0; i < star_bts.size(); ++i) {
    if (!star_bts[i]) continue;
    // Indexes start at 0 and stars at 1: SetStar(3) lights indexes 0 to 2 and turns 3 and 4 off.
    if (eng::Node* lit = star_bts[i]->GetNode().Find("Checkmark")) lit->SetActive(static_cast<int>(i) + 1 <= star);
  }
}

void StarRatingDialog::OnInit(const std::any& userData) {
  UIFormBase::OnInit(userData);
  eng::Ref<StarRatingDialog> self(this);
  for (size_t i = 0; i < star_bts.size(); ++i) {
    eng::Button* star = star_bts[i].Get();
    if (!star) continue;
    // Cleared first, so a repeated OnInit does not stack listeners.
    star->OnClick().RemoveAllListeners();
    star->OnClick().AddListener([self, i] {
      if (self) self->SetStar(static_cast<int>(i) + 1);
    });
  }
  if (tipText) tipText->SetText(ReplaceFirst(UIText(kTipKey), "{0}", UIText(eng::Application::ProductName())));
}

void StarRatingDialog::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  SetStar(5);
}

void StarRatingDialog::OnButtonClick(UIFormBase& sender, const std::string& btId) {
  UIFormBase::OnButtonClick(sender, btId);
  if (btId != "RATE") return;
  // Stored for any rating, before the rating is looked at.
  if (GF::Setting) GF::Setting->SetBool("RATED_FIVE", true);
  if (mStar_ > 4 && GF::AD) GF::AD->OpenAppstore();
  OnClickClose();
}

}  // namespace game
