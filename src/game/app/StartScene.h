#pragma once
// Composes the start scene: the root object that survives every scene change, carrying every
// framework service and game component in look-up order, the registry and the dispatcher.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/LaunchOptions.h"

namespace vengine {
class World;
class SceneObject;
class SecureKeyValueStore;
}  // namespace vengine

namespace Velmora {

class StartScene {
 public:
  /// Builds the root object into `world`. The first frame then fills the registry and enters
  /// ProcedureLaunch. `onProcedureEntered` sees the name of every procedure entered.
  static vengine::SceneObject* Build(vengine::World& world, const LaunchOptions& options,
                                     std::function<void(std::string_view)> onProcedureEntered = {});

  /// The settings store opened by the last Build (for the program's own checks).
  static std::shared_ptr<vengine::SecureKeyValueStore> Store();

  /// The language of the player's system the game has texts for: "zh" or "en".
  static std::string SystemLanguage();

  /// The data directory used when none is given: the platform's per-user folder.
  static std::filesystem::path DefaultDataDir();
};

}  // namespace Velmora
