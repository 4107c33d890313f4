/*
 * Builds a level from one JSON text and reads the render components back through their getters,
 * comparing them with the values in the text. The long test finds nodes by name and goes from the
 * mesh and its materials to cameras, light, sprite and particle system. Where a field refers to
 * something shared, such as a mesh or a solid texture, the test asks the world's render system for
 * the same thing and expects an equal handle. The short test covers a camera naming a render
 * texture that nothing in its scene makes.
 */
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "registry_fixture.h"

namespace {

using namespace registry_test;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// The ground names the height map first (making it); the camera that draws into it comes later.
constexpr const char* kScene = R"({
  "name": "Level",
  "children": [
    { "name": "Ground", "components": [ {
        "type": "MeshRenderer", "castShadows": false, "sortingOrder": 3,
        "mesh": { "primitive": "rounded_box", "size": [4, 0.5, 2], "radius": 0.2, "steps": 2 },
        "materials": [
          { "shader": "Lit", "color": [0.5, 0.4, 0.3], "emission": "#102030", "texture": "Textures/Ground.png",
            "tiling": [4, 2], "offset": [0.5, 0.25], "floats": { "Gloss": 0.7 },
            "colors": { "_FurrowColor": [0.2, 0.1, 0, 0.5] },
            "textures": { "_HeightMap": { "renderTexture": "HeightMap", "size": [64, 32] } } },
          { "shader": "Sector", "blend": "Additive", "doubleSided": true, "name": "Cone", "texture": "#FF0000",
            "floats": { "Angle": 45 } } ] } ] },
    { "name": "Ball", "components": [ { "type": "MeshRenderer", "mesh": "sphere" } ] },
    { "name": "Map", "components": [ {
        "type": "Camera", "orthographic": true, "orthographicSize": 12, "fieldOfView": 40, "near": 1, "far": 80,
        "clearFlags": "Nothing", "backgroundColor": [0, 0, 0, 1], "cullingMask": ["Brush"], "depth": -2,
        "rect": [0.1, 0.2, 0.5, 0.6], "depthTexture": true, "targetTexture": "HeightMap" } ] },
    { "name": "Main", "components": [ { "type": "Camera", "cullingMask": "Everything" },
                                      { "type": "Light", "color": "#FFEEDD", "intensity": 1.2, "shadows": false,
                                        "shadowStrength": 0.3, "shadowDistance": 25, "shadowResolution": 512 } ] },
    { "name": "Mark", "components": [ {
        "type": "SpriteRenderer", "size": [2, 0.5], "color": [0, 1, 0, 0.5], "billboard": true,
        "texture": "Textures/Brush.png", "sortingOrder": -1 } ] },
    { "name": "Sparks", "components": [ {
        "type": "ParticleSystem", "duration": 1.5, "looping": false, "playOnAwake": false,
        "startLifetime": [0.5, 1], "startSpeed": 3, "startSize": [0.1, 0.2], "startColor": "#FFCC00",
        "colorOverLifetime": [[1, 1, 1, 1], [1, 0, 0, 0]], "gravityModifier": 0.5, "simulationSpace": "World",
        "maxParticles": 50, "rateOverTime": 0, "bursts": [ { "time": 0, "count": 12 }, { "time": 0.5, "count": 4 } ],
        "coneAngle": 60, "coneRadius": 0.3, "randomSeed": 7, "sortingOrder": 5,
        "materials": [ { "shader": "Unlit", "blend": "Alpha", "floats": { "_InvFade": 1 } } ] } ] }
  ]})";

