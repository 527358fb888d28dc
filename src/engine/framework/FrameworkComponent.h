#pragma once
// Base of every long-lived service and game component on the start scene's root object.
// Each one adds itself to the process-wide component list when it wakes and leaves it when it
// is destroyed; the registry (GameEntry) looks components up by exact type.

#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace vengine {

class FrameworkComponent : public Component {
 public:
  ~FrameworkComponent() override;

  /// The registered component of exactly type T, or null.
  template <typename T>
  static T* Get() {
    return static_cast<T*>(Find(typeid(T)));
  }
  static FrameworkComponent* Find(std::type_index type);
  static const std::vector<FrameworkComponent*>& All();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unregister();
};

}  // namespace vengine
