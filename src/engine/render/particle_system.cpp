/*
 * Simulates particles on the CPU and writes them out as one group of camera-facing quad instances.
 * Update() starts a pending automatic play and passes the frame time to Simulate(), which emits
 * through EmitNow(), then ages, moves and removes particles while measuring their bounds.
 * WorldBounds() and Collect() read those results, converting from the simulation space to world
 * space. Play() and Stop() only switch emission, so live particles keep moving either way.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

ParticleSystem::ParticleSystem() { SetCastShadows(false); }

const std::shared_ptr<Material>& ParticleSystem::DefaultMaterial() const {
  return RenderSystem::Of(GetWorld()).Assets().ParticleMaterial();
}

void ParticleSystem::SetSimulationSpace(ParticleSpace space) {
  if (space == space_) return;
  space_ = space;
  // Stored positions and velocities are in the old space and would be misread in the new one.
  particles_.clear();
}

void ParticleSystem::SetMaxParticles(int count) {
  maxParticles_ = std::max(0, count);
  if (static_cast<int>(particles_.size()) > maxParticles_) particles_.resize(static_cast<size_t>(maxParticles_));
}

void ParticleSystem::SetConeAngle(float degrees) { coneAngle_ = std::clamp(degrees, 0.0f, 180.0f); }

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : GetNode().GetComponentsInChildren<ParticleSystem>()) f(*p);
  // An inactive node finds nothing below itself; it still controls its own system.
  if (!GetNode().ActiveInHierarchy()) f(*this);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // An explicit Play() or Stop() cancels the automatic start, so a Stop() right after enabling
    // is not undone by the first update.
    p.autoPlayPending_ = false;
    // A system already emitting keeps its place in the cycle; only a stopped one starts again from
    // time 0 with no fraction carried over.
    if (!p.emitting_) {
      p.cycleTime_ = 0.0f;
      p.emitCarry_ = 0.0f;
    }
    p.emitting_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
    p.autoPlayPending_ = false;
    p.emitting_ = false;
    if (clear) p.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  // Works without Play(): Simulate() moves live particles whether or not the system is emitting.
  if (count > 0) EmitNow(count);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Played at the first update, so settings made right after enabling (by code or a loader) count.
  autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  // A pooled effect shown again starts afresh.
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Update() {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // Only this system is started, since each one sets its own pending flag when enabled. Playing
    // before Simulate() lets emission begin in this same frame.
    if (playOnAwake_) Play(false);
  }
  Simulate(GetTime().DeltaTime());
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and repeatable from a seed in tests.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // Dropping 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives a value from 0
  // up to but not including 1.
  return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitNow(int count) {
  // Emission stops at the limit without replacing older particles: with 990 of 1000 alive, a burst
  // of 30 puts out 10.
  const int room = maxParticles_ - static_cast<int>(particles_.size());
  count = std::min(count, room);
  if (count <= 0) return;
  // All the room at the first emission, so that later ones allocate nothing; a level's many systems
  // that never emit cost nothing.
  particles_.reserve(static_cast<size_t>(maxParticles_));
  const Node& node = GetNode();
  const Mat4& toWorld = node.LocalToWorldMatrix();
  const Quat rotation = node.Rotation();
  const float cosMax = std::cos(glm::radians(coneAngle_));
  for (int i = 0; i < count; ++i) {
    // Uniform over the cone's cap of directions, and over the disc of start points.
    const float cosTheta = 1.0f - Random01() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Random01() * 6.2831853f;
    const Vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The square root evens out the density: a quarter of the area lies within half the radius,
    // and a draw of 0.25 gives exactly half. Without it the points would bunch at the centre.
    const float r = coneRadius_ * std::sqrt(Random01());
    const float a = Random01() * 6.2831853f;
    Vec3 position(r * std::cos(a), r * std::sin(a), 0.0f);
    Vec3 velocity = direction * RandomIn(startSpeed_);
    if (space_ == ParticleSpace::World) {
      position = Vec3(toWorld * Vec4(position, 1.0f));
      // Velocity takes the node's rotation only, so its scale does not change the speed, while the
      // start position above takes the full matrix.
      velocity = rotation * velocity;
    }
    // The lower bound keeps the division by lifetime in Collect() away from zero.
    const float lifetime = std::max(1e-3f, RandomIn(startLifetime_));
    particles_.push_back(
        Particle{position, velocity, 0.0f, lifetime, std::max(0.0f, RandomIn(startSize_)), startColor_.ToVec4()});
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  if (emitting_) {
    float remaining = seconds;
    while (remaining > 0.0f && emitting_) {
      // A step that crosses the end of a cycle is split there. With a duration of 5, a cycle time
      // of 4.9 and a step of 0.25, the first pass covers 4.9 to 5 and the second 0 to 0.15 of the
      // next cycle.
      const bool cycleEnds = remaining >= duration_ - cycleTime_;
      const float step = cycleEnds ? duration_ - cycleTime_ : remaining;
      const float from = cycleTime_, to = cycleEnds ? duration_ : cycleTime_ + step;
      for (const ParticleBurst& b : bursts_) {
        // The interval includes its start but not its end, so a burst on the boundary between two
        // steps fires once. A burst at time 0 fires at the start of each cycle.
        if (b.time >= from && b.time < to) EmitNow(b.count);
      }
      // Fractions carry over between steps: at 10 per second, a step of 0.25 adds 2.5, so from
      // zero 2 particles come out and 0.5 waits.
      emitCarry_ += rateOverTime_ * step;
      // The small allowance keeps rounding in the frame times from losing a particle per cycle.
      const int n = static_cast<int>(emitCarry_ + 1e-4f);
      emitCarry_ -= static_cast<float>(n);
      EmitNow(n);
      cycleTime_ = to;
      remaining -= step;
      if (cycleEnds) {
        if (looping_) {
          cycleTime_ = 0.0f;
        } else {
          emitting_ = false;
        }
      }
    }
  }

  Vec3 gravity(0.0f, -kGravity * gravityModifier_, 0.0f);
  // Turns world down into the node's axes, so local particles still fall downwards when the node
  // is tilted.
  if (space_ == ParticleSpace::Local) gravity = glm::inverse(GetNode().Rotation()) * gravity;
  largestSize_ = 0.0f;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, which avoids shifting the rest but changes their order.
      // The index stays put because the particle moved here has not been stepped yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * seconds;
    // Uses the velocity just updated: from rest at 1 g, a step of 0.1 gives a speed of 0.981 and a
    // fall of 0.0981.
    p.position += p.velocity * seconds;
    // Index 0 is passed once, by the first survivor, which restarts the bounds. If none survives
    // they keep old values, but WorldBounds() and Collect() return early on an empty list.
    if (i == 0) boundsMin_ = boundsMax_ = p.position;
    boundsMin_ = glm::min(boundsMin_, p.position);
    boundsMax_ = glm::max(boundsMax_, p.position);
    largestSize_ = std::max(largestSize_, p.size);
    ++i;
  }
}

bool ParticleSystem::WorldBounds(Sphere& out) const {
  if (particles_.empty()) return false;
  const Vec3 centre = (boundsMin_ + boundsMax_) * 0.5f;
  // The bounds hold particle centres only. The padding makes room for the quads, whose corners lie
  // about 0.71 of the size from the centre.
  const Vec3 extents = (boundsMax_ - boundsMin_) * 0.5f + Vec3(largestSize_ * 0.75f);
  out = WorldSphere(space_ == ParticleSpace::World ? Mat4(1.0f) : GetNode().LocalToWorldMatrix(), centre, extents);
  return true;
}

void ParticleSystem::Collect(DrawList& list, const DrawContext& context) {
  if (particles_.empty() || context.shadowCasters) return;
  const std::shared_ptr<Material>& shared = SharedMaterial() ? SharedMaterials().front() : DefaultMaterial();
  const Material* material = shared.get();
  const Mat4 toWorld = space_ == ParticleSpace::World ? Mat4(1.0f) : GetNode().LocalToWorldMatrix();
  const Mat4 facing = glm::mat4_cast(context.cameraRotation);
  const Vec4 tint = material->Params().color;
  const Vec4 from = colorFrom_.ToVec4(), to = colorTo_.ToVec4();
  const size_t n = particles_.size();

  // Blended particles are drawn back to front; added light does not care about order.
  drawOrder_.resize(n);
  drawDepth_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    drawOrder_[i] = static_cast<std::uint32_t>(i);
    drawDepth_[i] = ViewDepth(context, Vec3(toWorld * Vec4(particles_[i].position, 1.0f)));
  }
  if (material->Blend() == BlendMode::Alpha) {
    // Sorts indices and leaves the particles in place; depths stay indexed by particle. Depths 2,
    // 9, 5 give the order 1, 2, 0.
    std::sort(drawOrder_.begin(), drawOrder_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return drawDepth_[a] > drawDepth_[b]; });
  }
  const Vec3 centre = Vec3(toWorld * Vec4((boundsMin_ + boundsMax_) * 0.5f, 1.0f));
  if (!quad_) quad_ = RenderSystem::Of(GetWorld()).Meshes().Quad();
  InstanceData* out = list.AddGroup(quad_.get(), 0, material, static_cast<std::uint32_t>(n), ViewDepth(context, centre),
                                    SortingOrder());
  for (size_t k = 0; k < n; ++k) {
    const Particle& p = particles_[drawOrder_[k]];
    const Vec3 world = Vec3(toWorld * Vec4(p.position, 1.0f));
    Mat4 model = facing;
    // Only the quad's two in-plane axes are scaled by the particle's size; the node's scale moves
    // the centres but does not enlarge the quads.
    model[0] *= p.size;
    model[1] *= p.size;
    model[3] = Vec4(world, 1.0f);
    // Stays below 1, because Simulate() removes a particle once its age reaches its lifetime.
    const float t = p.age / p.lifetime;
    out[k].model = model;
    out[k].color = tint * p.color * glm::mix(from, to, t);
  }
}

}  // namespace eng
