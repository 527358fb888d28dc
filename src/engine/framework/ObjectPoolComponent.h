#pragma once
// The object-pool service as a component: pools release expired items once per frame.

#include "engine/core/Time.h"
#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/ObjectPoolManager.h"

namespace vengine {

class ObjectPoolComponent : public FrameworkComponent, public ObjectPoolManager {
 protected:
  void Update() override { ObjectPoolManager::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }
  void OnDestroy() override {
    Shutdown();
    FrameworkComponent::OnDestroy();
  }
};

}  // namespace vengine
