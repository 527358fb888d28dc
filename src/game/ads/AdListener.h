/*
 * Defines the callbacks through which a backend reports what happens to its ads, plus an
 * implementation that does nothing with them.
 */
#pragma once
// Receives the ad lifecycle from a backend, always on the main thread.

#include "game/ads/AdInfo.h"

namespace Velmora {

// Every callback is pure virtual, so a listener interested in one event still has to define the
// rest, or derive from DefaultAdListener.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnInitSuccess() = 0;
  virtual void OnAdRequest(const AdInfo& info) = 0;
  virtual void OnAdLoaded(const AdInfo& info) = 0;
  virtual void OnAdLoadedFailed(const AdInfo& info) = 0;
  virtual void OnAdShow(const AdInfo& info) = 0;
  // SceneId is filled in only here, and only for rewarded ads.
  virtual void OnAdShowError(const AdInfo& info) = 0;
  virtual void OnAdShowCompleted(const AdInfo& info) = 0;
  virtual void OnAdClicked(const AdInfo& info) = 0;
  virtual void OnAdClosed(const AdInfo& info) = 0;
};

/// Ignores every report.
class DefaultAdListener : public AdListener {
 public:
  void OnInitSuccess() override {}
  void OnAdRequest(const AdInfo&) override {}
  void OnAdLoaded(const AdInfo&) override {}
  void OnAdLoadedFailed(const AdInfo&) override {}
  void OnAdShow(const AdInfo&) override {}
  void OnAdShowError(const AdInfo&) override {}
  void OnAdShowCompleted(const AdInfo&) override {}
  void OnAdClicked(const AdInfo&) override {}
  void OnAdClosed(const AdInfo&) override {}
};

}  // namespace Velmora
