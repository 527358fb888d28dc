#pragma once
// What the settlement popups need from the rest of the game, in one place: the finished run's
// numbers, the rewarded video and the interstitial, the settle-bonus time, gold, the banner and
// the tips popup. The default answers go through GameEntry; tests put their own in.

#include <functional>
#include <memory>

namespace Velmora {

/// The finished run as the settlement shows it.
struct SettleRun {
  int gold = 0;
  float distance = 0.0f;
  bool driverDown = false;
  bool timeUp = false;  // ended by the launch's time limit (--max-run-seconds)
  int airTimeCount = 0;
  int flipTimes = 0;
  int backFlipTimes = 0;
  int neckFlipTimes = 0;
};

class SettleServices {
 public:
  virtual ~SettleServices() = default;
  virtual SettleRun CurrentRun();
  /// Whether the settle bonus may be offered now (60 s since it was last offered or taken).
  virtual bool MayOfferBonus();
  virtual void RecordBonusTime();
  virtual bool IsRewardVideoReady();
  /// True when the video is on screen; `onRewarded` then runs when the reward is granted.
  virtual bool ShowRewardVideo(std::function<void()> onRewarded);
  virtual void SendShowRewardEvent();
  virtual void ShowVideoLoading();
  virtual void AddGold(int gold);
  virtual int PlayCount();
  virtual int InterstitialUnlockPlayCount();
  virtual void ShowInterstitial();
  virtual void ShowBanner();
  virtual void HideBanner();
  virtual void PlayUISound(const char* name);

  /// The services in use (the default ones unless replaced).
  static SettleServices& Current();
  /// Replaces the services; null puts the default ones back.
  static void Set(std::shared_ptr<SettleServices> services);
};

}  // namespace Velmora
