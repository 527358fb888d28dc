/*
 * Keeps a process-wide list of non-owning component pointers, filled by Awake and emptied by
 * OnDestroy or, failing that, the destructor. Lookup compares exact run-time types, so asking for
 * a base class does not find a derived component.
 */
#include "engine/framework/FrameworkComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace vengine {
namespace {
std::vector<FrameworkComponent*>& List() {
  static std::vector<FrameworkComponent*> list;
  return list;
}
}  // namespace

FrameworkComponent::~FrameworkComponent() { Unregister(); }

const std::vector<FrameworkComponent*>& FrameworkComponent::All() { return List(); }

FrameworkComponent* FrameworkComponent::Find(std::type_index type) {
  for (FrameworkComponent* c : List()) {
    if (std::type_index(typeid(*c)) == type) return c;
  }
  return nullptr;
}

void FrameworkComponent::Awake() {
  if (Find(typeid(*this))) {
    Log::Errorf("A second component of type '{}' was created; only the first is registered", ReadableTypeName(typeid(*this)));
    return;
  }
  List().push_back(this);
}

void FrameworkComponent::OnDestroy() { Unregister(); }

void FrameworkComponent::Unregister() {
  auto& list = List();
  // Compares addresses, so it does nothing for a rejected duplicate or a component that has
  // already left.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace vengine
