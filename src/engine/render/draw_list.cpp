/*
 * Splits each submitted draw into a DrawItem and a run of instance data at the end of one shared
 * array; firstInstance and instanceCount tie the two together.
 */
#include "engine/render/draw_list.h"

namespace eng {

namespace {
// An odd number of flipped axes makes the determinant negative: scale (-1, 1, 1) gives -1 and is
// mirrored, (-1, -1, 1) gives 1 and is not.
bool Mirrored(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }
}  // namespace

void DrawList::Add(Mesh* mesh, int submesh, const Material* material, const Mat4& model, const Vec4& color, float depth,
                   int sortingOrder) {
  DrawItem item;
  item.mesh = mesh;
  item.submesh = submesh;
  item.material = material;
  item.firstInstance = static_cast<std::uint32_t>(instances_.size());
  item.instanceCount = 1;
  item.depth = depth;
  item.sortingOrder = sortingOrder;
  item.mirrored = Mirrored(model);
  items_.push_back(item);
  instances_.push_back(InstanceData{model, color});
}

InstanceData* DrawList::AddGroup(Mesh* mesh, int submesh, const Material* material, std::uint32_t count, float depth,
                                 int sortingOrder) {
  if (count == 0) return nullptr;
  DrawItem item;
  item.mesh = mesh;
  item.submesh = submesh;
  item.material = material;
  item.firstInstance = static_cast<std::uint32_t>(instances_.size());
  item.instanceCount = count;
  item.depth = depth;
  item.sortingOrder = sortingOrder;
  items_.push_back(item);
  // New slots hold an identity matrix and white until the caller fills them. Growing may move the
  // storage, which ends the life of pointers from earlier groups.
  instances_.resize(instances_.size() + count);
  return &instances_[item.firstInstance];
}

}  // namespace eng
