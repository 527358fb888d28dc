/*
 * Implements subtree removal over a flat map of dotted paths, and a name list searched linearly.
 */
#include "engine/framework/MiscComponents.h"

#include <algorithm>

namespace vengine {

void DataNodeComponent::RemoveNode(std::string_view path) {
  // Removes the node and everything below it.
  for (auto it = _nodes.begin(); it != _nodes.end();) {
    const std::string& key = it->first;
    // Removing "Player" takes "Player.Name" but keeps "PlayerStats", whose next character is not a
    // dot; the size test keeps that index in range.
    const bool below = key == path || (key.size() > path.size() && key.starts_with(path) && key[path.size()] == '.');
    it = below ? _nodes.erase(it) : std::next(it);
  }
}

void FsmComponent::Unregister(std::string_view name) {
  auto it = std::find(_names.begin(), _names.end(), name);
  if (it != _names.end()) _names.erase(it);
}

bool FsmComponent::HasFsm(std::string_view name) const {
  return std::find(_names.begin(), _names.end(), name) != _names.end();
}

}  // namespace vengine
