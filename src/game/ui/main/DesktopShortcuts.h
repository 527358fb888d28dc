#pragma once
// Desktop habits: Esc pauses a run (opening the pause popup) and, anywhere else, closes the
// topmost popup as its close button would; the window losing focus pauses a run.

#include "engine/core/Component.h"
#include "engine/platform/AppEvents.h"

namespace Velmora {

class DesktopShortcuts : public velmora::Component {
 public:
  /// Adds the shortcuts once for the program (kept across scenes).
  static void Ensure(velmora::World& world);

  /// What Esc does.
  static void OnEscape();
  /// What losing the window's focus does.
  static void OnFocusLost();

 protected:
  void Start() override;
  void Update() override;

 private:
  velmora::AppEventConnection _focus;
};

}  // namespace Velmora
