/*
 * Fills the registry's static slots by asking the framework for one component of each type, then
 * hands control to the game. Start runs the two look-ups in order, marks the registry ready and
 * calls the OnReady hook if one is set. The slots are plain static pointers that own nothing, so
 * other code reads them without holding a GameEntry. ResetForTests takes the slots and the ready
 * mark back to their initial state, so another start scene can be built in the same process.
 */
#include "game/app/GameEntry.h"

#include "engine/core/World.h"
#include "engine/framework/BaseComponent.h"
#include "engine/framework/ConfigComponent.h"
#include "engine/framework/DataTableComponent.h"
#include "engine/framework/DownloadComponent.h"
#include "engine/framework/EntityComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/framework/MiscComponents.h"
#include "engine/framework/ObjectPoolComponent.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/SceneComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/framework/WebRequestComponent.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/ads/AdComponent.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/app/AppComponent.h"
#include "game/app/AssetComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/CommonComponent.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/GuideComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/UserComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/devtools/GMComponent.h"
#include "game/remote_config/RemoteConfigComponent.h"

namespace Velmora {

using vengine::FrameworkComponent;

// Each assignment replaces what the slot held, so a second call looks everything up afresh. The
// ready mark is left alone: after this call on its own, IsReady() still reports what it did
// before.
void GameEntry::InitBuiltinComponents() {
  Base = FrameworkComponent::Get<vengine::BaseComponent>();
  Config = FrameworkComponent::Get<vengine::ConfigComponent>();
  DataNode = FrameworkComponent::Get<vengine::DataNodeComponent>();
  DataTable = FrameworkComponent::Get<vengine::DataTableComponent>();
  Debugger = FrameworkComponent::Get<vengine::DebuggerComponent>();
  Download = FrameworkComponent::Get<vengine::DownloadComponent>();
  Entity = FrameworkComponent::Get<vengine::EntityComponent>();
  Event = FrameworkComponent::Get<vengine::EventComponent>();
  Fsm = FrameworkComponent::Get<vengine::FsmComponent>();
  Network = FrameworkComponent::Get<vengine::NetworkComponent>();
  ObjectPool = FrameworkComponent::Get<vengine::ObjectPoolComponent>();
  Procedure = FrameworkComponent::Get<vengine::ProcedureComponent>();
  Resource = FrameworkComponent::Get<vengine::ResourceComponent>();
  Scene = FrameworkComponent::Get<vengine::SceneComponent>();
  Setting = FrameworkComponent::Get<vengine::SettingComponent>();
  Sound = FrameworkComponent::Get<vengine::SoundComponent>();
  UI = FrameworkComponent::Get<vengine::UIComponent>();
  WebRequest = FrameworkComponent::Get<vengine::WebRequestComponent>();
  Localization = FrameworkComponent::Get<vengine::LocalizationComponent>();
}

// Start runs this second, so the framework slots are already assigned by now. A new component
// needs a slot in the class, a line here and a line in ResetForTests; without the last, its old
// pointer would survive into the next test's scene.
void GameEntry::InitCustomComponents() {
  App = FrameworkComponent::Get<AppComponent>();
  BuiltinData = FrameworkComponent::Get<BuiltinDataComponent>();
  User = FrameworkComponent::Get<UserComponent>();
  Ad = FrameworkComponent::Get<AdComponent>();
  RemoteConfig = FrameworkComponent::Get<RemoteConfigComponent>();
  Analysis = FrameworkComponent::Get<AnalysisComponent>();
  Game = FrameworkComponent::Get<GameComponent>();
  GM = FrameworkComponent::Get<GMComponent>();
  Asset = FrameworkComponent::Get<AssetComponent>();
  Currency = FrameworkComponent::Get<CurrencyComponent>();
  Common = FrameworkComponent::Get<CommonComponent>();
  Vehicle = FrameworkComponent::Get<VehicleComponent>();
  Map = FrameworkComponent::Get<MapComponent>();
  Guide = FrameworkComponent::Get<GuideComponent>();
}

// Only the pointers are dropped; no component is destroyed here. OnReady keeps its value, so the
// next Start calls the same hook again unless a test replaces it.
void GameEntry::ResetForTests() {
  Base = nullptr; Config = nullptr; DataNode = nullptr; DataTable = nullptr; Debugger = nullptr;
  Download = nullptr; Entity = nullptr; Event = nullptr; Fsm = nullptr; Network = nullptr;
  ObjectPool = nullptr; Procedure = nullptr; Resource = nullptr; Scene = nullptr; Setting = nullptr;
  Sound = nullptr; UI = nullptr; WebRequest = nullptr; Localization = nullptr;
  App = nullptr; BuiltinData = nullptr; User = nullptr; Ad = nullptr; RemoteConfig = nullptr;
  Analysis = nullptr; Game = nullptr; GM = nullptr; Asset = nullptr; Currency = nullptr; Common = nullptr;
  Vehicle = nullptr; Map = nullptr; Guide = nullptr;
  s_ready = false;
}

void GameEntry::Start() {
  InitBuiltinComponents();
  InitCustomComponents();
  // Set before the hook runs, so code reached from OnReady already sees IsReady() true and both
  // look-ups done.
  s_ready = true;
  // The hook is optional: while it is null, Start ends with the slots filled and enters nothing.
  if (OnReady) OnReady();
}

}  // namespace Velmora
