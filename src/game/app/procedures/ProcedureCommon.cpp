/*
 * Gives procedures short calls onto the game's components. Each helper first checks that the
 * component it needs exists and does nothing otherwise, so callers need no checks of their own.
 */
#include "game/app/procedures/ProcedureCommon.h"

#include "engine/framework/ObjectPoolComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/ObjectPool.h"
#include "game/audio/SoundExtension.h"
#include "game/ui/widgets/LoadingPage.h"
#include "game/ui/framework/UIExtension.h"

namespace Velmora {

namespace {
// Null has two causes, no built-in data component or no page in it, and both callers treat them
// alike.
LoadingPage* CurrentLoadingPage() { return GameEntry::BuiltinData ? GameEntry::BuiltinData->LoadingPage() : nullptr; }
}  // namespace

void ShowLoadingTransition() {
  if (LoadingPage* page = CurrentLoadingPage()) page->ShowTransitions();
}

void CloseLoadingTransition() {
  if (LoadingPage* page = CurrentLoadingPage()) page->CloseTransitions();
}

void CloseUIForms(std::string_view assetName) {
  if (!GameEntry::UI) return;
  // The short name is first turned into the asset name, since the lookup goes by that.
  for (vengine::UIForm* form : GameEntry::UI->GetUIForms(UIExtension::AssetNameOf(assetName))) {
    GameEntry::UI->CloseUIForm(form);
  }
}

void DestroyPoolObjectPools() {
  if (GameEntry::ObjectPool) GameEntry::ObjectPool->DestroyObjectPool<Kettleby::PoolObject>();
}

void PlayMusic(std::string_view name) {
  if (GameEntry::Sound) SoundExtension::PlayMusic(*GameEntry::Sound, name);
}

void StopAllSounds() {
  if (!GameEntry::Sound) return;
  // Both calls are needed, because a sound may still be loading or already be loaded when the stop
  // comes.
  GameEntry::Sound->StopAllLoadingSounds();
  GameEntry::Sound->StopAllLoadedSounds();
}

}  // namespace Velmora
