#pragma once
// The localisation table: one JSON file per language, a flat object from key to text:
//
//   { "UI/Game/Distance": "{0}M", "UI/Map/Name_1": "Countryside" }
//
// Keys are the full paths ('/' is part of the key, not nesting); every value must be a string.
// Nested objects, other value types and malformed JSON fail the load with an error naming the
// file, the key or the JSON error position, and leave the loaded tables unchanged.
//
// Texts are formats with positional placeholders "{0}", "{1}", ... filled by `GetString(key,
// args...)`. Main thread only.

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vengine {

class Localization {
 public:
  /// Loads (or replaces) the table of `language` from JSON text. `sourceName` names the text in
  /// error messages. Returns false and logs on bad input; the previous table then stays.
  bool LoadLanguageFromString(std::string_view language, std::string_view jsonText,
                              std::string_view sourceName = "<string>");
  /// Loads (or replaces) the table of `language` from a JSON file.
  bool LoadLanguageFromFile(std::string_view language, const std::filesystem::path& path);

  /// Switches to a loaded language ("en", "zh"). Returns false, logs and keeps the current one
  /// when no table of that language is loaded. The first table loaded becomes current.
  bool SetLanguage(std::string_view language);
  const std::string& Language() const { return _language; }
  bool HasLanguage(std::string_view language) const { return _tables.find(language) != _tables.end(); }
  /// The last load error ("" after a successful load).
  const std::string& LastError() const { return _lastError; }

  /// Whether the current language has a text for `key`.
  bool HasRawString(std::string_view key) const { return Find(key) != nullptr; }
  /// The text of `key` unformatted, or `key` itself when missing (one warning per missing key).
  std::string GetRawString(std::string_view key) const;
  /// The text of `key` as it is in the table (no placeholder is filled), or `key` itself.
  std::string GetString(std::string_view key) const { return GetRawString(key); }
  /// The text of `key` with its "{0}"-style placeholders filled from `args`. A missing key gives
  /// the key itself, unformatted. A text that is not a valid format for these arguments logs an
  /// error and is returned unformatted.
  template <typename... Args>
  std::string GetString(std::string_view key, const Args&... args) const {
    const std::string* text = Find(key);
    if (text == nullptr) return GetRawString(key);
    return FormatText(key, *text, fmt::make_format_args(args...));
  }

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  const std::string* Find(std::string_view key) const;
  std::string FormatText(std::string_view key, const std::string& text, fmt::format_args args) const;
  bool Fail(std::string message);

  std::map<std::string, Table, std::less<>> _tables;
  std::string _language;
  std::string _lastError;
  mutable std::set<std::string, std::less<>> _warnedMissing;
};

}  // namespace vengine
