/*
 * Takes the application from launch to the menu or straight into a first run. ProcedureLaunch
 * reads the build configuration and applies stored settings, ProcedureSDK starts the services, and
 * ProcedureSplash picks the resource route. ProcedurePreload then loads the data tables and
 * prefetches sounds, after which ProcedureInitData initialises the game's components in order.
 * Waiting is done by polling in OnUpdate, so a step that fails holds the chain where it is. Most
 * components are reached through GameEntry pointers that are tested for null before use.
 */
#include "game/app/procedures/StartupProcedures.h"

#include "engine/core/Log.h"
#include "engine/framework/BaseComponent.h"
#include "engine/framework/DataTableComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/sound/SoundAssetLoader.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/ads/AdComponent.h"
#include "game/ads/TradPlusAdListener.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/app/AppComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/BuildConfig.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QualityLevel.h"
#include "game/app/StartupFailure.h"
#include "game/app/procedures/ResourceProcedures.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/audio/SoundExtension.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/DataTableExtension.h"
#include "game/data/GameComponent.h"
#include "game/data/GuideComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/UserComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/devtools/GMComponent.h"
#include "game/remote_config/RemoteConfigComponent.h"

namespace Velmora {

// --- ProcedureLaunch ---------------------------------------------------------------------------

bool ProcedureLaunch::LoadBuildConfig() {
  std::string error;
  _buildConfigLoaded = BuildConfig::EnsureLoaded(error);
  if (!_buildConfigLoaded) StartupFailure::Report(BuildConfig::AssetName, error);
  return _buildConfigLoaded;
}

void ProcedureLaunch::OnEnter(ProcedureOwner&) {
  LoadBuildConfig();
  const bool gm = GameEntry::GM && GameEntry::GM->IsOpenGM();
  // GM mode works both ways: with it open, logging is on and analytics events are off; otherwise
  // logging is off and events are sent.
  vengine::Log::SetEnabled(gm);
  if (GameEntry::App) GameEntry::App->Init();
  if (GameEntry::BuiltinData) GameEntry::BuiltinData->InitBuildInfo();
  if (GameEntry::Setting) {
    QualityLevel::Apply(GameEntry::Setting->GetInt("Setting.QualityLevel", QualityLevel::Default));
  }
  if (GameEntry::Sound) SoundExtension::ApplyStoredSoundSettings(*GameEntry::Sound);
  if (GameEntry::Analysis) GameEntry::Analysis->SetEventEnabled(!gm);
}

void ProcedureLaunch::OnUpdate(ProcedureOwner& owner, float, float) {
  // Both conditions are needed: initialising the app does not get past a build configuration that
  // failed to load.
  if (_buildConfigLoaded && GameEntry::App && GameEntry::App->IsInitialized()) ChangeState<ProcedureSDK>(owner);
}

// --- ProcedureSDK ------------------------------------------------------------------------------

void ProcedureSDK::OnRemoteConfigChanged() {
  if (!GameEntry::RemoteConfig || !GameEntry::Ad) return;
  // One configured value fills both of the first two arguments: 90 gives UpdateAdCd(90, 90, 2,
  // 10). Without a value the fallback of 60 matches the Init call in OnEnter.
  const int cd = GameEntry::RemoteConfig->GetIntValue("InterstitialAdCd", 60);
  GameEntry::Ad->UpdateAdCd(cd, cd, 2, 10);
}

void ProcedureSDK::OnEnter(ProcedureOwner&) {
  // The listener is registered before Ad->Init at the end of this method, so it is in place for
  // what Init reports.
  if (GameEntry::Ad) GameEntry::Ad->RegisterAdListener(std::make_shared<TradPlusAdListener>());
  if (GameEntry::Analysis) AnalysisExtension::OnCustomEvent(*GameEntry::Analysis, Constant::Analysis::Gt_ad_requestfullScreen);
  if (GameEntry::User) GameEntry::User->Init();
  if (GameEntry::Analysis) GameEntry::Analysis->Init();
  if (GameEntry::RemoteConfig) {
    // Registered before Init so that the first change is not missed. The function is static and
    // holds no pointer to this procedure.
    GameEntry::RemoteConfig->OnConfigChanged(&ProcedureSDK::OnRemoteConfigChanged);
    GameEntry::RemoteConfig->Init([] {
      // The pointer is tested again because this callback may run later than the check around it.
      if (GameEntry::RemoteConfig) GameEntry::RemoteConfig->FetchConfig();
    });
  }
  if (GameEntry::Ad) GameEntry::Ad->Init(60, 60, 2, 10);
}

void ProcedureSDK::OnUpdate(ProcedureOwner& owner, float, float) {
  // Analytics is the one service waited for; ads and remote configuration may still be starting.
  // Without analytics the chain moves on at the first update.
  if (!GameEntry::Analysis || GameEntry::Analysis->IsInitialized()) ChangeState<ProcedureSplash>(owner);
}

// --- ProcedureSplash ---------------------------------------------------------------------------

void ProcedureSplash::OnUpdate(ProcedureOwner& owner, float, float) {
  if (!GameEntry::Base || GameEntry::Base->EditorResourceMode()) {
    ChangeState<ProcedurePreload>(owner);
  } else if (GameEntry::Resource && GameEntry::Resource->resourceMode() == vengine::ResourceMode::Package) {
    ChangeState<ProcedureInitResources>(owner);
  } else {
    ChangeState<ProcedureCheckVersion>(owner);
  }
}

// --- ProcedurePreload --------------------------------------------------------------------------

void ProcedurePreload::OnEnter(ProcedureOwner&) {
  if (GameEntry::Event) {
    _success = GameEntry::Event->Subscribe<vengine::LoadDataTableSuccessEventArgs>(
        [this](const vengine::EventSender&, const vengine::LoadDataTableSuccessEventArgs& e) {
          if (!e.IsFor(this)) return;
          // The key must equal the asset name stored in OnEnter. A different name would add a new
          // entry and leave the awaited one false.
          m_LoadedFlag[e.DataTableAssetName] = true;
        });
    // The flow cannot go on without its tables: a failure stops it with one error.
    _failure = GameEntry::Event->Subscribe<vengine::LoadDataTableFailureEventArgs>(
        [this](const vengine::EventSender&, const vengine::LoadDataTableFailureEventArgs& e) {
          if (!e.IsFor(this)) return;
          StartupFailure::Report(e.DataTableAssetName, e.ErrorMessage);
        });
  }
  // The sounds decode on a worker while the tables load, so that no first play of a sound
  // decodes its file inside a frame.
  // They are read the way the sound module's loader reads them (the resource service when there is
  // one), and kept under the names it asks for.
  if (GameEntry::Sound && GameEntry::Resource) {
    vengine::PrefetchResourceSounds(*GameEntry::Resource, "Assets/Project/Audio/");
  } else if (GameEntry::Sound) {
    vengine::FileSoundAssetLoader().Prefetch("Assets/Project/Audio/");
  }
  // Emptied before the requests, so entries from an earlier entry do not count.
  m_LoadedFlag.clear();
  for (std::string_view name : AssetUtil::GetDataTableNames()) {
    const std::string asset = AssetUtil::GetDataTableAsset(name, true);
    // Marked as pending before the load is requested; the other way round, a success reported
    // during the call would be overwritten with false.
    m_LoadedFlag[asset] = false;
    if (GameEntry::DataTable) DataTableExtension::LoadDataTable(*GameEntry::DataTable, name, asset, vengine::UserDataOf(this));
  }
}

// Goes on when no entry is still false: with three tables and two loaded it returns and looks
// again at the next update. A failed table keeps its false and so holds the chain here.
void ProcedurePreload::OnUpdate(ProcedureOwner& owner, float, float) {
  for (const auto& [asset, loaded] : m_LoadedFlag) {
    if (!loaded) return;
  }
  ChangeState<ProcedureInitData>(owner);
}

void ProcedurePreload::OnLeave(ProcedureOwner&, bool) {
  _success.Reset();
  _failure.Reset();
}

// --- ProcedureInitData -------------------------------------------------------------------------

void ProcedureInitData::OnEnter(ProcedureOwner& owner) {
  // Read before the Init calls, so nothing they change can alter the route. Without a guide or
  // game component it is false and the menu opens.
  const bool firstTime = GameEntry::Guide && !GameEntry::Guide->IsCompleted(GuidePart::GasGuide) && GameEntry::Game &&
                         GameEntry::Game->IsFirstInstall();
  if (GameEntry::Currency) GameEntry::Currency->Init();
  if (GameEntry::Map) GameEntry::Map->Init();
  if (GameEntry::Game) GameEntry::Game->Init();
  if (GameEntry::Vehicle) GameEntry::Vehicle->Init();
  if (GameEntry::GM) GameEntry::GM->Init();
  if (firstTime) {
    // A first run skips the menu: the game scene id is stored for ProcedureChangeScene, which
    // reads it on entering.
    owner.SetData(Constant::ProcedureData::NextSceneId, std::string(Constant::Scene::Game));
    ChangeState<ProcedureChangeScene>(owner);
  } else {
    ChangeState<ProcedureMain>(owner);
  }
}

}  // namespace Velmora
