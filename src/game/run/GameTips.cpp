/*
 * Bridges the run's scoring and the UI component: tips are handled by serial id and looked up
 * afresh, so no pointer outlives its popup.
 */
#include "game/run/GameTips.h"

#include <memory>

#include "engine/framework/UIComponent.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "game/ui/framework/UIExtension.h"

namespace Velmora::GameTips {

int Open(const GamePlayTipsPopupVo& vo, bool singleInstance) {
  if (!GameEntry::UI) return 0;
  // Copied to the heap, so the caller's record may go out of scope.
  auto record = std::make_shared<GamePlayTipsPopupVo>(vo);
  const auto serial = UIExtension::OpenPopup(*GameEntry::UI, GamePlayTipsPopup::FormName, !singleInstance,
                                             UIExtension::PopupData(record));
  return serial.value_or(0);
}

GamePlayTipsPopup* Find(int serialId) {
  if (!GameEntry::UI || serialId <= 0) return nullptr;
  vengine::UIForm* form = GameEntry::UI->GetUIForm(serialId);
  // A form with other logic also yields null.
  return form ? dynamic_cast<GamePlayTipsPopup*>(form->Logic()) : nullptr;
}

}  // namespace Velmora::GameTips
