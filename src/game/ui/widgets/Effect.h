#pragma once
// Small tween effects for UI objects. Every effect but ReboundImmediate runs on unscaled time,
// so it keeps going while the game is frozen. The rebound pair calls back through the object's
// SafeButton when it has one (a guarded object drops the call-back while the guard is up).

#include <functional>

namespace vengine {
class CanvasGroup;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class Effect {
 public:
  static inline float ationDutation = 0.3f;
  static inline float startScaleMutiply = 0.3f;

  /// Scale x, y to 0.95 of the current scale in 0.1 s, back to (1, 1, 1) in 0.1 s, then the call-back.
  static void rebound(vengine::SceneObject* target, std::function<void()> callback);
  /// Punch the scale by (-0.1, -0.1, -0.1) over 0.2 s (one swing), then the call-back.
  static void ReboundImmediate(vengine::SceneObject* target, std::function<void()> callback);
  /// From scale (0.3, 0.3, 1) to 1 over 0.3 s with an out-back ease.
  static void PlayScaleAnimOut(vengine::SceneObject* target, std::function<void()> callback);
  /// To scale 0 over 0.3 s with an in-back ease.
  static void PlayScaleAnimIn(vengine::SceneObject* target, std::function<void()> callback);
  /// Jump to local y = deltaY, then back to the original y over 0.4 s with an out-back ease.
  static void PlayDownAnim(vengine::SceneObject* target, std::function<void()> callback, float deltaY);
  /// Move the local y to deltaY over 0.5 s with an in-back ease.
  static void PlayUpAnim(vengine::SceneObject* target, std::function<void()> callback, float deltaY);
  /// Alpha from startNum to endNum over `time` seconds.
  static void PlayFade(vengine::CanvasGroup* canvasGroup, float startNum, float endNum, float time,
                       std::function<void()> callback);

 private:
  static void GatedCallback(vengine::SceneObject* target, const std::function<void()>& callback);
};

}  // namespace Velmora
