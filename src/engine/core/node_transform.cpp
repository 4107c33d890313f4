/*
 * Stores position, rotation and scale relative to the parent and derives world values from them.
 * Local setters end in MarkTransformDirty, and the next read of the matrix rebuilds it, dirty
 * ancestors first. World setters convert into the parent's space and then use the local ones.
 * World rotation and scale are composed along the parent chain, not taken from the matrix.
 */
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace eng {

void Node::MarkTransformDirty() {
  // Counted before the early return below, so moving an already dirty node still shows as a
  // change.
  ++transformVersion_;
  ++world_->transformEpoch_;
  if (watchers_ > 0) world_->NoteChanged(*this);
  // A dirty node's subtree is dirty already: a child is cleaned only through its parent.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& c : children_) c->MarkTransformDirty();
}

void Node::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkTransformDirty();
}

void Node::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkTransformDirty();
}

void Node::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkTransformDirty();
}

void Node::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkTransformDirty();
}

Vec3 Node::LocalEulerAngles() const { return eng::EulerAngles(localRotation_); }

void Node::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

const Mat4& Node::LocalToWorldMatrix() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation. Local x 1 under an unrotated parent at
    // x 3 with scale 2 ends at 3 + 2 * 1 = 5.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

Mat4 Node::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Node::Position() const { return Vec3(LocalToWorldMatrix()[3]); }

void Node::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quat Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q); }

void Node::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->Rotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

Vec3 Node::EulerAngles() const { return eng::EulerAngles(Rotation()); }

void Node::SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

// Multiplied axis by axis without rotations, so under a turned, unevenly scaled parent it only
// approximates the matrix.
Vec3 Node::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

Vec3 Node::Forward() const { return Rotation() * kForward; }
Vec3 Node::Right() const { return Rotation() * kRight; }
Vec3 Node::Up() const { return Rotation() * kUp; }

Vec3 Node::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Node::InverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(p, 1.0f));
}

Vec3 Node::TransformDirection(const Vec3& d) const { return Rotation() * d; }

Vec3 Node::InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

void Node::Translate(const Vec3& delta, bool worldSpace) {
  // A local delta is rotated but not scaled, so it keeps its length in world units.
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Node::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat q = Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the node's own.
  if (worldSpace) {
    SetRotation(q * Rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

void Node::LookAt(const Vec3& worldPoint, const Vec3& up) {
  const Vec3 dir = worldPoint - Position();
  // Compares the squared length: a target nearer than about 1e-6 gives no usable direction and
  // leaves the rotation unchanged.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, up));
}

}  // namespace eng
