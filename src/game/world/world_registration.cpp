/*
 * Binds type names in asset files to component classes, with a reader that copies named fields
 * into the new component. Each plain field passes its current value as the fallback, so the
 * defaults stay in the class headers and are not repeated here. The strings are the contract with
 * the assets: renaming one here means renaming it in the files too. LevelEntity and
 * StoneFragEntity go into both registries, as they are components as well as entity logics.
 */
#include "game/world/world_registration.h"

#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/rig/virtual_camera.h"
#include "framework/entity/entity_logic_registry.h"
#include "game/world/camera_follower.h"
#include "game/world/ground_tilling_updater.h"
#include "game/world/hole_brush.h"
#include "game/world/level_entity.h"
#include "game/world/shadow_camera_follower.h"
#include "game/world/spin_blade_point.h"
#include "game/world/stone.h"
#include "game/world/stone_frag_entity.h"
#include "game/world/stones_creator.h"

namespace game {
namespace {

// Reads the pair as floats and rounds to the nearest integers, so 2.9999 becomes 3 where a plain
// cast would give 2. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
eng::Vec2i ReadVec2i(eng::FieldReader& f, std::string_view key, const eng::Vec2i& fallback) {
  const eng::Vec2 v = f.Vec2(key, eng::Vec2(fallback));
  return eng::Vec2i(static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)));
}

}  // namespace

void RegisterWorldComponents(eng::ComponentRegistry& registry) {
  registry.Register<Stone>("Stone", [](Stone& c, eng::FieldReader& f) { c.mStoneId = f.Int("mStoneId", c.mStoneId); });
  registry.Register<StonesCreator>("StonesCreator", [](StonesCreator& c, eng::FieldReader& f) {
    c.size = ReadVec2i(f, "size", c.size);
    c.scaleYRange = f.Vec2("scaleYRange", c.scaleYRange);
    c.emptyStoneRatio = f.Float("emptyStoneRatio", c.emptyStoneRatio);
    c.offsetInterval = f.Float("offsetInterval", c.offsetInterval);
    c.stoneId = f.Int("stoneId", c.stoneId);
    c.drawCubeSize = f.Vec3("drawCubeSize", c.drawCubeSize);
  });
  registry.Register<StoneFragEntity>("StoneFragEntity", [](StoneFragEntity& c, eng::FieldReader& f) {
    c.expPowerRange = f.Vec2("expPowerRange", c.expPowerRange);
    c.itemCollectableCD = f.Float("itemCollectableCD", c.itemCollectableCD);
  });
  registry.Register<GroundTillingUpdater>("GroundTillingUpdater", [](GroundTillingUpdater& c, eng::FieldReader& f) {
    c.scale = f.Float("scale", c.scale);
    c.mixColor = f.Color("mixColor", c.mixColor);
  });
  // Registered without a reader, so no field of this type is filled from the asset here.
  registry.Register<HoleBrush>("HoleBrush");
  registry.Register<LevelEntity>("LevelEntity");
  registry.Register<CameraFollower>("CameraFollower", [](CameraFollower& c, eng::FieldReader& f) {
    c.enableDepthTex = f.Bool("enableDepthTex", c.enableDepthTex);
    c.initOffset = f.Vec3("initOffset", c.initOffset);
    // References arrive through callbacks instead of return values. The capture binds to the
    // component itself, not to this function's frame, so the component must still exist when the
    // callback runs.
    f.NodeRef("target", [&c](eng::Node* n) { c.target.Reset(n); });
    f.ComponentRef<eng::VirtualCamera>("followerVCamera", [&c](eng::VirtualCamera* v) { c.followerVCamera = v; });
    f.ComponentRef<eng::VirtualCamera>("shadowVCamera", [&c](eng::VirtualCamera* v) { c.shadowVCamera = v; });
  });
  registry.Register<ShadowCameraFollower>("ShadowCameraFollower");
  registry.Register<SpinBladePoint>("SpinBladePoint");
}

void RegisterWorldLogics(fw::EntityLogicRegistry& registry) {
  registry.Register<LevelEntity>("LevelEntity");
  registry.Register<StoneFragEntity>("StoneFragEntity");
}

}  // namespace game