TEST_F(RegistryTest, RenderComponentsGetTheirFieldsFromTheFile) {
  // Both paths are registered before Build so the scene can find them. The returned handles are
  // kept, which lets later checks tell that a component holds this very texture and not merely one
  // that looks alike.
  auto ground = AddTexture("Textures/Ground.png", {10, 20, 30, 255});
  auto brush = AddTexture("Textures/Brush.png", {255, 255, 255, 255});
  eng::Node* level = Build(kScene);
  // ASSERT leaves the test on failure. The lines below follow this pointer, so an EXPECT here
  // would go on into a null root.
  ASSERT_NE(level, nullptr);

  auto* mesh = level->Find("Ground")->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->CastShadows());
  EXPECT_EQ(mesh->SortingOrder(), 3);
  // Equal only if the mesh library gives the same handle for the same arguments, so size, radius
  // and steps must match the scene's "rounded_box" entry number for number.
  EXPECT_EQ(mesh->GetMesh(), eng::RenderSystem::Of(world).Meshes().RoundedBox(Vec3(4, 0.5f, 2), 0.2f, 2));
  // Asserted, because entries 0 and 1 are indexed below.
  ASSERT_EQ(mesh->MaterialCount(), 2u);
  const eng::Material& lit = *mesh->SharedMaterials()[0];
  EXPECT_EQ(lit.Shader(), eng::ShaderKind::Lit);
  // The first material names no blend, so this checks the default. The second one asks for
  // Additive itself.
  EXPECT_EQ(lit.Blend(), eng::BlendMode::Opaque);
  // Three numbers in the file give an alpha of 1. "_FurrowColor" further down has four and keeps
  // its own alpha of 0.5.
  ExpectColor(lit.GetColor(), {0.5f, 0.4f, 0.3f, 1});
  // Hex pairs are divided by 255: "#102030" is 16, 32 and 48, and the missing alpha pair becomes
  // 1.
  ExpectColor(lit.GetColor("_EmissionColor"), {16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1});
  // The short keys "texture", "tiling" and "offset" end up on the "_MainTex" property, just as
  // "emission" ends up on "_EmissionColor".
  EXPECT_EQ(lit.GetTexture("_MainTex"), ground);
  ExpectVec(lit.GetTextureScale("_MainTex"), Vec2(4, 2));
  ExpectVec(lit.GetTextureOffset("_MainTex"), Vec2(0.5f, 0.25f));
  EXPECT_FLOAT_EQ(lit.GetFloat("Gloss"), 0.7f);
  ExpectColor(lit.GetColor("_FurrowColor"), {0.2f, 0.1f, 0, 0.5f});
  const eng::Material& sector = *mesh->SharedMaterials()[1];
  EXPECT_EQ(sector.Shader(), eng::ShaderKind::Sector);
  EXPECT_EQ(sector.Blend(), eng::BlendMode::Additive);
  EXPECT_TRUE(sector.DoubleSided());
  EXPECT_EQ(sector.Name(), "Cone");
  // A "texture" value that is a hex colour stands for a solid texture of that colour. It is the
  // shared one from the world's assets, so asking again for red gives the same handle.
  EXPECT_EQ(sector.GetTexture("_MainTex"), eng::RenderSystem::Of(world).Assets().Solid(eng::Color::Red()));
  EXPECT_FLOAT_EQ(sector.GetFloat("Angle"), 45);
  // Here "mesh" is a plain string, the short form of the object with a "primitive" key used by the
  // ground.
  EXPECT_EQ(level->Find("Ball")->GetComponent<eng::MeshRenderer>()->GetMesh(),
            eng::RenderSystem::Of(world).Meshes().Sphere());

  auto* map = level->Find("Map")->GetComponent<eng::Camera>();
  EXPECT_TRUE(map->Orthographic());
  EXPECT_FLOAT_EQ(map->OrthographicSize(), 12);
  EXPECT_FLOAT_EQ(map->FieldOfView(), 40);
  EXPECT_FLOAT_EQ(map->NearClipPlane(), 1);
  EXPECT_FLOAT_EQ(map->FarClipPlane(), 80);
  EXPECT_EQ(map->ClearFlags(), eng::CameraClearFlags::Nothing);
  ExpectColor(map->BackgroundColor(), eng::Color::Black());
  // The mask is written as a list of layer names. "Brush" is layer 13 in this setup, so the mask
  // has that single bit set.
  EXPECT_EQ(map->CullingMask(), eng::Layers::Bit(13));
  EXPECT_FLOAT_EQ(map->Depth(), -2);
  ExpectVec(Vec4(map->Rect().x, map->Rect().y, map->Rect().width, map->Rect().height), Vec4(0.1f, 0.2f, 0.5f, 0.6f));
  EXPECT_TRUE(map->DepthTextureEnabled());
  // One height map: what the camera draws is what the ground reads.
  ASSERT_NE(map->TargetTexture(), nullptr);
  EXPECT_EQ(map->TargetTexture(), lit.GetTexture("_HeightMap"));
  // The camera gives only the name, and the size stands in the ground's entry. Reading 64 x 32
  // through the camera shows that it took over the existing texture instead of making its own.
  EXPECT_EQ(map->TargetTexture()->Width(), 64);
  EXPECT_EQ(map->TargetTexture()->Height(), 32);
  EXPECT_EQ(level->Find("Main")->GetComponent<eng::Camera>()->CullingMask(), eng::Layers::kEverything);

  auto* light = level->Find("Main")->GetComponent<eng::Light>();
  // "#FFEEDD" splits into 255, 238 and 221, so red comes out as exactly 1.
  ExpectColor(light->GetColor(), {1, 238 / 255.0f, 221 / 255.0f, 1});
  EXPECT_FLOAT_EQ(light->Intensity(), 1.2f);
  EXPECT_FALSE(light->Shadows());
  EXPECT_FLOAT_EQ(light->ShadowStrength(), 0.3f);
  EXPECT_FLOAT_EQ(light->ShadowDistance(), 25);
  EXPECT_EQ(light->ShadowResolution(), 512);

  auto* sprite = level->Find("Mark")->GetComponent<eng::SpriteRenderer>();
  ExpectVec(sprite->Size(), Vec2(2, 0.5f));
  ExpectColor(sprite->GetColor(), {0, 1, 0, 0.5f});
  EXPECT_TRUE(sprite->Billboard());
  EXPECT_EQ(sprite->GetTexture(), brush);
  EXPECT_EQ(sprite->SortingOrder(), -1);
  EXPECT_EQ(sprite->SharedMaterial(), nullptr);  // draws with the world's sprite material
  EXPECT_EQ(sprite->DefaultMaterial(), eng::RenderSystem::Of(world).Assets().SpriteMaterial());

  auto* fx = level->Find("Sparks")->GetComponent<eng::ParticleSystem>();
  EXPECT_FLOAT_EQ(fx->Duration(), 1.5f);
  EXPECT_FALSE(fx->Looping());
  EXPECT_FALSE(fx->PlayOnAwake());
  // With playOnAwake false, building the scene must not start the system.
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_FLOAT_EQ(fx->StartLifetime().min, 0.5f);
  EXPECT_FLOAT_EQ(fx->StartLifetime().max, 1);
  // A range field accepts one number as well as a pair. The single 3 fills both ends, while
  // startLifetime above keeps 0.5 and 1 apart.
  EXPECT_FLOAT_EQ(fx->StartSpeed().min, 3);
  EXPECT_FLOAT_EQ(fx->StartSpeed().max, 3);
  EXPECT_FLOAT_EQ(fx->StartSize().max, 0.2f);
  // CC is 204, and 204 / 255 is 0.8.
  ExpectColor(fx->StartColor(), {1, 0.8f, 0, 1});
  ExpectColor(fx->ColorOverLifetimeFrom(), eng::Color::White());
  ExpectColor(fx->ColorOverLifetimeTo(), {1, 0, 0, 0});
  EXPECT_FLOAT_EQ(fx->GravityModifier(), 0.5f);
  EXPECT_EQ(fx->SimulationSpace(), eng::ParticleSpace::World);
  EXPECT_EQ(fx->MaxParticles(), 50);
  // Zero is a real value here, not a missing one: this system emits through its two bursts alone.
  EXPECT_FLOAT_EQ(fx->RateOverTime(), 0);
  // The size is asserted before the second burst is read.
  ASSERT_EQ(fx->Bursts().size(), 2u);
  EXPECT_FLOAT_EQ(fx->Bursts()[1].time, 0.5f);
  EXPECT_EQ(fx->Bursts()[1].count, 4);
  EXPECT_FLOAT_EQ(fx->ConeAngle(), 60);
  EXPECT_FLOAT_EQ(fx->ConeRadius(), 0.3f);
  EXPECT_EQ(fx->SortingOrder(), 5);
  ASSERT_EQ(fx->MaterialCount(), 1u);
  EXPECT_EQ(fx->SharedMaterial()->Shader(), eng::ShaderKind::Unlit);
  EXPECT_FLOAT_EQ(fx->SharedMaterial()->GetFloat("_InvFade"), 1);
}

// An unknown target name is not fatal: the node and its camera are still built, the target stays
// null, and a warning quotes the name so the mistake can be found.
TEST_F(RegistryTest, RenderTextureNamedButNeverMadeLeavesTheCameraOnTheScreen) {
  // Must exist before Build, since the warning is logged while the scene is being built.
  eng::LogCapture log;
  eng::Node* root = Build(R"({ "name": "Cam", "components": [ { "type": "Camera", "targetTexture": "Nowhere" } ] })");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<eng::Camera>()->TargetTexture(), nullptr);
  EXPECT_TRUE(log.Contains("No render texture is named 'Nowhere'", eng::LogLevel::Warning));
}

}  // namespace
