/*
 * Works out world poses on demand by walking up the parent chain, and edits the links between
 * parents and children. Only local values are stored: x and y pass through affine matrices, while
 * z and rotation add up and scale multiplies per axis. A child's parent pointer and its parent's
 * child list have to change together. Pose and parent changes take a new stamp through Touch,
 * which is how pose caches notice them.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace vengine {
namespace {

// A 2D affine transform: [a c tx; b d ty].
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scale applies first, then rotation, then the offset. With 90 degrees and scale (2, 1), the
  // local point (1, 0) lands at (0, 2) plus pos.
  static Affine From(Vector3 pos, float degrees, Vector3 scale) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
  }
  // The right operand acts first, so a world matrix is parent * local.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 Inverse(Vector2 p) const {
    const float det = a * d - b * c;
    // A zero scale on x or y flattens the plane and leaves no inverse; the origin is returned
    // instead of dividing by zero.
    if (std::fabs(det) < 1e-12f) return {0, 0};
    const float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
  }
};

Affine WorldMatrix(const Transform& t) {
  Affine local = Affine::From(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

}  // namespace

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? _children[static_cast<std::size_t>(index)] : nullptr;
}

// Takes the first child whose name matches at each level and does not go back to try a later
// namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->_children) {
      if (child->sceneObject().name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  const auto& sibs = _parent->_children;
  return static_cast<int>(std::find(sibs.begin(), sibs.end(), this) - sibs.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& sibs = _parent->_children;
  sibs.erase(std::find(sibs.begin(), sibs.end(), this));
  // The index counts positions after the removal: in [A, B, C], moving A to 1 gives [B, A, C].
  // Larger values end up last.
  index = std::clamp(index, 0, static_cast<int>(sibs.size()));
  sibs.insert(sibs.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

// A transform counts as a child of itself, so SetParent also refuses to parent an object to
// itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose and active state must be read before relinking, because they depend on the old
  // parent.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = _owner.activeInHierarchy();
  if (_parent) {
    auto& sibs = _parent->_children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), this), sibs.end());
  }
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  Touch();
  SceneObject::HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = _parent ? _parent->lossyScale() : Vector3{1, 1, 1};
    // Under a parent scale of 2, a world scale of 3 becomes 1.5. A zero parent axis cannot be
    // undone, so the local one becomes 0.
    _localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  _owner.PropagateActive(wasActive);
}

// The child list is left alone: children still point to this transform.
void Transform::DetachForDestroy() {
  if (_parent) {
    auto& sibs = _parent->_children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), this), sibs.end());
  }
  _parent = nullptr;
  Touch();
  SceneObject::HierarchyChanged();
}

Vector3 Transform::position() const {
  const Vector2 p = _parent ? WorldMatrix(*_parent).Apply(_localPosition.XY()) : _localPosition.XY();
  const float z = _parent ? _parent->position().z + _localPosition.z : _localPosition.z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vector3 world) {
  // Stamped ahead of the early return, so roots are covered too.
  Touch();
  if (!_parent) {
    _localPosition = world;
    return;
  }
  const Vector2 local = WorldMatrix(*_parent).Inverse(world.XY());
  // Depth is a plain offset from the parent, untouched by its rotation or scale.
  _localPosition = {local.x, local.y, world.z - _parent->position().z};
}

float Transform::rotation() const { return _parent ? _parent->rotation() + _localRotation : _localRotation; }

void Transform::SetRotation(float degrees) {
  _localRotation = _parent ? degrees - _parent->rotation() : degrees;
  Touch();
}

Vector3 Transform::lossyScale() const {
  if (!_parent) return _localScale;
  const Vector3 p = _parent->lossyScale();
  return {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
}

Vector2 Transform::TransformPoint(Vector2 local) const { return WorldMatrix(*this).Apply(local); }
Vector2 Transform::InverseTransformPoint(Vector2 world) const { return WorldMatrix(*this).Inverse(world); }

// Scale and position are left out, so a unit vector keeps its length.
Vector2 Transform::TransformDirection(Vector2 local) const {
  const float r = rotation() * Mathf::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

}  // namespace vengine
