/*
 * Turns each message into a single prefixed string through the two Format overloads and passes it
 * to the engine log at the level of the called method. It keeps no state between calls.
 */
#include "game/app/VelmoraLogger.h"

#include "engine/core/Log.h"

namespace Velmora {

std::string VelmoraLogger::Format(std::string_view tag, std::string_view message) {
  std::string text;
  // The 6 covers the two three-character separators, so the appends need no second allocation. Tag
  // "UI" with message "open" reserves 13 + 2 + 4 + 6 = 25 characters.
  text.reserve(Tag.size() + tag.size() + message.size() + 6);
  text.append(Tag).append(" - ").append(tag).append(" - ").append(message);
  return text;
}

std::string VelmoraLogger::Format(std::string_view message) {
  std::string text;
  text.reserve(Tag.size() + message.size() + 3);
  text.append(Tag).append(" - ").append(message);
  return text;
}

void VelmoraLogger::Log(std::string_view tag, std::string_view message) { vengine::Log::Info(Format(tag, message)); }
void VelmoraLogger::Log(std::string_view message) { vengine::Log::Info(Format(message)); }
void VelmoraLogger::LogWarning(std::string_view tag, std::string_view message) {
  vengine::Log::Warning(Format(tag, message));
}
void VelmoraLogger::LogWarning(std::string_view message) { vengine::Log::Warning(Format(message)); }
void VelmoraLogger::LogError(std::string_view tag, std::string_view message) {
  vengine::Log::Error(Format(tag, message));
}
void VelmoraLogger::LogError(std::string_view message) { vengine::Log::Error(Format(message)); }

}  // namespace Velmora
