/*
 * Registers the camera, light and renderer components with functions that fill them from a scene
 * file's fields. A reader mostly passes the component's current value as the fallback, so an
 * absent key writes back what was there and the defaults stay with the component classes. Mesh,
 * sprite and particle entries share ReadRenderer for shadows, sorting and materials, then read
 * their own fields. Nested objects go through ReadNested, which also reports keys that were not
 * asked for, so the set of keys a function reads is the set it accepts. Meshes and solid colour
 * textures come from the RenderSystem of the component's world.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/registry/engine_component_types.h"
#include "engine/registry/engine_component_types_fields.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace eng {
namespace {

using nlohmann::json;
using registry_detail::ReadEnum;
using registry_detail::ReadNested;
using registry_detail::ReadTexture;

// Used only in error messages; a shape added to ReadPrimitive has to be added here as well.
constexpr std::string_view kPrimitiveNames = "box, rounded_box, sphere, capsule, cylinder, cone, plane, quad";

// Each branch asks only for the keys its shape uses, and the caller's ReadNested rejects the rest:
// { "primitive": "box", "radius": 2 } fails with "mesh.radius" as an unknown field. A missing or
// unknown shape gives null with an error.
std::shared_ptr<Mesh> ReadPrimitive(FieldReader& m, PrimitiveMeshes& meshes) {
  const json& kind = m.Json("primitive");
  if (!kind.is_string()) {
    m.Fail("primitive", fmt::format("expected one of {}", kPrimitiveNames));
    return nullptr;
  }
  const std::string name = kind.get<std::string>();
  if (name == "box") return meshes.Box(m.Vec3("size", Vec3(1.0f)));
  if (name == "rounded_box") {
    return meshes.RoundedBox(m.Vec3("size", Vec3(1.0f)), m.Float("radius", 0.15f), m.Int("steps", 3));
  }
  if (name == "sphere") return meshes.Sphere(m.Float("radius", 0.5f), m.Int("segments", 24), m.Int("rings", 16));
  if (name == "capsule") {
    return meshes.Capsule(m.Float("radius", 0.5f), m.Float("height", 2.0f), m.Int("segments", 24));
  }
  if (name == "cylinder") {
    return meshes.Cylinder(m.Float("radius", 0.5f), m.Float("height", 1.0f), m.Int("segments", 24));
  }
  if (name == "cone") return meshes.Cone(m.Float("radius", 0.5f), m.Float("height", 1.0f), m.Int("segments", 24));
  if (name == "plane") return meshes.Plane(m.Float("width", 1.0f), m.Float("depth", 1.0f), m.Int("cells", 1));
  if (name == "quad") return meshes.Quad(m.Float("width", 1.0f), m.Float("height", 1.0f));
  m.Fail("primitive", fmt::format("unknown primitive '{}' (one of {})", name, kPrimitiveNames));
  return nullptr;
}

// "mesh": "sphere" (the unit-sized default) or { "primitive": "sphere", "radius": 2, ... }.
void ReadMesh(MeshRenderer& c, FieldReader& f) {
  const json& mesh = f.Json("mesh");
  if (mesh.is_null()) return;
  PrimitiveMeshes& meshes = RenderSystem::Of(c.GetWorld()).Meshes();
  if (mesh.is_string()) {
    // The short form is wrapped into an object, so "sphere" becomes { "primitive": "sphere" } and
    // takes the defaults of ReadPrimitive, here a radius of 0.5 with 24 segments and 16 rings. The
    // temporary object lives until ReadNested returns.
    ReadNested(f, "mesh", "", json{{"primitive", mesh}}, [&](FieldReader& m) { c.SetMesh(ReadPrimitive(m, meshes)); });
    return;
  }
  ReadNested(f, "mesh", "", mesh, [&](FieldReader& m) { c.SetMesh(ReadPrimitive(m, meshes)); });
}

// Makes a new material for each entry, Lit and Opaque unless told otherwise. A wrong shader or
// blend name records an error and reading goes on with the fallback, so one load can report
// several mistakes. The common keys are applied before the named properties, so "_EmissionColor"
// under "colors" replaces "emission", and "_MainTex" under "textures" replaces "texture".
std::shared_ptr<Material> ReadMaterial(FieldReader& m, const EngineComponentAssets& assets, RenderAssets& shared) {
  const ShaderKind shader = ReadEnum<ShaderKind>(m, "shader", ShaderKind::Lit,
                                                 {{"Lit", ShaderKind::Lit},
                                                  {"Unlit", ShaderKind::Unlit},
                                                  {"Sector", ShaderKind::Sector},
                                                  {"Depth", ShaderKind::Depth}});
  const BlendMode blend = ReadEnum<BlendMode>(
      m, "blend", BlendMode::Opaque,
      {{"Opaque", BlendMode::Opaque}, {"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
  auto material = Material::Create(shader, blend);
  // The Has checks leave the material's own default in place for a key that is not given.
  if (m.Has("name")) material->SetName(m.String("name"));
  material->SetDoubleSided(m.Bool("doubleSided", material->DoubleSided()));
  if (m.Has("color")) material->SetColor(m.Color("color"));
  if (m.Has("emission")) material->SetColor("_EmissionColor", m.Color("emission"));
  // Null covers an absent key, a failed one and a render texture that was skipped with a warning;
  // the slot is left alone in all three cases.
  if (auto texture = ReadTexture(m, "texture", assets, shared)) material->SetTexture("_MainTex", std::move(texture));
  if (m.Has("tiling")) material->SetTextureScale("_MainTex", m.Vec2("tiling"));
  if (m.Has("offset")) material->SetTextureOffset("_MainTex", m.Vec2("offset"));

  // Named properties beyond the common ones: { "Angle": 45 }, { "_FurrowColor": "#402010" }, ...
  const json& floats = m.Json("floats");
  if (!floats.is_null()) {
    // The loop runs inside the callback because ReadNested has by then checked that the value is
    // an object; key() on a list's iterator would throw. Reading through p names a bad entry in
    // full, as in "materials[0].floats.Angle".
    ReadNested(m, "floats", "", floats, [&](FieldReader& p) {
      for (auto it = floats.begin(); it != floats.end(); ++it) material->SetFloat(it.key(), p.Float(it.key()));
    });
  }
  const json& colors = m.Json("colors");
  if (!colors.is_null()) {
    ReadNested(m, "colors", "", colors, [&](FieldReader& p) {
      for (auto it = colors.begin(); it != colors.end(); ++it) material->SetColor(it.key(), p.Color(it.key()));
    });
  }
  const json& textures = m.Json("textures");
  if (!textures.is_null()) {
    ReadNested(m, "textures", "", textures, [&](FieldReader& p) {
      for (auto it = textures.begin(); it != textures.end(); ++it) {
        // A texture that could not be had skips just its own slot, and the loop goes on to the
        // next name.
        if (auto texture = ReadTexture(p, it.key(), assets, shared)) material->SetTexture(it.key(), std::move(texture));
      }
    });
  }
  return material;
}

// The part common to the renderer components. Without "materials" the current list stays; an empty
// list replaces it with none.
void ReadRenderer(Renderer& c, FieldReader& f, const EngineComponentAssets& assets) {
  c.SetCastShadows(f.Bool("castShadows", c.CastShadows()));
  c.SetSortingOrder(f.Int("sortingOrder", c.SortingOrder()));
  const json& materials = f.Json("materials");
  if (materials.is_null()) return;
  if (!materials.is_array()) {
    f.Fail("materials", "expected a list of materials");
    return;
  }
  std::vector<std::shared_ptr<Material>> read;
  RenderAssets& shared = RenderSystem::Of(c.GetWorld()).Assets();
  for (size_t i = 0; i < materials.size(); ++i) {
    // The index goes into the label, so a wrong colour in the second material is reported as
    // "materials[1].color". An entry that is not an object records an error and adds nothing to
    // the list.
    ReadNested(f, "materials", fmt::format("materials[{}]", i), materials[i],
               [&](FieldReader& m) { read.push_back(ReadMaterial(m, assets, shared)); });
  }
  c.SetSharedMaterials(std::move(read));
}

// A number for a fixed value, or [min, max].
FloatRange ReadRange(FieldReader& f, std::string_view key, const FloatRange& fallback) {
  const json& v = f.Json(key);
  if (v.is_null()) return fallback;
  // A value of 2 becomes FloatRange(2), and [1, 3] becomes FloatRange(1, 3). A list of another
  // length, or one holding something other than numbers, fails the field and keeps the fallback.
  if (v.is_number()) return FloatRange(v.get<float>());
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    return FloatRange(v[0].get<float>(), v[1].get<float>());
  }
  f.Fail(key, "expected a number or [min, max]");
  return fallback;
}

void ReadCamera(Camera& c, FieldReader& f, const EngineComponentAssets& assets) {
  c.SetOrthographic(f.Bool("orthographic", c.Orthographic()));
  c.SetFieldOfView(f.Float("fieldOfView", c.FieldOfView()));
  c.SetOrthographicSize(f.Float("orthographicSize", c.OrthographicSize()));
  c.SetNearClipPlane(f.Float("near", c.NearClipPlane()));
  c.SetFarClipPlane(f.Float("far", c.FarClipPlane()));
  c.SetClearFlags(ReadEnum<CameraClearFlags>(f, "clearFlags", c.ClearFlags(),
                                             {{"SolidColor", CameraClearFlags::SolidColor},
                                              {"Depth", CameraClearFlags::Depth},
                                              {"Nothing", CameraClearFlags::Nothing}}));
  c.SetBackgroundColor(f.Color("backgroundColor", c.BackgroundColor()));
  LayerMask mask = c.CullingMask();
  // ReadLayerMask returns false for an absent or wrong value, and the camera then keeps its mask.
  if (registry_detail::ReadLayerMask(f, "cullingMask", mask)) c.SetCullingMask(mask);
  c.SetDepth(f.Float("depth", c.Depth()));
  // The four numbers are x, y, width and height, not two corners: [0, 0.5, 1, 0.5] starts at y 0.5
  // and is 0.5 high.
  if (f.Has("rect")) {
    const ViewportRect& now = c.Rect();
    const Vec4 r = f.Vec4("rect", Vec4(now.x, now.y, now.width, now.height));
    c.SetRect({r.x, r.y, r.z, r.w});
  }
  c.SetDepthTextureEnabled(f.Bool("depthTexture", c.DepthTextureEnabled()));
  const json& target = f.Json("targetTexture");
  if (!target.is_null()) {
    // Only render textures fit here, so this skips ReadTexture and a plain string is taken as a
    // render texture's name, not a path. A null result leaves the camera's present target in
    // place.
    if (auto texture = registry_detail::ReadRenderTexture(f, "targetTexture", target, assets)) {
      c.SetTargetTexture(std::move(texture));
    }
  }
}

void ReadLight(Light& c, FieldReader& f) {
  c.SetColor(f.Color("color", c.GetColor()));
  c.SetIntensity(f.Float("intensity", c.Intensity()));
  c.SetShadows(f.Bool("shadows", c.Shadows()));
  c.SetShadowStrength(f.Float("shadowStrength", c.ShadowStrength()));
  c.SetShadowDistance(f.Float("shadowDistance", c.ShadowDistance()));
  c.SetShadowResolution(f.Int("shadowResolution", c.ShadowResolution()));
}

void ReadSprite(SpriteRenderer& c, FieldReader& f, const EngineComponentAssets& assets) {
  ReadRenderer(c, f, assets);
  c.SetSize(f.Vec2("size", c.Size()));
  c.SetColor(f.Color("color", c.GetColor()));
  c.SetBillboard(f.Bool("billboard", c.Billboard()));
  if (auto texture = ReadTexture(f, "texture", assets, RenderSystem::Of(c.GetWorld()).Assets())) {
    c.SetTexture(std::move(texture));
  }
}

void ReadParticles(ParticleSystem& c, FieldReader& f, const EngineComponentAssets& assets) {
  ReadRenderer(c, f, assets);
  c.SetDuration(f.Float("duration", c.Duration()));
  c.SetLooping(f.Bool("looping", c.Looping()));
  c.SetPlayOnAwake(f.Bool("playOnAwake", c.PlayOnAwake()));
  c.SetStartLifetime(ReadRange(f, "startLifetime", c.StartLifetime()));
  c.SetStartSpeed(ReadRange(f, "startSpeed", c.StartSpeed()));
  c.SetStartSize(ReadRange(f, "startSize", c.StartSize()));
  c.SetStartColor(f.Color("startColor", c.StartColor()));
  // [from, to] or { "from": ..., "to": ... }.
  const json& over = f.Json("colorOverLifetime");
  if (!over.is_null()) {
    // A pair such as ["#FFFFFF", "#000000"] is rewritten as { "from": "#FFFFFF", "to": "#000000"
    // }, so both forms share one reader. A list of another length passes through unchanged and
    // fails in ReadNested for not being an object.
    const json pair = over.is_array() && over.size() == 2 ? json{{"from", over[0]}, {"to", over[1]}} : over;
    ReadNested(f, "colorOverLifetime", "", pair, [&](FieldReader& p) {
      // Either end may be left out and then keeps the component's current colour.
      const Color from = p.Color("from", c.ColorOverLifetimeFrom());
      c.SetColorOverLifetime(from, p.Color("to", c.ColorOverLifetimeTo()));
    });
  }
  c.SetGravityModifier(f.Float("gravityModifier", c.GravityModifier()));
  c.SetSimulationSpace(ReadEnum<ParticleSpace>(f, "simulationSpace", c.SimulationSpace(),
                                               {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}}));
  c.SetMaxParticles(f.Int("maxParticles", c.MaxParticles()));
  c.SetRateOverTime(f.Float("rateOverTime", c.RateOverTime()));
  const json& bursts = f.Json("bursts");
  if (bursts.is_array()) {
    // The list replaces the component's bursts as a whole, so an empty one clears them. An entry
    // without "time" or "count" gets 0 for it.
    std::vector<ParticleBurst> read;
    for (size_t i = 0; i < bursts.size(); ++i) {
      ReadNested(f, "bursts", fmt::format("bursts[{}]", i), bursts[i], [&](FieldReader& b) {
        read.push_back({b.Float("time", 0.0f), b.Int("count", 0)});
      });
    }
    c.SetBursts(std::move(read));
  } else if (!bursts.is_null()) {
    f.Fail("bursts", "expected a list of { \"time\": seconds, \"count\": n }");
  }
  c.SetConeAngle(f.Float("coneAngle", c.ConeAngle()));
  c.SetConeRadius(f.Float("coneRadius", c.ConeRadius()));
  // The seed is set only when the file gives one. A negative number wraps modulo 2^32, so -1
  // becomes 4294967295.
  if (f.Has("randomSeed")) c.SetRandomSeed(static_cast<std::uint32_t>(f.Int("randomSeed")));
}

}  // namespace

// The lambdas hold their own copy of the asset sources, because they run when files are read, and
// the argument may be a temporary, such as the default of RegisterEngineComponents, that is gone
// by then. Whatever those sources refer to has to outlive the registry's use of them. Since &=
// does not short-circuit, a name already taken makes the result false but the other types still
// register.
bool RegisterRenderComponents(ComponentRegistry& registry, const EngineComponentAssets& assets) {
  bool ok = true;
  ok &= registry.Register<Camera>("Camera", [assets](Camera& c, FieldReader& f) { ReadCamera(c, f, assets); });
  ok &= registry.Register<Light>("Light", ReadLight);
  ok &= registry.Register<MeshRenderer>("MeshRenderer", [assets](MeshRenderer& c, FieldReader& f) {
    ReadRenderer(c, f, assets);
    ReadMesh(c, f);
  });
  ok &= registry.Register<SpriteRenderer>("SpriteRenderer",
                                          [assets](SpriteRenderer& c, FieldReader& f) { ReadSprite(c, f, assets); });
  ok &= registry.Register<ParticleSystem>("ParticleSystem",
                                          [assets](ParticleSystem& c, FieldReader& f) { ReadParticles(c, f, assets); });
  return ok;
}

}  // namespace eng
