/*
 * Carries an entity's ids and starting pose from the code that shows it to Entity::OnShow, which
 * copies the pose once.
 */
#pragma once
// The record handed to the entity manager when an entity is shown.

#include "engine/core/Math.h"

namespace Velmora {

class EntityData {
 public:
  EntityData(int entityId, int typeId) : m_Id(entityId), m_TypeId(typeId) {}
  // Virtual so that derived records can be handled through this base.
  virtual ~EntityData() = default;

  int Id() const { return m_Id; }
  int TypeId() const { return m_TypeId; }
  vengine::Vector3 Position() const { return m_Position; }
  void SetPosition(vengine::Vector3 p) { m_Position = p; }
  // Entity::OnShow applies only the angle about Z.
  vengine::Quaternion Rotation() const { return m_Rotation; }
  void SetRotation(vengine::Quaternion r) { m_Rotation = r; }
  vengine::Vector3 Scale() const { return m_Scale; }
  void SetScale(vengine::Vector3 s) { m_Scale = s; }

 private:
  int m_Id;
  int m_TypeId;
  // Unless set, the pose is the origin, unrotated, at full size.
  vengine::Vector3 m_Position{0, 0, 0};
  vengine::Quaternion m_Rotation = vengine::Quaternion::Identity();
  vengine::Vector3 m_Scale{1, 1, 1};
};

}  // namespace Velmora
