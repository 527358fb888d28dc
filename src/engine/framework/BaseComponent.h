#pragma once
// Process-wide switches of the framework: editor resource mode, game speed, frame rate.

#include "engine/core/Time.h"
#include "engine/framework/FrameworkComponent.h"

namespace vengine {

class BaseComponent : public FrameworkComponent {
 public:
  /// Resources are read straight from the authoring asset folders.
  bool EditorResourceMode() const { return _editorResourceMode; }
  void SetEditorResourceMode(bool value) { _editorResourceMode = value; }

  float GameSpeed() const { return Time::timeScale(); }
  void SetGameSpeed(float speed) { Time::SetTimeScale(speed); }
  bool IsGamePaused() const { return Time::timeScale() <= 0.0f; }
  void PauseGame() { Time::SetTimeScale(0.0f); }
  void ResumeGame() { Time::SetTimeScale(1.0f); }
  /// Back to normal speed (every scene change does this).
  void ResetNormalGameSpeed() { Time::SetTimeScale(1.0f); }

  int FrameRate() const { return _frameRate; }
  void SetFrameRate(int fps) { _frameRate = fps > 0 ? fps : 60; }
  bool RunInBackground() const { return _runInBackground; }
  void SetRunInBackground(bool value) { _runInBackground = value; }

 private:
  bool _editorResourceMode = true;
  int _frameRate = 60;
  bool _runInBackground = false;
};

}  // namespace vengine
