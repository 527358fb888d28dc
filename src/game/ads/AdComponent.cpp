#include "game/ads/AdComponent.h"

namespace Velmora {

void AdComponent::Init(int first, int between, int games, int splash) {
  UpdateAdCd(first, between, games, splash);
  _initialized = true;
}

void AdComponent::UpdateAdCd(int first, int between, int games, int splash) {
  _firstInterstitialDelay = first;
  _interstitialDelay = between;
  _gamesBetween = games;
  _splashDelay = splash;
}

}  // namespace Velmora
