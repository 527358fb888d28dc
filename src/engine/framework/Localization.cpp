/*
 * Parses flat JSON into one key-to-text table per language and answers lookups from the current
 * language's table. The file loader reads the text whole and hands it to the string loader, which
 * checks every entry before it touches the stored tables. Lookups go through Find, and a missing
 * key comes back as its own text. Until a load succeeds no language is current, so every lookup
 * misses.
 */
#include "engine/framework/Localization.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace vengine {

// Returns false so that a loader can record, log and leave in one return statement.
bool Localization::Fail(std::string message) {
  _lastError = std::move(message);
  Log::Error(_lastError);
  return false;
}

bool Localization::LoadLanguageFromString(std::string_view language, std::string_view jsonText,
                                          std::string_view sourceName) {
  // An empty name is refused because an empty _language means that no language is current yet.
  if (language.empty()) return Fail(fmt::format("Localization '{}': no language given.", sourceName));
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(jsonText.begin(), jsonText.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is the 1-based byte offset of the error in the text.
    return Fail(fmt::format("Localization '{}': invalid JSON at byte {}: {}", sourceName, e.byte, e.what()));
  } catch (const nlohmann::json::exception& e) {
    // The reader's other refusals, e.g. a number too large for a double ("1e400").
    return Fail(fmt::format("Localization '{}': invalid JSON: {}", sourceName, e.what()));
  }
  if (!root.is_object()) {
    return Fail(fmt::format("Localization '{}': the top level must be an object of key to text, not {}.", sourceName,
                            root.type_name()));
  }
  // Filled apart from _tables, so a bad value halfway through drops only this local table.
  Table table;
  for (const auto& [key, value] : root.items()) {
    if (!value.is_string()) {
      return Fail(fmt::format("Localization '{}': the value of key '{}' is {} but must be a string "
                              "(keys are flat paths such as \"UI/Game/Distance\").",
                              sourceName, key, value.type_name()));
    }
    table.emplace(key, value.get<std::string>());
  }
  // Replaces the whole table: keys found only in the old one are gone, not merged.
  _tables.insert_or_assign(std::string(language), std::move(table));
  if (_language.empty()) _language = std::string(language);
  _lastError.clear();
  return true;
}

bool Localization::LoadLanguageFromFile(std::string_view language, const std::filesystem::path& path) {
  // Binary mode keeps line endings as stored, so the byte offset in a JSON error matches the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(fmt::format("Localization '{}': cannot open the file.", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fail(fmt::format("Localization '{}': reading the file failed.", path.string()));
  return LoadLanguageFromString(language, text.str(), path.string());
}

bool Localization::SetLanguage(std::string_view language) {
  if (!HasLanguage(language)) {
    Log::Errorf("Localization: language '{}' is not loaded; staying with '{}'.", language, _language);
    return false;
  }
  if (_language != language) {
    _language = std::string(language);
    // Missing keys differ between languages, so each may warn again after a real switch; selecting
    // the current language again keeps them silent.
    _warnedMissing.clear();
  }
  return true;
}

// The pointer refers into the stored table and is good only until that language is loaded again.
const std::string* Localization::Find(std::string_view key) const {
  auto table = _tables.find(_language);
  if (table == _tables.end()) return nullptr;
  auto it = table->second.find(key);
  return it == table->second.end() ? nullptr : &it->second;
}

std::string Localization::GetRawString(std::string_view key) const {
  if (const std::string* text = Find(key)) return *text;
  if (_warnedMissing.insert(std::string(key)).second) {
    Log::Warningf("Localization: no text for key '{}' in language '{}'.", key, _language);
  }
  return std::string(key);
}

std::string Localization::FormatText(std::string_view key, const std::string& text, fmt::format_args args) const {
  try {
    // The text is known only at run time, so a bad placeholder throws here: "{0}M" with 120 gives
    // "120M", while "{1}M" with that one argument is returned as it stands.
    return fmt::vformat(text, args);
  } catch (const fmt::format_error& e) {
    Log::Errorf("Localization: text of key '{}' (\"{}\") is not a valid format: {}", key, text, e.what());
    return text;
  }
}

}  // namespace vengine
