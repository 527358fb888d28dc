#pragma once
// The record handed to the entity manager when an entity is shown.

#include "engine/core/Math.h"

namespace Velmora {

class EntityData {
 public:
  EntityData(int entityId, int typeId) : m_Id(entityId), m_TypeId(typeId) {}
  virtual ~EntityData() = default;

  int Id() const { return m_Id; }
  int TypeId() const { return m_TypeId; }
  velmora::Vector3 Position() const { return m_Position; }
  void SetPosition(velmora::Vector3 p) { m_Position = p; }
  velmora::Quaternion Rotation() const { return m_Rotation; }
  void SetRotation(velmora::Quaternion r) { m_Rotation = r; }
  velmora::Vector3 Scale() const { return m_Scale; }
  void SetScale(velmora::Vector3 s) { m_Scale = s; }

 private:
  int m_Id;
  int m_TypeId;
  velmora::Vector3 m_Position{0, 0, 0};
  velmora::Quaternion m_Rotation = velmora::Quaternion::Identity();
  velmora::Vector3 m_Scale{1, 1, 1};
};

}  // namespace Velmora
