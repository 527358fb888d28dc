#pragma once
// The ad façade: rewarded videos, interstitials and banners through one backend, with pacing.

#include <memory>

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class AdListener {
 public:
  virtual ~AdListener() = default;
};

class AdComponent : public velmora::FrameworkComponent {
 public:
  /// Pacing: delay before the first interstitial, between interstitials, the games between
  /// interstitials, and between splash ads (seconds, seconds, games, seconds).
  void Init(int firstInterstitialDelay, int interstitialDelay, int gamesBetween, int splashDelay);
  void UpdateAdCd(int firstInterstitialDelay, int interstitialDelay, int gamesBetween, int splashDelay);
  void SetAdListener(std::shared_ptr<AdListener> listener) { _listener = std::move(listener); }
  bool IsInitialized() const { return _initialized; }
  int InterstitialDelay() const { return _interstitialDelay; }
  int FirstInterstitialDelay() const { return _firstInterstitialDelay; }

 private:
  std::shared_ptr<AdListener> _listener;
  int _firstInterstitialDelay = 60;
  int _interstitialDelay = 60;
  int _gamesBetween = 2;
  int _splashDelay = 10;
  bool _initialized = false;
};

}  // namespace Velmora
