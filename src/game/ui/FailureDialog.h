#pragma once
// The dialog the player sees when a load the game cannot go on without (a data table, a
// scene) failed: what went wrong, and "Retry" (load it again) or "Quit". It sits above every
// other screen and appears by itself when StartupFailure reports a failure; headless runs
// never show it (they exit with status 3).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vengine {
class Button;
class SceneObject;
class Text;
class World;
}  // namespace vengine

namespace Velmora {

class FailureDialog : public vengine::Component {
 public:
  static constexpr int SortingOrder = 6000;

  /// Builds the (hidden) dialog as a root object of `world`, kept across scenes.
  static FailureDialog* Create(vengine::World& world);

  /// What Retry does; the default reloads what the current procedure was loading.
  static void SetRetryAction(std::function<void()> action) { RetryAction() = std::move(action); }
  /// Reloads the data tables the preload step still waits for, or the scene being changed to.
  static void RetryCurrentLoad();

  void Show(const std::string& detail);
  void Hide();
  bool IsShown() const;
  void Retry();
  void Quit();

  vengine::Button* retryButton() const { return _retry.get(); }
  vengine::Button* quitButton() const { return _quit.get(); }
  vengine::Text* detailText() const { return _detail.get(); }

 protected:
  void Update() override;

 private:
  static std::function<void()>& RetryAction();
  vengine::Ref<vengine::SceneObject> _content;
  vengine::Ref<vengine::Button> _retry;
  vengine::Ref<vengine::Button> _quit;
  vengine::Ref<vengine::Text> _detail;
};

}  // namespace Velmora
