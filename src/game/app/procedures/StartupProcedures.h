#pragma once
// The start-up chain: launch, SDK set-up, splash, preload, data initialisation.

#include <map>
#include <string>

#include "engine/framework/EventBus.h"
#include "game/app/procedures/ProcedureCommon.h"

namespace Velmora {

class ProcedureLaunch : public ProcedureBase {
 public:
  /// Reads the build configuration; when it cannot be read the launch stops with a start-up
  /// failure naming the asset (the failure dialog's Retry calls this again).
  bool LoadBuildConfig();

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;

 private:
  bool _buildConfigLoaded = false;
};

class ProcedureSDK : public ProcedureBase {
 public:
  /// Runs on every remote configuration change, also after this procedure has left.
  static void OnRemoteConfigChanged();

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
};

class ProcedureSplash : public ProcedureBase {
 protected:
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
};

class ProcedurePreload : public ProcedureBase {
 public:
  const std::map<std::string, bool>& LoadedFlags() const { return m_LoadedFlag; }

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  std::map<std::string, bool> m_LoadedFlag;
  vengine::Subscription _success;
  vengine::Subscription _failure;
};

class ProcedureInitData : public ProcedureBase {
 protected:
  void OnEnter(ProcedureOwner& owner) override;
};

/// Exists for completeness; nothing changes to it.
class ProcedureMenu : public ProcedureBase {};

}  // namespace Velmora
