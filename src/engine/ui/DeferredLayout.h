#pragma once
// Layout passes put off until something reads what they compute. A frame that is not drawn
// (headless) needs its rectangles only when a pointer, a key or a caller asks for one: its
// UISystem then lays out on the first read, for the screen size the frame ended with, and a
// frame that nobody asks pays nothing for the UI.
//
// Every reader of computed layout (RectTransform's rectangles and mappings, a canvas's scale,
// the draw list, raycasts, draw indices) calls Flush() first.

#include <vector>

namespace vengine {

class UISystem;

class DeferredLayout {
 public:
  /// Runs every pending pass; a test of one vector when none is.
  static void Flush() {
    if (!s_pending.empty()) RunPending();
  }

 private:
  friend class UISystem;
  static void RunPending();  // UISystem.cpp
  static inline std::vector<UISystem*> s_pending;
};

}  // namespace vengine
