/*
 * Stands between the settlement popups and the game's components for ads, currency, sound,
 * analytics and play data. The popups fetch the shared instance through Current at each use, and
 * Set can swap it for another. Each call tests its component first, so a missing one leads to a
 * plain fallback and not a crash.
 */
#include "game/ui/settle/SettleServices.h"

#include <string>

#include "engine/framework/sound/SoundComponent.h"
#include "game/ads/AdComponent.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/remote_config/RemoteConfigComponent.h"
#include "game/run/GameController.h"
#include "game/run/GameScore.h"
#include "game/ui/framework/UIExtension.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora {
namespace {

// Created on first use, so it does not depend on the order of static initialization. The reference
// to the pointer itself is what lets Set replace the instance.
std::shared_ptr<SettleServices>& Slot() {
  static std::shared_ptr<SettleServices> services = std::make_shared<SettleServices>();
  return services;
}

}  // namespace

SettleServices& SettleServices::Current() { return *Slot(); }

// Null puts a fresh default instance back, so Current always has something to dereference. A
// replaced instance may be destroyed here, so a reference from Current should not be kept across
// this call.
void SettleServices::Set(std::shared_ptr<SettleServices> services) {
  Slot() = services ? std::move(services) : std::make_shared<SettleServices>();
}

// Copies the values out, so the popup does not hold on to the controller. Without a controller the
// run keeps its defaults, and without a score just the trick counts do.
SettleRun SettleServices::CurrentRun() {
  SettleRun run;
  GameController* game = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  if (!game) return run;
  run.gold = game->GoldCollected();
  run.distance = game->DrivenDistance();
  // Any other end reason leaves both flags false, which the settlement shows as out of fuel.
  run.driverDown = game->EndReason() == "driver_down";
  run.timeUp = game->EndReason() == "time_limit";
  if (const GameScore* score = game->Score()) {
    run.airTimeCount = score->AirTimeCount;
    run.flipTimes = score->FlipTimes;
    run.backFlipTimes = score->BackFlipTimes;
    run.neckFlipTimes = score->NeckFlipTimes;
  }
  return run;
}

// Uses the same SettleBonus time that RecordBonusTime updates. Without a game component the offer
// is allowed.
bool SettleServices::MayOfferBonus() { return !GameEntry::Game || GameEntry::Game->CheckAdRewardTime(AdTimeScene::SettleBonus); }

void SettleServices::RecordBonusTime() {
  if (GameEntry::Game) GameEntry::Game->UpdateAdRewardTime(AdTimeScene::SettleBonus);
}

// Asks about the same ad id that ShowRewardVideo plays, so the two must be changed together.
bool SettleServices::IsRewardVideoReady() { return GameEntry::Ad && GameEntry::Ad->IsShowRewardVideo(GameEntry::Ad->GetRewardAdId(0)); }

// Returns false without an ad component and never runs the callback then; callers answer false
// with the loading tip.
bool SettleServices::ShowRewardVideo(std::function<void()> onRewarded) {
  return GameEntry::Ad && GameEntry::Ad->ShowRewardVideo(GameEntry::Ad->GetRewardAdId(0), std::move(onRewarded));
}

void SettleServices::SendShowRewardEvent() {
  if (GameEntry::Analysis) AnalysisExtension::OnCustomEvent(*GameEntry::Analysis, "gt_ad_showreward");
}

void SettleServices::ShowVideoLoading() {
  if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/VideoLoading"));
}

void SettleServices::AddGold(int gold) {
  if (GameEntry::Currency) GameEntry::Currency->Add(CurrencyType::Gold, gold, true, 1);
}

int SettleServices::PlayCount() { return GameEntry::Game ? GameEntry::Game->PlayCount() : 0; }

// The fallback is 2 both without a remote config and as the default given to the lookup. Without a
// game component PlayCount is 0, which stays below it, so no interstitial is shown.
int SettleServices::InterstitialUnlockPlayCount() {
  return GameEntry::RemoteConfig ? GameEntry::RemoteConfig->GetIntValue("InterstitialAdUnlockPlayCount", 2) : 2;
}

void SettleServices::ShowInterstitial() {
  if (GameEntry::Ad) GameEntry::Ad->ShowFullScreenVideo(GameEntry::Ad->GetFullScreenAdId(0), std::string());
}

void SettleServices::ShowBanner() {
  if (GameEntry::Ad) GameEntry::Ad->ShowBanner(GameEntry::Ad->GetBannerAdId(0), BannerPosition::Bottom);
}

// Takes the same banner id as ShowBanner, so it hides the banner that was shown.
void SettleServices::HideBanner() {
  if (GameEntry::Ad) GameEntry::Ad->HideBanner(GameEntry::Ad->GetBannerAdId(0));
}

void SettleServices::PlayUISound(const char* name) {
  if (GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, name);
}

}  // namespace Velmora
