#pragma once
// Puts the UI framework into the start scene: a canvas per UI group sorted by the group's
// depth, the loading page (handed to the built-in data, where the procedures find it) and the
// load-failure dialog. Called once the UI groups exist.

namespace vengine {
class World;
class UIComponent;
}  // namespace vengine

namespace Velmora {

class BuiltinDataComponent;
class LoadingPage;

class UIFrameworkSetup {
 public:
  static void Install(vengine::World& world, vengine::UIComponent& ui, BuiltinDataComponent& builtinData);
};

}  // namespace Velmora
