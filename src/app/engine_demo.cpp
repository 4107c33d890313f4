/*
 * Builds the demo scene in one call and keeps no handle to it: the nodes live in the world, and
 * their components carry on from there. The 3D part comes first, because the interface part hangs
 * a driver component on the finished sphere. From then on the driver reads the stick in its frame
 * update and moves the sphere, while the button counts its taps in its own listener. Two cameras
 * split the picture by layer, one for the scene and one for the interface laid over it.
 */
#include "app/engine_demo.h"

#include <memory>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui_renderer.h"

namespace app {
namespace {

// Makes a fresh material per call, so a later change to one shape's material leaves the other
// shapes as they are.
std::shared_ptr<eng::Material> Lit(const eng::Color& c) {
  auto m = eng::Material::Create(eng::ShaderKind::Lit);
  m->SetColor(c);
  return m;
}

// The world holds the node; the returned renderer is for callers that go on to adjust the shape or
// add components to its node.
eng::MeshRenderer* Shape(eng::World& world, const char* name, std::shared_ptr<eng::Mesh> mesh, const eng::Color& color,
                         const eng::Vec3& position, const eng::Vec3& scale = eng::Vec3(1.0f)) {
  eng::Node* node = world.CreateNode(name);
  node->SetPosition(position);
  node->SetLocalScale(scale);
  auto* r = node->AddComponent<eng::MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(Lit(color));
  return r;
}

// Both anchors are the same point, so `size` is the rectangle's real size and does not grow with
// the parent, and `position` is an offset from that point: anchor (0.5, 1) with y -170 lies 170
// units below the top edge's middle.
eng::RectTransform* Rect(eng::Node& parent, const char* name, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
  eng::RectTransform* rt = eng::RectTransform::CreateChild(parent, name);
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

// The text fills its parent and is no raycast target, so a tap on the words goes to what lies
// beneath, such as the button's face.
eng::Text* Label(eng::RectTransform& parent, const std::string& text, int size) {
  eng::RectTransform* rt = eng::RectTransform::CreateChild(parent.GetNode(), "Label");
  rt->Stretch();
  auto* label = rt->GetNode().AddComponent<eng::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(eng::TextAnchor::MiddleCenter);
  label->SetRaycastTarget(false);
  label->SetEffect({eng::TextEffect::Outline, {0.08f, 0.08f, 0.12f, 0.9f}, {3, 3}});
  return label;
}

// Rolls the sphere with the joystick's axes.
class JoystickDriven : public eng::Component {
 public:
  // Keeps a reference that is looked up again in each update: once the stick is gone, the sphere
  // just stays where it is.
  explicit JoystickDriven(eng::Joystick* stick) : stick_(stick) {}
  void Update() override {
    eng::Joystick* stick = stick_.Get();
    if (!stick) return;
    const eng::Vec3 move(stick->Horizontal(), 0.0f, stick->Vertical());
    GetNode().Translate(move * 4.0f * GetTime().DeltaTime(), true);
    // Moving along z turns the sphere about x, and moving along x turns it about z the other way.
    // With the stick fully right for 0.02 s, it shifts 0.08 units and turns -4 degrees about z.
    GetNode().Rotate({move.z * 200.0f * GetTime().DeltaTime(), 0.0f, -move.x * 200.0f * GetTime().DeltaTime()}, true);
  }

 private:
  eng::Ref<eng::Joystick> stick_;
};

// Scaled by the frame time, so a full turn takes 9 seconds at any frame rate.
class Spin : public eng::Component {
 public:
  void Update() override { GetNode().Rotate({0.0f, 40.0f * GetTime().DeltaTime(), 0.0f}, true); }
};

void BuildInterface(eng::World& world, eng::Node& sphere) {
  eng::Node* uiCameraNode = world.CreateNode("UICamera");
  auto* uiCamera = uiCameraNode->AddComponent<eng::Camera>();
  uiCamera->SetOrthographic(true);
  // Clears depth only: the scene's picture stays, and its depth values can not hide the interface.
  uiCamera->SetClearFlags(eng::CameraClearFlags::Depth);
  uiCamera->SetCullingMask(eng::Layers::Bit(eng::Layers::kUI));
  uiCamera->SetDepth(10.0f);
  uiCameraNode->SetPosition({0.0f, -100.0f, 0.0f});

  eng::Node* canvasNode = world.CreateNode("Canvas");
  canvasNode->SetLayer(eng::Layers::kUI);
  auto* canvas = canvasNode->AddComponent<eng::Canvas>();
  canvas->SetRenderMode(eng::CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(uiCamera);
  canvasNode->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
  // Nothing here adds a RectTransform, so it has to come with the canvas components; ask for it
  // only after they are added, as `root` is used unchecked.
  auto* root = canvasNode->GetComponent<eng::RectTransform>();

  // Covers the whole canvas, so a drag can start nearly anywhere. The button is made after it to
  // lie on top and get its own taps.
  eng::RectTransform* stickArea = eng::RectTransform::CreateChild(*canvasNode, "Joystick");
  stickArea->Stretch();
  auto* stick = stickArea->GetNode().AddComponent<eng::Joystick>();
  sphere.AddComponent<JoystickDriven>(stick);

  eng::RectTransform* title = Rect(root->GetNode(), "Title", {0.5f, 1.0f}, {0.0f, -170.0f}, {900.0f, 160.0f});
  auto* panel = title->GetNode().AddComponent<eng::Image>();
  panel->SetSprite(eng::UiRenderer::Of(world).Sprites().RoundedRect(48));
  panel->SetType(eng::ImageType::Sliced);
  panel->SetColor({0.05f, 0.05f, 0.1f, 0.55f});
  // Lets a drag that starts on the title through to the stick; the button's face below stays a
  // target, as it has to catch taps.
  panel->SetRaycastTarget(false);
  Label(*title, "Engine demo  <color=#FFD24A>矿石</color>", 72);

  eng::RectTransform* button = Rect(root->GetNode(), "Button", {0.5f, 0.0f}, {0.0f, 260.0f}, {520.0f, 170.0f});
  auto* face = button->GetNode().AddComponent<eng::Image>();
  face->SetSprite(eng::UiRenderer::Of(world).Sprites().RoundedRect(80));
  face->SetType(eng::ImageType::Sliced);
  face->SetColor({0.15f, 0.72f, 0.32f, 1.0f});
  auto* click = button->GetNode().AddComponent<eng::Button>();
  eng::Text* label = Label(*button, "Tap me", 64);
  // The listener outlives this function, so the count lives on the heap and is shared by the
  // listener's copies. The label is checked before the count goes up.
  auto count = std::make_shared<int>(0);
  eng::Ref<eng::Text> labelRef(label);
  click->OnClick().AddListener([count, labelRef] {
    if (eng::Text* t = labelRef.Get()) t->SetText("Tapped " + std::to_string(++*count) + "x");
  });
}

}  // namespace

void BuildEngineDemo(eng::World& world) {
  eng::RenderSystem& render = eng::RenderSystem::Of(world);
  render.SetAmbientSky({0.62f, 0.7f, 0.85f, 1.0f});
  render.SetAmbientGround({0.45f, 0.38f, 0.3f, 1.0f});

  eng::Node* cameraNode = world.CreateNode("MainCamera");
  cameraNode->SetTag("MainCamera");
  auto* camera = cameraNode->AddComponent<eng::Camera>();
  camera->SetBackgroundColor({0.53f, 0.74f, 0.92f, 1.0f});
  camera->SetCullingMask(eng::Layers::kEverything & ~eng::Layers::Bit(eng::Layers::kUI));
  cameraNode->SetPosition({0.0f, 11.0f, -11.0f});
  // Needs the position set just before, as the view direction runs from there to the target.
  cameraNode->LookAt({0.0f, 0.5f, 1.0f});

  eng::Node* sun = world.CreateNode("Sun");
  sun->SetEulerAngles({50.0f, 30.0f, 0.0f});
  sun->AddComponent<eng::Light>();

  auto* ground = Shape(world, "Ground", eng::Primitives::Box(), {0.78f, 0.62f, 0.38f, 1.0f}, {0.0f, -0.5f, 0.0f},
                       {40.0f, 1.0f, 40.0f});
  ground->SetCastShadows(false);
  // Centres sit at half the shape's height, so the shapes stand on y = 0: the stone is 1.2 tall at
  // 0.6, the cylinder 1.4 tall at 0.7.
  Shape(world, "Stone", eng::Primitives::RoundedBox(eng::Vec3(1.0f), 0.3f, 3), {0.55f, 0.56f, 0.6f, 1.0f},
        {-3.0f, 0.6f, 3.0f}, eng::Vec3(1.4f, 1.2f, 1.3f))
      ->GetNode()
      .AddComponent<Spin>();
  Shape(world, "Cylinder", eng::Primitives::Cylinder(0.5f, 1.4f, 24), {0.25f, 0.55f, 0.95f, 1.0f}, {3.0f, 0.7f, 3.0f});
  Shape(world, "Cone", eng::Primitives::Cone(0.6f, 1.4f, 24), {0.95f, 0.35f, 0.3f, 1.0f}, {0.0f, 0.7f, 5.0f});
  Shape(world, "Capsule", eng::Primitives::Capsule(0.4f, 1.6f, 16), {0.6f, 0.4f, 0.9f, 1.0f}, {-3.2f, 0.8f, -1.0f});
  auto* sphere =
      Shape(world, "Sphere", eng::Primitives::Sphere(0.6f, 24), {1.0f, 0.8f, 0.15f, 1.0f}, {0.0f, 0.6f, 0.0f});
  sphere->GetMaterial()->SetColor("_EmissionColor", eng::Color(0.15f, 0.1f, 0.0f));

  auto* fountain = world.CreateNode("Fountain")->AddComponent<eng::ParticleSystem>();
  fountain->GetNode().SetPosition({2.8f, 0.1f, -0.8f});
  // Tips the emission direction from forward to straight up.
  fountain->GetNode().SetEulerAngles({-90.0f, 0.0f, 0.0f});
  // At 80 a second, living 1.1 seconds on average, about 88 particles are in the air at once.
  fountain->SetRateOverTime(80.0f);
  fountain->SetStartLifetime(eng::FloatRange(0.8f, 1.4f));
  fountain->SetStartSpeed(eng::FloatRange(4.0f, 6.0f));
  fountain->SetStartSize(eng::FloatRange(0.12f, 0.22f));
  fountain->SetGravityModifier(1.0f);
  fountain->SetConeAngle(12.0f);
  fountain->SetColorOverLifetime({1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.05f, 0.0f});
  // Works on a clone, so the additive blend does not reach the default material itself.
  auto additive = fountain->DefaultMaterial()->Clone();
  additive->SetBlend(eng::BlendMode::Additive);
  fountain->SetSharedMaterial(additive);

  eng::Node* textNode = world.CreateNode("WorldText");
  textNode->SetPosition({0.0f, 2.8f, 5.0f});
  auto* text = textNode->AddComponent<eng::TextMesh>();
  text->SetText("Ore Rush");
  text->SetFontSize(64);
  text->SetCharacterSize(0.12f);
  text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  text->SetAnchor(eng::TextAnchor::MiddleCenter);
  text->SetFaceCamera(true);

  BuildInterface(world, sphere->GetNode());
}

}  // namespace app
