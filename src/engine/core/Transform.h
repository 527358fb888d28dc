#pragma once
// Position, rotation and scale of a scene object relative to its parent. Planar: rotation is
// one angle about z in degrees (counter-clockwise positive); z of the position is kept for
// sorting and for records that carry it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vengine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return _owner; }
  Transform* parent() const { return _parent; }
  const std::vector<Transform*>& children() const { return _children; }
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  /// Finds a descendant by a path of child names separated by '/', e.g. "Body/FrontWheel".
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;

  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Touch();
  }
  float localRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees) {
    _localRotation = degrees;
    Touch();
  }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) {
    _localScale = s;
    Touch();
  }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  /// World rotation about z in degrees.
  float rotation() const;
  void SetRotation(float degrees);
  Vector3 lossyScale() const;

  /// Maps a point from this transform's local space into world space and back.
  Vector2 TransformPoint(Vector2 local) const;
  Vector2 InverseTransformPoint(Vector2 world) const;
  /// Maps a direction (rotation only).
  Vector2 TransformDirection(Vector2 local) const;
  Vector2 right() const { return TransformDirection({1, 0}); }
  Vector2 up() const { return TransformDirection({0, 1}); }

  /// Stamp of the latest change to the world pose: the largest stamp of this transform and its
  /// ancestors (stamps count up on every pose or parent change of any transform). A cache that
  /// remembers `CurrentStamp()` when it read the pose is still valid while `poseStamp()` is not
  /// above it.
  std::uint64_t poseStamp() const {
    std::uint64_t s = _stamp;
    for (const Transform* p = _parent; p; p = p->_parent) s = p->_stamp > s ? p->_stamp : s;
    return s;
  }
  static std::uint64_t CurrentStamp() { return s_stamp; }

 private:
  friend class World;
  /// Unlinks from the parent without any activity change (used while destroying).
  void DetachForDestroy();
  void Touch() { _stamp = ++s_stamp; }

  static inline std::uint64_t s_stamp = 0;

  SceneObject& _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{};
  float _localRotation = 0.0f;
  Vector3 _localScale{1, 1, 1};
  std::uint64_t _stamp = 0;
};

}  // namespace vengine
