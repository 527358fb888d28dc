#pragma once
// The registry every part of the game reaches services and components through. It sits on the
// root object of the start scene; when that object starts it fills every slot (framework
// services first, then the game's components, each by exact type) and only then enters the
// first procedure. Slots are never refilled or cleared while the process runs.

#include "engine/core/Component.h"

namespace vengine {
class BaseComponent;
class ConfigComponent;
class DataNodeComponent;
class DataTableComponent;
class DebuggerComponent;
class DownloadComponent;
class EntityComponent;
class EventComponent;
class FsmComponent;
class NetworkComponent;
class ObjectPoolComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SettingComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;
class LocalizationComponent;
class Camera;
class World;
}  // namespace vengine

namespace Velmora {

class AppComponent;
class BuiltinDataComponent;
class UserComponent;
class AdComponent;
class RemoteConfigComponent;
class AnalysisComponent;
class GameComponent;
class GMComponent;
class AssetComponent;
class CurrencyComponent;
class CommonComponent;
class VehicleComponent;
class MapComponent;
class GuideComponent;

class GameEntry : public vengine::Component {
 public:
  // Framework services, in look-up order.
  static inline vengine::BaseComponent* Base = nullptr;
  static inline vengine::ConfigComponent* Config = nullptr;
  static inline vengine::DataNodeComponent* DataNode = nullptr;
  static inline vengine::DataTableComponent* DataTable = nullptr;
  static inline vengine::DebuggerComponent* Debugger = nullptr;
  static inline vengine::DownloadComponent* Download = nullptr;
  static inline vengine::EntityComponent* Entity = nullptr;
  static inline vengine::EventComponent* Event = nullptr;
  static inline vengine::FsmComponent* Fsm = nullptr;
  static inline vengine::NetworkComponent* Network = nullptr;
  static inline vengine::ObjectPoolComponent* ObjectPool = nullptr;
  static inline vengine::ProcedureComponent* Procedure = nullptr;
  static inline vengine::ResourceComponent* Resource = nullptr;
  static inline vengine::SceneComponent* Scene = nullptr;
  static inline vengine::SettingComponent* Setting = nullptr;
  static inline vengine::SoundComponent* Sound = nullptr;
  static inline vengine::UIComponent* UI = nullptr;
  static inline vengine::WebRequestComponent* WebRequest = nullptr;
  /// The localisation table (texts of the current language).
  static inline vengine::LocalizationComponent* Localization = nullptr;

  // The game's components, in look-up order.
  static inline AppComponent* App = nullptr;
  static inline BuiltinDataComponent* BuiltinData = nullptr;
  static inline UserComponent* User = nullptr;
  static inline AdComponent* Ad = nullptr;
  static inline RemoteConfigComponent* RemoteConfig = nullptr;
  static inline AnalysisComponent* Analysis = nullptr;
  static inline GameComponent* Game = nullptr;
  static inline GMComponent* GM = nullptr;
  static inline AssetComponent* Asset = nullptr;
  static inline CurrencyComponent* Currency = nullptr;
  static inline CommonComponent* Common = nullptr;
  static inline VehicleComponent* Vehicle = nullptr;
  static inline MapComponent* Map = nullptr;
  static inline GuideComponent* Guide = nullptr;

  /// True once the look-up has run.
  static bool IsReady() { return s_ready; }

  /// Runs right after the look-up: enters the first procedure.
  static inline void (*OnReady)() = nullptr;

  static void InitBuiltinComponents();
  static void InitCustomComponents();
  /// Empties every slot (tests that build several start scenes in one process).
  static void ResetForTests();

 protected:
  void Start() override;

 private:
  static inline bool s_ready = false;
};

}  // namespace Velmora
