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

namespace velmora {
class Button;
class SceneObject;
class Text;
}  // namespace velmora

namespace Velmora {

class AdOverlayView : public velmora::Component {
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
  velmora::Button* CloseButton() const { return _closeButton; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  SimulatedMediationSdk* CurrentSdk() const;
  void Build();

  std::shared_ptr<SimulatedMediationSdk> _sdk;
  bool _autoClose = false;
  velmora::SceneObject* _adRoot = nullptr;
  velmora::SceneObject* _bannerRoot = nullptr;
  velmora::SceneObject* _closeRoot = nullptr;
  velmora::Text* _countdown = nullptr;
  velmora::Text* _title = nullptr;
  velmora::Text* _bannerText = nullptr;
  velmora::Button* _closeButton = nullptr;
};

}  // namespace Velmora
