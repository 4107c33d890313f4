/*
 * Builds scene nodes in the fixture's world and reads the drawn result back as pixels. The Make
 * helpers create a node, place it and attach a component, with materials from Unlit and Lit. A
 * test then steps the world and calls Pixel, Frame or Shot, which read the screen as it is at that
 * moment. NearColor and Describe turn such a pixel into a verdict and a message.
 */
#include "render_fixture.h"

#include <cmath>

#include "engine/render/screen_readback.h"
#include "support/pixel_readback.h"

namespace render_test {

void SaveShot(const std::string& name, int width, int height, const std::vector<eng::Color32>& pixels) {
  testing_support::SaveShot({width, height, pixels}, name);
}

eng::Camera* RenderTest::MakeCamera(const eng::Vec3& position, const char* name) {
  eng::Node* node = world_.CreateNode(name);
  node->SetPosition(position);
  auto* camera = node->AddComponent<eng::Camera>();
  camera->SetBackgroundColor(kClear);
  return camera;
}

eng::MeshRenderer* RenderTest::MakeBox(const eng::Vec3& position, std::shared_ptr<eng::Material> material,
                                       const eng::Vec3& scale) {
  eng::Node* node = world_.CreateNode("Box");
  node->SetPosition(position);
  node->SetLocalScale(scale);
  auto* r = node->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::RenderSystem::Of(world_).Meshes().Box());
  r->SetSharedMaterial(std::move(material));
  return r;
}

std::shared_ptr<eng::Material> RenderTest::Unlit(const eng::Color& c, eng::BlendMode blend) {
  auto m = eng::Material::Create(eng::ShaderKind::Unlit, blend);
  m->SetColor(c);
  return m;
}

std::shared_ptr<eng::Material> RenderTest::Lit(const eng::Color& c) {
  auto m = eng::Material::Create(eng::ShaderKind::Lit);
  m->SetColor(c);
  return m;
}

std::vector<eng::Color32> RenderTest::Frame() const { return eng::ReadScreenPixels(0, 0, Width(), Height()); }

// Reads a 1 x 1 block; an empty result becomes a default Color32, because front() on an empty
// vector is undefined.
eng::Color32 RenderTest::Pixel(int x, int y) const {
  auto p = eng::ReadScreenPixels(x, y, 1, 1);
  return p.empty() ? eng::Color32{} : p.front();
}

void RenderTest::Shot(const std::string& name) const { SaveShot(name, Width(), Height(), Frame()); }

// Alpha is not compared. Each expected channel is scaled to 0..255 and rounded: 0.5 becomes 127.5,
// then 128, so a tolerance of 3 accepts 125 to 131.
bool NearColor(eng::Color32 a, eng::Color e, int tolerance) {
  auto near = [tolerance](int v, float f) {
    return std::abs(v - static_cast<int>(std::lround(f * 255.0f))) <= tolerance;
  };
  return near(a.r, e.r) && near(a.g, e.g) && near(a.b, e.b);
}

std::string Describe(eng::Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace render_test
