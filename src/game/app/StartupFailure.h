#pragma once
// A load the start-up or scene flow cannot go on without (a data table, a scene) failed.
// The failure is logged once as an error naming the asset and the reason; the program decides
// what the player sees (headless runs exit with status 3 and the message on stderr).

#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

class StartupFailure {
 public:
  static void Report(std::string_view assetName, std::string_view reason);
  static bool HasFailed() { return s_message.has_value(); }
  static const std::string& Message() { return *s_message; }
  static void Clear() { s_message.reset(); }

 private:
  static inline std::optional<std::string> s_message;
};

}  // namespace Velmora
