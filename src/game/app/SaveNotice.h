#pragma once
// Tells the player, once a launch, what the settings store found when it opened: progress moved
// aside (and where it went), a device key that could not be read, or a session that cannot be
// saved. Nothing when the store opened cleanly.

#include <map>
#include <optional>
#include <string>

namespace vengine {
class SecureKeyValueStore;
}  // namespace vengine

namespace Velmora {

class SaveNotice {
 public:
  /// The popup that tells it and its user data ({"Key", "Param"}), or nothing to tell.
  struct Message {
    std::string popup;
    std::map<std::string, std::string> data;
  };
  static std::optional<Message> Of(const vengine::SecureKeyValueStore& store);

  /// Opens the message for the store of this launch the first time it is called with a UI.
  static void ShowOnce();
  /// A new launch (the start scene is built again): the message is due again.
  static void Reset() { s_shown = false; }

 private:
  static inline bool s_shown = false;
};

}  // namespace Velmora
