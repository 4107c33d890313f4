// Particle systems: emission, lifetime, motion and what reaches the screen.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::NearColor;

// Simulation only: no GL needed.
class ParticleSim : public ::testing::Test {
 protected:
  // Starting on its own is switched off, so nothing is emitted until a test calls Play or Emit.
  // The fixed seed makes runs repeatable, and zero speed keeps particles at the emitter unless a
  // test sets another.
  eng::ParticleSystem* Make(float rate, float lifetime) {
    eng::Node* n = world_.CreateNode("FX");
    auto* p = n->AddComponent<eng::ParticleSystem>();
    p->SetPlayOnAwake(false);
    p->SetRateOverTime(rate);
    p->SetStartLifetime(lifetime);
    p->SetStartSpeed(0.0f);
    p->SetRandomSeed(7);
    return p;
  }
  eng::World world_;
};

TEST_F(ParticleSim, EmissionCountsFromRateBurstsAndCap) {
  struct Case {
    const char* name;
    float rate;
    std::vector<eng::ParticleBurst> bursts;
    int max;
    float seconds;
    int expected;
  };
  // The lifetime of 10 s outlasts each case, so the counts are of particles emitted. At 10 per
  // second, 0.55 s is 11 frames of half a particle each: 5.5 in all, of which 5 are out. A burst
  // of 5 at 0.2 s on top of 10 from the rate makes 15.
  const Case cases[] = {
      {"rate over one second", 20.0f, {}, 1000, 1.0f, 20},
      {"fractions carry over frames", 10.0f, {}, 1000, 0.55f, 5},
      {"burst at start", 0.0f, {{0.0f, 30}}, 1000, 0.1f, 30},
      {"burst not reached yet", 0.0f, {{0.5f, 30}}, 1000, 0.4f, 0},
      {"burst and rate", 10.0f, {{0.2f, 5}}, 1000, 1.0f, 15},
      {"capped by max particles", 100.0f, {}, 40, 1.0f, 40},
  };
  for (const Case& c : cases) {
    eng::ParticleSystem* p = Make(c.rate, 10.0f);
    p->SetBursts(c.bursts);
    p->SetMaxParticles(c.max);
    p->Play();
    // Rounded rather than cut off: a quotient such as 0.55 / 0.05 can come out just below 11 in
    // floats and lose a frame.
    const int frames = static_cast<int>(std::lround(c.seconds / 0.05f));
    for (int i = 0; i < frames; ++i) p->Simulate(0.05f);
    EXPECT_EQ(p->ParticleCount(), c.expected) << c.name;
    // Destroys the component along with its node, so the pointer must not be used after this.
    world_.DestroyImmediate(&p->GetNode());
  }
}

TEST_F(ParticleSim, StopEndsEmissionAndParticlesLiveTheirLifetime) {
  eng::ParticleSystem* p = Make(50.0f, 0.5f);
  p->Play();
  for (int i = 0; i < 10; ++i) p->Simulate(0.05f);
  const int before = p->ParticleCount();
  EXPECT_GT(before, 0);
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  // Playing is about emission, alive about particles: a stopped system stays alive until its last
  // particle is gone.
  EXPECT_TRUE(p->IsAlive());
  // Shorter than the lifetime of 0.5 s, so the youngest particles are still there and no new ones
  // may have come.
  p->Simulate(0.2f);
  EXPECT_GT(p->ParticleCount(), 0);
  EXPECT_LE(p->ParticleCount(), before);
  // Together 0.51 s since the stop, just longer than the lifetime, so even a particle emitted last
  // has died.
  p->Simulate(0.31f);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSim, ACycleThatDoesNotLoopStopsEmitting) {
  eng::ParticleSystem* p = Make(10.0f, 10.0f);
  p->SetDuration(1.0f);
  p->SetLooping(false);
  p->Play();
  // Two seconds, twice the duration. Only the first second emits, at 10 per second, and the
  // particles outlive the run.
  for (int i = 0; i < 40; ++i) p->Simulate(0.05f);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 10);

  eng::ParticleSystem* loop = Make(0.0f, 10.0f);
  loop->SetDuration(1.0f);
  // Looping is left at its default. Three bursts of 3 make 9, as the 10 s lifetime lets none die
  // in between.
  loop->SetBursts({{0.0f, 3}});
  loop->Play();
  for (int i = 0; i < 50; ++i) loop->Simulate(0.05f);  // 2.5 cycles: bursts at 0, 1 and 2 s
  EXPECT_EQ(loop->ParticleCount(), 9);
}

