#pragma once
// Draws the simulated SDK's ads over everything: the full-screen advertisement (a dimmed
// screen, a title, the countdown, and the close button once it may be closed) and the banner
// at the bottom of the screen. It advances the ad's countdown with unscaled time, so a paused
// game still counts down. Add it to a persistent object; it finds the SDK through the ad
// component's mediation backend unless one is set.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/SimulatedMediationSdk.h"

namespace vengine {
class Button;
class SceneObject;
class Text;
}  // namespace vengine

namespace Velmora {

class AdOverlayView : public vengine::Component {
 public:
  /// Above every form and popup.
  static constexpr int SortingOrder = 30000;

  void SetSdk(std::shared_ptr<SimulatedMediationSdk> sdk) { _sdk = std::move(sdk); }
  /// Presses close as soon as the button shows (unattended headless runs).
  void SetAutoClose(bool autoClose) { _autoClose = autoClose; }

  bool IsAdShown() const;
  bool IsBannerShown() const;
  bool IsCloseShown() const;
  std::string CountdownText() const;
  vengine::Button* CloseButton() const { return _closeButton; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  SimulatedMediationSdk* CurrentSdk() const;
  void Build();

  std::shared_ptr<SimulatedMediationSdk> _sdk;
  bool _autoClose = false;
  vengine::SceneObject* _adRoot = nullptr;
  vengine::SceneObject* _bannerRoot = nullptr;
  vengine::SceneObject* _closeRoot = nullptr;
  vengine::Text* _countdown = nullptr;
  vengine::Text* _title = nullptr;
  vengine::Text* _bannerText = nullptr;
  vengine::Button* _closeButton = nullptr;
};

}  // namespace Velmora
