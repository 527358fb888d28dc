#pragma once
// A UI drawing surface. A root canvas (no canvas above it) covers the screen in overlay mode;
// its CanvasScaler (same object) decides how many pixels a canvas unit is. A nested canvas
// draws inside its parent's order unless `overrideSorting` is set, in which case it sorts
// by its own `sortingOrder` among all canvases. Higher sorting orders draw on top.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/DeferredLayout.h"

namespace vengine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0 };

class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool overrideSorting = false;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  /// The canvas whose scaler and size this one uses (itself when root).
  Canvas* rootCanvas() const;
  /// The canvas that decides this one's place in the draw order: itself when root or
  /// overriding, else the nearest such ancestor.
  const Canvas* sortingCanvas() const;
  int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }

  /// Pixels per canvas unit and the canvas size in units (valid after a layout pass).
  float scaleFactor() const {
    DeferredLayout::Flush();
    return rootCanvas()->_scaleFactor;
  }
  Vector2 canvasSize() const {
    DeferredLayout::Flush();
    return rootCanvas()->_size;
  }
  /// This canvas's own values, what the two above give for a root canvas without walking up.
  float ownScaleFactor() const { return _scaleFactor; }
  Vector2 ownCanvasSize() const { return _size; }
  std::uint64_t creationOrder() const { return _creation; }
  RectTransform* rectTransform() const;

  /// The root canvas's layout for a screen size (the UISystem's pass).
  void ComputeRootScale(Vector2 screenPixels);

  static const std::vector<Canvas*>& All() { return s_all; }

 private:
  static inline std::vector<Canvas*> s_all;
  static inline std::uint64_t s_nextCreation = 1;
  float _scaleFactor = 1.0f;
  Vector2 _size{1920, 1080};
  std::uint64_t _creation;
};

}  // namespace vengine