TEST_F(ParticleSim, RunsOnGameTimeOnly) {
  eng::ParticleSystem* p = Make(20.0f, 10.0f);
  p->Play();
  world_.GetTime().SetTimeScale(0.0f);
  // Frames still run at time scale zero, but no game time passes, so nothing may be emitted or
  // saved up for later.
  world_.RunFrames(20, 0.05f);
  EXPECT_EQ(p->ParticleCount(), 0);
  world_.GetTime().SetTimeScale(1.0f);
  // Twenty frames of 0.05 s are one second, at 20 per second.
  world_.RunFrames(20, 0.05f);
  EXPECT_EQ(p->ParticleCount(), 20);
}

TEST_F(ParticleSim, GravityAndSimulationSpaceMoveParticles) {
  eng::ParticleSystem* local = Make(0.0f, 10.0f);
  eng::ParticleSystem* worldSpace = Make(0.0f, 10.0f);
  worldSpace->SetSimulationSpace(eng::ParticleSpace::World);
  for (eng::ParticleSystem* p : {local, worldSpace}) {
    p->SetGravityModifier(1.0f);
    p->Emit(1);
  }
  // Moved only after emitting: both particles were born at the origin, so any shift along x comes
  // from the simulation space.
  local->GetNode().SetPosition({5, 0, 0});
  worldSpace->GetNode().SetPosition({5, 0, 0});
  // One step of a whole second. The expected drop of 9.81 is that of a velocity updated first and
  // then applied for the full step; the exact path would give 4.905, so smaller steps would change
  // the result.
  local->Simulate(1.0f);
  worldSpace->Simulate(1.0f);
  // With a single particle, the centre of the bounds is the particle's position.
  eng::Sphere a, b;
  ASSERT_TRUE(local->WorldBounds(a));
  ASSERT_TRUE(worldSpace->WorldBounds(b));
  // A second of free fall; the local particle went along with its emitter, the world one stayed.
  EXPECT_NEAR(a.center.y, -9.81f, 1e-3f);
  EXPECT_NEAR(a.center.x, 5.0f, 1e-3f);
  EXPECT_NEAR(b.center.x, 0.0f, 1e-3f);
}

TEST_F(ParticleSim, ColourGoesFromTheFirstToTheSecondOverLife) {
  eng::ParticleSystem* p = Make(0.0f, 2.0f);
  p->SetColorOverLifetime(eng::Color(1, 0, 0, 1), eng::Color(0, 0, 1, 0));
  p->SetStartColor(eng::Color(1, 1, 1, 1));
  p->Emit(1);
  // Half of the 2 s lifetime, so the colour is midway between opaque red and transparent blue: 0.5
  // in red, blue and alpha. The white start colour leaves it unchanged.
  p->Simulate(1.0f);
  eng::DrawList list;
  // Collecting only fills the list with instance data, so colours and positions can be checked
  // without a GL context.
  p->Collect(list, eng::DrawContext{});
  ASSERT_EQ(list.Items().size(), 1u);
  const eng::Vec4 c = list.Instances()[0].color;
  EXPECT_NEAR(c.x, 0.5f, 1e-4f);
  EXPECT_NEAR(c.z, 0.5f, 1e-4f);
  EXPECT_NEAR(c.w, 0.5f, 1e-4f);
}

TEST_F(ParticleSim, DirectionsStayInsideTheCone) {
  eng::ParticleSystem* p = Make(0.0f, 10.0f);
  p->SetStartSpeed(1.0f);
  p->SetConeAngle(30.0f);
  p->GetNode().SetEulerAngles({-90, 0, 0});  // +z of the node points up
  p->Emit(200);
  // At speed 1 for one second, each particle is one unit from the emitter, which the length check
  // below relies on.
  p->Simulate(1.0f);
  eng::DrawList list;
  p->Collect(list, eng::DrawContext{});
  for (const eng::InstanceData& d : list.Instances()) {
    // The fourth column of the model matrix holds the translation.
    const eng::Vec3 pos(d.model[3]);
    EXPECT_NEAR(glm::length(pos), 1.0f, 1e-3f);
    EXPECT_LE(eng::Angle(pos, eng::kUp), 30.0f + 1e-2f);
  }
}

