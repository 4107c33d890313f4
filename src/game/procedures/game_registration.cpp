/*
 * Fills two kinds of lookup by name: the component registry that the caller passes in, and the
 * process-wide factories for entity logics and procedures. The component half is a chain of calls
 * on one registry, from the engine's types through the framework's to the game's, and the shell
 * components at its end are bound here field by field through an eng::FieldReader. The other half
 * takes no registry and keeps a flag, so a second call does nothing, while the component half runs
 * in full each time it is called.
 */
#include "game/procedures/game_registration.h"

#include <memory>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/registry/engine_component_types.h"
#include "engine/ui/joystick.h"
#include "framework/components/framework_registration.h"
#include "framework/entity/entity_component.h"
#include "framework/ui_form/ui_component.h"
#include "game/ads/ad_component.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/core/screen_size_fitter.h"
#include "game/data/localization_text_mesh.h"
#include "game/entities/entity_logic_registration.h"
#include "game/entities/spin_blade_entity.h"
#include "game/entities/weapon_registration.h"
#include "game/procedures/gf_hooks.h"
#include "game/procedures/procedures.h"
#include "game/progress/user_data_component.h"
#include "game/ui/custom_ui_group_helper.h"
#include "game/ui/form_registration.h"
#include "game/ui/tips_dialog_form.h"
#include "game/ui/toast_tips.h"
#include "game/ui/ui_form_base.h"
#include "game/vehicles/vehicle_registration.h"
#include "game/world/world_registration.h"

namespace game {
namespace {

void RegisterShellComponents(eng::ComponentRegistry& registry) {
  // GF takes its hooks in the constructor, so it needs a factory where the others are registered
  // by type alone. The hooks are built anew for each GF that is made.
  registry.RegisterFactory("GF", [] { return std::make_unique<GF>(GameGFHooks()); });
  registry.Register<UserDataComponent>("UserDataComponent");
  registry.Register<BuiltinViewComponent>("BuiltinViewComponent", [](BuiltinViewComponent& c, eng::FieldReader& f) {
    // The setters hold a reference to the component, so it must be alive and at the same address
    // whenever the reader calls them.
    f.NodeRef("splashNode", [&c](eng::Node* n) { c.splashNode = n; });
    f.NodeRef("loadingNode", [&c](eng::Node* n) { c.loadingNode = n; });
    f.NodeRef("tipsDialog", [&c](eng::Node* n) { c.tipsDialog = n; });
    f.NodeRef("adLoadingMask", [&c](eng::Node* n) { c.adLoadingMask = n; });
    f.ComponentRef<eng::Joystick>("mJoystick", [&c](eng::Joystick* j) { c.mJoystick = j; });
  });
  registry.Register<ScreenSizeFitter>("ScreenSizeFitter", [](ScreenSizeFitter& c, eng::FieldReader& f) {
    // A file without fit_mode leaves the component's initial mode alone. The match is exact:
    // "Width" is taken, while "width" ends in the Fail branch and changes nothing.
    if (f.Has("fit_mode")) {
      const std::string mode = f.String("fit_mode");
      if (mode == "Width") {
        c.fit_mode = ScreenFitMode::Width;
      } else if (mode == "Height") {
        c.fit_mode = ScreenFitMode::Height;
      } else {
        f.Fail("fit_mode", "expected \"Width\" or \"Height\"");
      }
    }
    c.designWidth = f.Float("designWidth", c.designWidth);
    c.designHeight = f.Float("designHeight", c.designHeight);
  });
}

}  // namespace

void RegisterGameComponents(eng::ComponentRegistry& registry, const eng::EngineComponentAssets& assets) {
  eng::RegisterEngineComponents(registry, assets);
  fw::RegisterFrameworkComponents(registry);
  fw::EntityComponent::RegisterComponent(registry);
  fw::UIComponent::RegisterComponent(registry);
  CustomUIGroupHelper::RegisterComponent(registry);
  ToastTips::RegisterComponent(registry);
  TipsDialogForm::RegisterComponent(registry);
  RegisterFormComponents(registry);
  LocalizationTextMesh::RegisterComponent(registry);
  UIFormBase::RegisterComponents(registry);
  ADComponent::RegisterComponent(registry);
  RegisterShellComponents(registry);
  RegisterWorldComponents(registry);
  RegisterVehicleComponents(registry);
  RegisterWeaponComponents(registry);
  SpinBladeEntity::RegisterComponent(registry);
}

void RegisterGameFactories() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a call made from inside one of them would return at once
  // instead of starting over.
  done = true;
  RegisterGenericEntityLogics(fw::EntityComponent::LogicRegistry());
  RegisterWorldLogics(fw::EntityComponent::LogicRegistry());
  RegisterVehicleLogics(fw::EntityComponent::LogicRegistry());
  RegisterWeaponLogics(fw::EntityComponent::LogicRegistry());
  RegisterProcedures();
}

}  // namespace game
