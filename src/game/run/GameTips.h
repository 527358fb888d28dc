#pragma once
// Opening and finding the in-run tips ("GamePlayTipsPopup") by serial id, and their texts.

#include <string>
#include <string_view>

#include "engine/framework/LocalizationComponent.h"
#include "game/app/GameEntry.h"
#include "game/ui/framework/BasePopupVo.h"

namespace Velmora {

class GamePlayTipsPopup;

namespace GameTips {

/// The localised text of `key` formatted with `args` (the key itself without texts).
template <typename... Args>
std::string Text(std::string_view key, const Args&... args) {
  if (!GameEntry::Localization) return std::string(key);
  return GameEntry::Localization->GetString(key, args...);
}

/// Opens a tip; returns its serial id (0 when no tip can be opened). A single-instance tip is
/// not opened again while one is open.
int Open(const GamePlayTipsPopupVo& vo, bool singleInstance = false);
/// The open tip with this serial id, or null once it closed.
GamePlayTipsPopup* Find(int serialId);

}  // namespace GameTips
}  // namespace Velmora
