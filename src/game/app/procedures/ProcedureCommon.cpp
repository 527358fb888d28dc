#include "game/app/procedures/ProcedureCommon.h"

#include "engine/framework/ObjectPoolComponent.h"
#include "engine/framework/UIComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/ObjectPool.h"
#include "game/app/ProcedureHooks.h"
#include "game/ui/framework/UIExtension.h"

namespace Velmora {

void ShowLoadingTransition() {
  if (ProcedureHooks::ShowLoadingTransition) ProcedureHooks::ShowLoadingTransition();
}

void CloseLoadingTransition() {
  if (ProcedureHooks::CloseLoadingTransition) ProcedureHooks::CloseLoadingTransition();
}

void CloseUIForms(std::string_view assetName) {
  if (!GameEntry::UI) return;
  for (vengine::UIForm* form : GameEntry::UI->GetUIForms(UIExtension::AssetNameOf(assetName))) {
    GameEntry::UI->CloseUIForm(form);
  }
}

void DestroyPoolObjectPools() {
  if (GameEntry::ObjectPool) GameEntry::ObjectPool->DestroyObjectPool<Kettleby::PoolObject>();
}

void PlayMusic(std::string_view name) {
  if (ProcedureHooks::PlayMusic) ProcedureHooks::PlayMusic(name);
}

}  // namespace Velmora
