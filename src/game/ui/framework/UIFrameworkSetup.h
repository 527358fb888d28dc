#pragma once
// Puts the UI framework into the start scene: a canvas per UI group sorted by the group's
// depth, the loading page (handed to the built-in data and to the procedures' loading hooks)
// and the load-failure dialog. Called once the UI groups exist.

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
  /// The loading-transition hooks the procedures call (they find the page through the built-in data).
  static void InstallLoadingHooks();
};

}  // namespace Velmora
