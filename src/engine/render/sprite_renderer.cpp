/*
 * Draws a sprite as one quad, scaled to its size and placed by its node or turned to the camera.
 * Collect() gets the material from DrawMaterial(), builds the model matrix and adds a single draw
 * to the list. DrawMaterial() keeps a private copy of the material only while a texture is set,
 * and refreshes it when its source changes.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/render_system.h"

namespace eng {

SpriteRenderer::SpriteRenderer() { SetCastShadows(false); }

const std::shared_ptr<Material>& SpriteRenderer::DefaultMaterial() const {
  return RenderSystem::Of(GetWorld()).Assets().SpriteMaterial();
}

const Material* SpriteRenderer::DrawMaterial() {
  const std::shared_ptr<Material>& shared = SharedMaterial() ? SharedMaterials().front() : DefaultMaterial();
  if (!texture_) return shared.get();
  // Stale when the source material, its version or the texture differs from what the copy was made
  // with.
  if (!textured_ || texturedFrom_ != shared || texturedVersion_ != shared->Version() ||
      texturedWith_ != texture_.get()) {
    // Copied into the existing material: a sprite whose material is animated allocates nothing.
    if (textured_) {
      *textured_ = *shared;
    } else {
      textured_ = shared->Clone();
    }
    // Must follow the copy, which brings the source's own texture along.
    textured_->SetTexture("_MainTex", texture_);
    texturedFrom_ = shared;
    texturedVersion_ = shared->Version();
    texturedWith_ = texture_.get();
  }
  return textured_.get();
}

bool SpriteRenderer::WorldBounds(Sphere& out) const {
  const Mat4& m = GetNode().LocalToWorldMatrix();
  const Vec3 half(size_.x * 0.5f, size_.y * 0.5f, 0.0f);
  if (billboard_) {
    // Facing any way: the card's half diagonal under the node's largest scale.
    const float scale = glm::max(glm::max(glm::length(Vec3(m[0])), glm::length(Vec3(m[1]))), glm::length(Vec3(m[2])));
    // Size 2 x 1 at scale 3 gives a radius of about 1.118 * 3 = 3.35.
    out = Sphere{Vec3(m[3]), glm::length(half) * scale};
    return true;
  }
  out = WorldSphere(m, Vec3(0.0f), half);
  return true;
}

void SpriteRenderer::Collect(DrawList& list, const DrawContext& context) {
  if (context.shadowCasters && !CastShadows()) return;
  const Material* material = DrawMaterial();
  if (context.shadowCasters && material->IsTransparent()) return;
  const Mat4& node = GetNode().LocalToWorldMatrix();
  Mat4 model;
  if (billboard_) {
    // The node gives only position and scale here; its rotation is replaced by the camera's.
    const Vec3 scale = GetNode().LossyScale();
    model = glm::translate(Mat4(1.0f), Vec3(node[3])) * glm::mat4_cast(context.cameraRotation) *
            glm::scale(Mat4(1.0f), Vec3(scale.x * size_.x, scale.y * size_.y, 1.0f));
  } else {
    model = node * glm::scale(Mat4(1.0f), Vec3(size_.x, size_.y, 1.0f));
  }
  const Vec4 color = material->Params().color * color_.ToVec4();
  if (!quad_) quad_ = RenderSystem::Of(GetWorld()).Meshes().Quad();
  // Sorted by the node's origin, so a large tilted card counts as one depth.
  list.Add(quad_.get(), 0, material, model, color, ViewDepth(context, Vec3(node[3])), SortingOrder());
}

}  // namespace eng
