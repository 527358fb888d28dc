#pragma once
// Framework services the game keeps a slot for but barely uses: the data-node tree, the
// state-machine list, network channels and the debugger window switch.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/framework/FrameworkComponent.h"

namespace vengine {

/// A tree of named values addressed by dotted paths ("Player.Name").
class DataNodeComponent : public FrameworkComponent {
 public:
  using Value = std::variant<std::monostate, bool, int, float, std::string>;
  void SetData(std::string_view path, Value value) { _nodes[std::string(path)] = std::move(value); }
  Value GetData(std::string_view path) const {
    auto it = _nodes.find(path);
    return it == _nodes.end() ? Value{} : it->second;
  }
  bool HasNode(std::string_view path) const { return _nodes.find(path) != _nodes.end(); }
  void RemoveNode(std::string_view path);
  void Clear() { _nodes.clear(); }

 private:
  std::map<std::string, Value, std::less<>> _nodes;
};

/// Keeps the names of the running state machines (the procedure machine registers itself).
class FsmComponent : public FrameworkComponent {
 public:
  void Register(std::string name) { _names.push_back(std::move(name)); }
  void Unregister(std::string_view name);
  int Count() const { return static_cast<int>(_names.size()); }
  bool HasFsm(std::string_view name) const;

 private:
  std::vector<std::string> _names;
};

/// Network channels. This game opens none.
class NetworkComponent : public FrameworkComponent {
 public:
  int NetworkChannelCount() const { return 0; }
};

/// The developer debug window: whether it is shown. The window itself is drawn by the
/// developer overlay when it is active.
class DebuggerComponent : public FrameworkComponent {
 public:
  bool ActiveWindow() const { return _activeWindow; }
  void SetActiveWindow(bool active) { _activeWindow = active; }

 private:
  bool _activeWindow = false;
};

}  // namespace vengine
