// The vehicle world of the vehicle tests, made ready for a fight: the gun glows (so its blink shows),
// its projectiles and hit effect exist, the sounds asked for are recorded (a sound manager without a
// device fails every play, which names the sound), and a camera rig takes the shakes of the player's
// vehicle, so their size can be read off the camera brain.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/impulse_source.h"
#include "engine/rig/virtual_camera.h"
#include "framework/sound/play_sound_events.h"
#include "framework/sound/sound_manager.h"
#include "game/data/utility_ext_path.h"
#include "game/entities/bullet_entity.h"
#include "game/entities/particle_entity.h"
#include "game/entities/weapon_entity.h"
#include "game/vehicles/vehicle_fixture.h"
#include "game/world/camera_follower.h"
#include "support/entity_logics.h"

namespace combat_test {

inline const char* kGlowingGun = R"({ "name": "Gun",
  "components": [ { "type": "MeshRenderer", "mesh": "box", "materials": [ { "shader": "Lit" } ] } ],
  "children": [ { "name": "Shooter", "tag": "Shooter", "children": [ { "name": "Muzzle", "tag": "FirePoint" } ] } ] })";

class CombatTest : public vehicle_test::VehicleTest {
 protected:
  CombatTest() {
    assets.WriteEntity("TestGun", kGlowingGun);
    assets.WriteEntity("TestBullet", R"({ "name": "Bullet" })");
    assets.WriteEntity("TestHit", R"({ "name": "Hit" })");
    assets.WriteEntity("Effect/LossText", R"({ "name": "LossText", "components": [ { "type": "TextMesh" } ] })");
    sounds.AddSoundGroup("Sound", 8);
    game::GF::Sound = &sounds;
    soundFailures_ = env.events->manager.Subscribe<fw::PlaySoundFailureEventArgs>(
        [this](fw::PlaySoundFailureEventArgs& e) { soundsPlayed.push_back(e.SoundAssetName()); });

    eng::Node* follower = env.world.CreateNode("FollowerVCamera");
    follower->SetActive(false);
    auto* followerCam = follower->AddComponent<eng::VirtualCamera>();
    follower->AddComponent<eng::ImpulseSource>();
    eng::Node* cameraNode = env.world.CreateNode("Main Camera");
    cameraNode->SetActive(false);
    cameraNode->AddComponent<eng::Camera>();
    brain = cameraNode->AddComponent<eng::CameraBrain>();
    rig = cameraNode->AddComponent<game::CameraFollower>();
    rig->followerVCamera = followerCam;
    cameraNode->SetActive(true);
    rig->SetFollowTarget(env.world.CreateNode("Nothing"));
    Step(3);
  }
  ~CombatTest() override { soundFailures_.Reset(); }

  // A play fails at the sound manager's next update after its file was read; the failure event
  // comes with the bus's next frame.
  void DeliverSounds() {
    Step();
    sounds.Update();
    Step();
  }
  int SoundCount(const std::string& name) const {
    const std::string path = game::UtilityExt::Path::GetSoundPath(name);
    return static_cast<int>(std::count(soundsPlayed.begin(), soundsPlayed.end(), path));
  }

  // The largest camera shake over the next `frames` frames.
  float LargestShake(int frames = 10) {
    float largest = 0.0f;
    for (int i = 0; i < frames; ++i) {
      Step();
      largest = std::max(largest, glm::length(brain->ShakeOffset()));
    }
    return largest;
  }

  // The gun's emission, 0 when it is at rest and 1 at the peak of a blink.
  static float GunGlow(const game::PlayerEntity& vehicle) {
    game::WeaponEntity* weapon = vehicle.Weapon();
    auto* renderer = weapon ? weapon->GetNode().GetComponent<eng::Renderer>() : nullptr;
    return renderer ? renderer->GetMaterial(0)->GetColor("_EmissionColor").r : -1.0f;
  }

  template <typename T>
  std::vector<T*> Shown() {
    return testing_support::ShownLogics<T>(M());
  }
  int ShownCount(const std::string& asset) {
    int n = 0;
    for (fw::Entity* e : M().GetAllLoadedEntities()) n += e->EntityAssetName().find(asset) != std::string::npos;
    return n;
  }

  // A vehicle with `cargo` fragments, shown at `position` facing `yaw` degrees.
  game::PlayerEntity* VehicleWith(int cargo, bool isLocalPlayer, const eng::Vec3& position, float yaw = 0.0f) {
    game::PlayerEntity* vehicle = ShowVehicle(SpawnPoint(isLocalPlayer, cargo / 25), position, {0.0f, yaw, 0.0f});
    if (!vehicle) return nullptr;
    vehicle->InitFrags(cargo % 25);
    Settle();
    return vehicle;
  }

  fw::SoundManager sounds{env.events->manager, env.resources->manager};
  std::vector<std::string> soundsPlayed;
  eng::CameraBrain* brain = nullptr;
  game::CameraFollower* rig = nullptr;

 private:
  fw::EventSubscription soundFailures_;
};

}  // namespace combat_test
