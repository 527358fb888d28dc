/*
 * Turns what the settings store found on opening into at most one popup: Of picks the message for
 * a store, and ShowOnce opens it for the current launch's store.
 */
#include "game/app/SaveNotice.h"

#include "engine/framework/UIComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/app/GameEntry.h"
#include "game/app/StartScene.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/popups/SaveNoticePopup.h"
#include "game/ui/popups/TipsPopup.h"

namespace Velmora {

std::optional<SaveNotice::Message> SaveNotice::Of(const vengine::SecureKeyValueStore& store) {
  // The first match wins: a store with both a moved-aside path and an unreadable key tells only of
  // the moved file.
  if (const auto& aside = store.MovedAsidePath()) {
    return Message{SaveNoticePopup::FormName, {{"Key", "UI/Save/MovedAside"}, {"Param", aside->string()}}};
  }
  if (store.DeviceKeyUnreadable()) {
    return Message{SaveNoticePopup::FormName, {{"Key", "UI/Save/KeyUnreadable"}, {"Param", ""}}};
  }
  // A full disk or a file we may not write: the same toast as a write refused later.
  if (!store.IsPersistent()) return Message{TipsPopup::FormName, {{"Key", "UI/Common/SaveFailed"}, {"Param", ""}}};
  return std::nullopt;
}

void SaveNotice::ShowOnce() {
  if (s_shown || !GameEntry::UI) return;
  // Set before the store is looked up, so finding nothing to tell also uses up the notice; a call
  // without a UI leaves it due.
  s_shown = true;
  const auto store = StartScene::Store();
  if (!store) return;
  if (auto message = Of(*store)) UIExtension::OpenPopup(*GameEntry::UI, message->popup, message->data);
}

}  // namespace Velmora
