/*
 * Writes the gem balance into a bound text from two sources: a direct read of the currency
 * component, and the result carried by gem change events. Bind sets _shown after its own read, so
 * OnEnable then only subscribes.
 */
#include "game/ui/game/GemBar.h"

#include <string>

#include "engine/ui/Text.h"
#include "engine/framework/EventComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/data/CurrencyComponent.h"

namespace Velmora {

void GemBar::OnEnable() {
  if (GameEntry::Event) {
    _changed = GameEntry::Event->Subscribe<Event::CurrencyChangedEventArgs>(
        [this](const vengine::EventSender&, const Event::CurrencyChangedEventArgs& e) {
          if (e.CurrencyType == CurrencyType::Gem && _txtGem) _txtGem->text = std::to_string(e.Result);
        });
  }
  if (_shown || !_txtGem) return;
  _shown = true;
  if (GameEntry::Currency) _txtGem->text = std::to_string(GameEntry::Currency->Get(CurrencyType::Gem));
}

void GemBar::Bind(vengine::Text* text) {
  _txtGem = text;
  if (_txtGem) _txtGem->text = std::to_string(GameEntry::Currency ? GameEntry::Currency->Get(CurrencyType::Gem) : 0);
  _shown = _txtGem != nullptr;
}

// The handler captures this, so the subscription is held only while enabled.
void GemBar::OnDisable() { _changed.Reset(); }

}  // namespace Velmora
