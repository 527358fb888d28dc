/*
 * Opens and closes blocking screens whose opening completes later, through an event. A request is
 * counted until that event delivers the serial id needed to close the screen, so Start must
 * subscribe before the first one.
 */
#include "game/app/CommonComponent.h"

#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/UIComponent.h"
#include "game/app/GameEntry.h"

namespace Velmora {

void CommonComponent::Start() {
  if (!GameEntry::Event) return;
  _opened = GameEntry::Event->Subscribe<vengine::OpenUIFormSuccessEventArgs>(
      [this](const vengine::EventSender&, const vengine::OpenUIFormSuccessEventArgs& e) {
        // The event reports other forms too; only those opened with this component as user data
        // count.
        if (!e.IsFor(this) || !e.Form) return;
        _opening = _opening > 0 ? _opening - 1 : 0;
        _screens.push_back(e.Form->SerialId());
        // A close asked for while the screen was still opening applies now.
        if (_closeWhenOpened > 0) {
          --_closeWhenOpened;
          SetTransparentScreen(false);
        }
      });
}

void CommonComponent::SetTransparentScreen(bool show) {
  if (!GameEntry::UI) return;
  if (show) {
    ++_opening;
    GameEntry::UI->OpenUIForm(TransparentScreenForm, "Mask", 50, false, vengine::UserDataOf(this));
    return;
  }
  if (_screens.empty()) {
    // Owed closes never exceed pending openings: with one opening and one owed, another close is
    // dropped.
    if (_opening > _closeWhenOpened) ++_closeWhenOpened;
    return;
  }
  const int serial = _screens.back();
  _screens.pop_back();
  GameEntry::UI->CloseUIForm(serial);
}

}  // namespace Velmora
