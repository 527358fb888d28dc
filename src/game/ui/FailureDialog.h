#pragma once
// The dialog the player sees when a load the game cannot go on without (a data table, a
// scene) failed: what went wrong, and "Retry" (load it again) or "Quit". It sits above every
// other screen and appears by itself when StartupFailure reports a failure; headless runs
// never show it (they exit with status 3).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {
class Button;
class SceneObject;
class Text;
class World;
}  // namespace velmora

namespace Velmora {

class FailureDialog : public velmora::Component {
 public:
  static constexpr int SortingOrder = 6000;

  /// Builds the (hidden) dialog as a root object of `world`, kept across scenes.
  static FailureDialog* Create(velmora::World& world);

  /// What Retry does; the default reloads what the current procedure was loading.
  static void SetRetryAction(std::function<void()> action) { RetryAction() = std::move(action); }
  /// Reloads the data tables the preload step still waits for, or the scene being changed to.
  static void RetryCurrentLoad();

  void Show(const std::string& detail);
  void Hide();
  bool IsShown() const;
  void Retry();
  void Quit();

  velmora::Button* retryButton() const { return _retry.get(); }
  velmora::Button* quitButton() const { return _quit.get(); }
  velmora::Text* detailText() const { return _detail.get(); }

 protected:
  void Update() override;

 private:
  static std::function<void()>& RetryAction();
  velmora::Ref<velmora::SceneObject> _content;
  velmora::Ref<velmora::Button> _retry;
  velmora::Ref<velmora::Button> _quit;
  velmora::Ref<velmora::Text> _detail;
};

}  // namespace Velmora
