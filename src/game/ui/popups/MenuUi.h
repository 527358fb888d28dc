#pragma once
// Small shared pieces of the menu and its popups: texts, analytics, click sound, a dialog card
// and the grey look of a button that cannot be pressed.

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace vengine {
class Button;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class MenuUi {
 public:
  /// The localised text of `key` (the key itself when there is no text or no localisation).
  static std::string Text(const std::string& key);
  template <typename... Args>
  static std::string Format(const std::string& key, const Args&... args);
  /// Sends a custom analytics event with string parameters.
  static void Send(const char* eventId, std::initializer_list<std::pair<const char*, std::string>> params = {});
  static void PlayClick();
  static int Gold();
  /// A full-screen popup root with a dimmed backdrop and a centred card; returns the card.
  static vengine::SceneObject* BuildDialog(vengine::World& world, vengine::Transform& parent, const char* name,
                                           vengine::SceneObject*& root, vengine::Vector2 size, const std::string& title,
                                           vengine::Text** titleText = nullptr);
  /// Interactable or not, with the button's pictures greyed when not.
  static void SetGrey(vengine::Button* button, bool grey);
  static void SetActive(vengine::SceneObject* object, bool active);
};

}  // namespace Velmora

#include "engine/framework/LocalizationComponent.h"
#include "game/app/GameEntry.h"

template <typename... Args>
std::string Velmora::MenuUi::Format(const std::string& key, const Args&... args) {
  if (!GameEntry::Localization) return key;
  return GameEntry::Localization->GetString(key, args...);
}