TEST_F(ParticleSim, PlayOnAwakeStartsAFreshRunAtEachEnabling) {
  eng::Node* n = world_.CreateNode("FX");
  auto* awake = n->AddComponent<eng::ParticleSystem>();
  awake->SetStartLifetime(10.0f);
  auto* quiet = n->AddComponent<eng::ParticleSystem>();
  quiet->SetPlayOnAwake(false);  // right after adding: it must not have started yet
  world_.RunFrames(10, 0.05f);
  EXPECT_TRUE(awake->IsPlaying());
  EXPECT_FALSE(quiet->IsPlaying());
  EXPECT_GT(awake->ParticleCount(), 0);
  // A pooled effect hidden and shown again starts over.
  n->SetActive(false);
  // Deactivating the node clears the particles at once, without waiting for a frame.
  EXPECT_EQ(awake->ParticleCount(), 0);
  n->SetActive(true);
  world_.Step(0.05f);
  EXPECT_TRUE(awake->IsPlaying());
  EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(ParticleSim, PlayAndStopReachChildSystems) {
  eng::ParticleSystem* parent = Make(10.0f, 1.0f);
  auto* child = parent->GetNode().CreateChild("Sparks")->AddComponent<eng::ParticleSystem>();
  child->SetPlayOnAwake(false);
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  parent->Stop();
  EXPECT_FALSE(child->IsPlaying());
  // With false the call stays on this system; the calls without an argument reach the children
  // too.
  parent->Play(false);
  EXPECT_FALSE(child->IsPlaying());
}

class ParticlePixels : public render_test::RenderTest {};

TEST_F(ParticlePixels, ParticlesAppearAfterPlayAndVanishAfterStopAndLifetime) {
  MakeCamera({0, 0, -5});
  auto* p = world_.CreateNode("FX")->AddComponent<eng::ParticleSystem>();
  p->SetPlayOnAwake(false);
  p->SetStartSpeed(0.0f);
  // Large and motionless, so the particles cover the centre pixel for as long as they live.
  p->SetStartSize(3.0f);
  p->SetStartLifetime(0.5f);
  p->SetRateOverTime(40.0f);
  p->SetSharedMaterial(Unlit(eng::Color::White(), eng::BlendMode::Additive));
  p->SetStartColor(eng::Color(1.0f, 0.5f, 0.0f));

  world_.RunFrames(5, 0.05f);
  EXPECT_TRUE(NearColor(Centre(), render_test::kClear)) << "before play " << Describe(Centre());
  p->Play();
  world_.RunFrames(5, 0.05f);
  Shot("particles_playing");
  EXPECT_GT(Centre().r, 200) << Describe(Centre());
  // Five frames at 40 per second are about ten particles, and they share one draw.
  EXPECT_EQ(eng::RenderSystem::Of(world_).Stats().drawCalls, 1);
  p->Stop();
  // 0.2 s after the stop, within the 0.5 s lifetime. The eight frames below bring it to 0.6 s,
  // when the last particle must be gone.
  world_.RunFrames(4, 0.05f);
  EXPECT_GT(Centre().r, 200) << "still alive " << Describe(Centre());
  world_.RunFrames(8, 0.05f);
  EXPECT_TRUE(NearColor(Centre(), render_test::kClear)) << "after lifetime " << Describe(Centre());
}

TEST_F(ParticlePixels, SoftParticlesFadeWhereTheyMeetTheScene) {
  eng::Camera* camera = MakeCamera({0, 0, -5});
  // The fade compares a fragment with the scene's depth, so the camera has to provide a depth
  // texture.
  camera->SetDepthTextureEnabled(true);
  MakeBox({0, 0, 1}, Unlit(eng::Color::Black()), eng::Vec3(10, 10, 1));  // a wall just behind
  auto glow = Unlit(eng::Color::White(), eng::BlendMode::Additive);
  glow->SetDoubleSided(true);
  // The wall is 1 thick around z = 1, so its front is at 0.5 and the card hangs 0.05 before it.
  // The wall is black, so the brightness at the centre is the card's alone.
  eng::MeshRenderer* card = MakeBox({0, 0, 0.45f}, glow, eng::Vec3(2, 2, 0.01f));
  card->SetMesh(eng::RenderSystem::Of(world_).Meshes().Quad());
  world_.Step(0.02f);
  const int hard = Centre().r;
  glow->SetFloat("_InvFade", 2.0f);  // fully faded only 0.5 m in front of the wall
  // The card is a tenth of the way to the distance where the fade ends, so little of its glow is
  // left, well under half.
  world_.Step(0.02f);
  ASSERT_NE(camera->DepthTexture(), nullptr);
  const int soft = Centre().r;
  EXPECT_GT(hard, 240);
  EXPECT_LT(soft, hard / 2) << soft;
}

}  // namespace
