// ParticleSystem: emits camera-facing quads from its node and moves them on game time (paused
// with the game). Particles leave from a disc of ConeRadius() around the node and fly within
// ConeAngle() degrees of its +z axis (180 for every direction), at a speed, size and lifetime drawn
// from their ranges; their colour goes from the first to the second colour over their life (times
// StartColor() and the material's "_Color"), and gravity pulls them down by GravityModifier() g.
//
// Emission: RateOverTime() particles per second plus the bursts, over Duration() seconds, repeated
// while Looping(). Play() starts (and restarts) emitting; Stop() ends emitting and the particles
// already out live their lifetime; Emit(n) puts out n at once. A system with PlayOnAwake() plays
// from the first frame after each enabling. All particles of a system are one instanced draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace eng {

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 0;
};

enum class ParticleSpace { Local, World };

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds > 0.01f ? seconds : 0.01f; }
  bool Looping() const { return looping_; }
  void SetLooping(bool loop) { looping_ = loop; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  const FloatRange& StartLifetime() const { return startLifetime_; }
  void SetStartLifetime(FloatRange seconds) { startLifetime_ = seconds; }
  const FloatRange& StartSpeed() const { return startSpeed_; }
  void SetStartSpeed(FloatRange speed) { startSpeed_ = speed; }
  const FloatRange& StartSize() const { return startSize_; }
  void SetStartSize(FloatRange size) { startSize_ = size; }
  const Color& StartColor() const { return startColor_; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  const Color& ColorOverLifetimeFrom() const { return colorFrom_; }
  const Color& ColorOverLifetimeTo() const { return colorTo_; }
  void SetColorOverLifetime(const Color& from, const Color& to) {
    colorFrom_ = from;
    colorTo_ = to;
  }
  float GravityModifier() const { return gravityModifier_; }
  void SetGravityModifier(float g) { gravityModifier_ = g; }
  ParticleSpace SimulationSpace() const { return space_; }
  // Changing it drops the particles already out.
  void SetSimulationSpace(ParticleSpace space);
  int MaxParticles() const { return maxParticles_; }
  void SetMaxParticles(int count);

  float RateOverTime() const { return rateOverTime_; }
  void SetRateOverTime(float perSecond) { rateOverTime_ = perSecond > 0.0f ? perSecond : 0.0f; }
  const std::vector<ParticleBurst>& Bursts() const { return bursts_; }
  void SetBursts(std::vector<ParticleBurst> bursts) { bursts_ = std::move(bursts); }

  float ConeAngle() const { return coneAngle_; }
  void SetConeAngle(float degrees);
  float ConeRadius() const { return coneRadius_; }
  void SetConeRadius(float radius) { coneRadius_ = radius > 0.0f ? radius : 0.0f; }

  // With children: the systems below this node too (active ones).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Emitting (Stop() ends it; so does the end of a cycle that does not loop).
  bool IsPlaying() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  void SetRandomSeed(std::uint32_t seed) { random_ = seed ? seed : 1u; }

  // Moves the system on by `seconds`; the game-time update calls it every frame.
  void Simulate(float seconds);

  // What it draws with when it has no material: its world's particle material (unlit, alpha
  // blended, the soft disc: RenderAssets::ParticleMaterial()).
  const std::shared_ptr<Material>& DefaultMaterial() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool WorldBounds(Sphere& out) const override;
  void Collect(DrawList& list, const DrawContext& context) override;

 private:
  struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age;
    float lifetime;
    float size;
    Vec4 color;
  };
  void EmitNow(int count);
  float Random01();
  float RandomIn(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }
  template <typename F>
  void ForSelfAndChildren(bool withChildren, F&& f);

  std::shared_ptr<Mesh> quad_;  // the world\'s shared unit quad, taken on the first draw
  float duration_ = 5.0f;
  bool looping_ = true;
  bool playOnAwake_ = true;
  FloatRange startLifetime_{5.0f};
  FloatRange startSpeed_{5.0f};
  FloatRange startSize_{1.0f};
  Color startColor_ = Color::White();
  Color colorFrom_ = Color::White();
  Color colorTo_ = Color::White();
  float gravityModifier_ = 0.0f;
  ParticleSpace space_ = ParticleSpace::Local;
  int maxParticles_ = 1000;
  float rateOverTime_ = 10.0f;
  std::vector<ParticleBurst> bursts_;
  float coneAngle_ = 25.0f;
  float coneRadius_ = 0.0f;

  std::vector<Particle> particles_;
  std::vector<std::uint32_t> drawOrder_;
  std::vector<float> drawDepth_;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  float largestSize_ = 0.0f;
  Vec3 boundsMin_{0.0f};
  Vec3 boundsMax_{0.0f};
  std::uint32_t random_ = 0x9E3779B9u;
};

}  // namespace eng
