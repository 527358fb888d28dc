/*
 * Writes the gold balance into a bound text, by direct reads in Bind and OnEnable and from gold
 * change events in between.
 */
#include "game/ui/game/GoldBar.h"

#include <string>

#include "engine/ui/Text.h"
#include "engine/framework/EventComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/data/CurrencyComponent.h"

namespace Velmora {

void GoldBar::OnEnable() {
  if (GameEntry::Event) {
    _changed = GameEntry::Event->Subscribe<Event::CurrencyChangedEventArgs>(
        [this](const vengine::EventSender&, const Event::CurrencyChangedEventArgs& e) {
          if (e.CurrencyType == CurrencyType::Gold && _txtGold) _txtGold->text = std::to_string(e.Result);
        });
  }

  // Reading on every enable picks up changes made while OnDisable had dropped the subscription.
  if (_txtGold && GameEntry::Currency) _txtGold->text = std::to_string(GameEntry::Currency->Get(CurrencyType::Gold));
}

void GoldBar::Bind(vengine::Text* text) {
  _txtGold = text;
  // Without a currency component this shows 0, while OnEnable leaves the text alone.
  if (_txtGold) _txtGold->text = std::to_string(GameEntry::Currency ? GameEntry::Currency->Get(CurrencyType::Gold) : 0);
}

void GoldBar::OnDisable() { _changed.Reset(); }

}  // namespace Velmora
