#pragma once
// Game and real time of the current frame. Written only by the World's frame loop; read
// everywhere. Inside FixedUpdate, deltaTime is the fixed step.

#include <cstdint>

namespace vengine {

class Time {
 public:
  /// Scaled seconds of this frame (the fixed step during FixedUpdate).
  static float deltaTime() { return s_deltaTime; }
  /// Real seconds of this frame, unaffected by timeScale.
  static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
  /// Scaled seconds since the world started.
  static float time() { return s_time; }
  /// Real seconds since the world started.
  static float unscaledTime() { return s_unscaledTime; }
  static float realtimeSinceStartup() { return s_unscaledTime; }
  static float fixedDeltaTime() { return s_fixedDeltaTime; }
  static float fixedTime() { return s_fixedTime; }
  static float timeScale() { return s_timeScale; }
  static std::int64_t frameCount() { return s_frameCount; }
  static bool inFixedTimeStep() { return s_inFixedStep; }

  /// Game speed: 1 normal, 0 frozen (no physics step, no scaled waits). Negative values clamp to 0.
  static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
  static void SetFixedDeltaTime(float seconds) { s_fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }

 private:
  friend class World;
  static void Reset();

  static inline float s_deltaTime = 0.0f;
  static inline float s_unscaledDeltaTime = 0.0f;
  static inline float s_time = 0.0f;
  static inline float s_unscaledTime = 0.0f;
  static inline float s_fixedDeltaTime = 0.02f;
  static inline float s_fixedTime = 0.0f;
  static inline float s_timeScale = 1.0f;
  static inline std::int64_t s_frameCount = 0;
  static inline bool s_inFixedStep = false;
};

}  // namespace vengine
