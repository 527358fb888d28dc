#pragma once
// Desktop habits: Esc pauses a run (opening the pause popup) and, anywhere else, closes the
// topmost popup as its close button would; the window losing focus pauses a run.

#include "engine/core/Component.h"
#include "engine/platform/AppEvents.h"

namespace Velmora {

class DesktopShortcuts : public vengine::Component {
 public:
  /// Adds the shortcuts once for the program (kept across scenes).
  static void Ensure(vengine::World& world);

  /// What Esc does.
  static void OnEscape();
  /// The window lost the focus or the app goes to the background: a run pauses, settings save.
  static void OnFocusLost();

 protected:
  void Start() override;
  void Update() override;

 private:
  vengine::AppEventConnection _focus;
  vengine::AppEventConnection _background;
};

}  // namespace Velmora
