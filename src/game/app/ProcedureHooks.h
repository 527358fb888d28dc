#pragma once
// Where the start-up and scene procedures reach pieces that live in other parts of the game
// (sound, the loading page, the views). Each part installs its hook when it is composed; an
// empty hook means that part is not in this build and the step is skipped.

#include <functional>
#include <string_view>

namespace Velmora {

struct ProcedureHooks {
  static inline std::function<void()> ApplyStoredSoundSettings;
  static inline std::function<void(std::string_view)> PlayMusic;
  static inline std::function<void()> StopAllSounds;
  static inline std::function<void()> ShowLoadingTransition;
  static inline std::function<void()> CloseLoadingTransition;
  /// Hides the in-game view (its Hide), called each frame of the last settle second.
  static inline std::function<void()> HideGameView;
  /// Stops the vehicle entity before settlement.
  static inline std::function<void()> StopVehicle;
  /// Opens the settlement popup; `onClosed` runs when the player closes it.
  static inline std::function<void(std::function<void()> onClosed)> OpenSettlePopup;
  /// Closes the main view without its fade.
  static inline std::function<void()> CloseMainView;
  /// Applies the stored quality level.
  static inline std::function<void(int)> ApplyQualityLevel;
};

}  // namespace Velmora
