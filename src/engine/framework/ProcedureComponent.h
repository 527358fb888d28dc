#pragma once
// The procedure machine as a service: one procedure is current; it is updated once per frame
// with the frame time and the unscaled frame time.

#include "engine/core/Time.h"
#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/ProcedureManager.h"

namespace vengine {

class ProcedureComponent : public FrameworkComponent, public ProcedureManager {
 protected:
  void Update() override { ProcedureManager::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }
  void OnDestroy() override {
    Shutdown();
    FrameworkComponent::OnDestroy();
  }
};

}  // namespace vengine
