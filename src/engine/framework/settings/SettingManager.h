#pragma once
// The settings service game code calls: named bools, ints, floats, strings and objects, each its
// own key, written through at once (no copy of the values is kept here). Objects are stored as
// the compact JSON text of nlohmann-json (a list of ints 1 and 3 is the text [1,3]); any type with
// to_json/from_json works.
//
// Without a helper every call logs a warning and gives the neutral value. No call throws except
// GetAllSettingNames(nullptr). Main thread only.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/settings/ISettingHelper.h"

namespace vengine {

class SettingManager {
 public:
  SettingManager() = default;
  explicit SettingManager(std::unique_ptr<ISettingHelper> helper) : _helper(std::move(helper)) {}
  /// Saves on the way out, so whatever was written reaches durable storage at shutdown.
  ~SettingManager();
  SettingManager(const SettingManager&) = delete;
  SettingManager& operator=(const SettingManager&) = delete;

  /// Replaces the helper; the previous one is saved first.
  void SetSettingHelper(std::unique_ptr<ISettingHelper> helper);
  ISettingHelper* GetSettingHelper() const { return _helper.get(); }

  /// Changes with every call that may change what is stored (writes, removals, loads, a new
  /// helper), whether it succeeded or not, and no two managers ever share one: a caller that keeps
  /// a value it read may keep it while this stays the same.
  std::uint64_t revision() const { return _revision; }

  /// -1 when unknown (or without a helper).
  int Count() const;
  bool Load();
  /// Flushes the store to durable storage.
  bool Save();
  std::optional<std::vector<std::string>> GetAllSettingNames() const;
  /// @warning Throws std::invalid_argument "Results is invalid." when `results` is null.
  void GetAllSettingNames(std::vector<std::string>* results) const;

  bool HasSetting(std::string_view name) const;
  /// False when the setting did not exist; nothing changes then.
  bool RemoveSetting(std::string_view name);
  bool RemoveAllSettings();

  /// The stored int tested against 0; a missing key gives false or the default.
  bool GetBool(std::string_view name) const { return GetBool(name, false); }
  bool GetBool(std::string_view name, bool defaultValue) const;
  /// Stores the int 1 or 0.
  bool SetBool(std::string_view name, bool value);

  std::int32_t GetInt(std::string_view name) const { return GetInt(name, 0); }
  std::int32_t GetInt(std::string_view name, std::int32_t defaultValue) const;
  bool SetInt(std::string_view name, std::int32_t value);

  float GetFloat(std::string_view name) const { return GetFloat(name, 0.0f); }
  float GetFloat(std::string_view name, float defaultValue) const;
  bool SetFloat(std::string_view name, float value);

  std::optional<std::string> GetString(std::string_view name) const;
  std::string GetString(std::string_view name, std::string_view defaultValue) const;
  bool SetString(std::string_view name, std::string_view value);

  /// Runs `writes` (calls of this service) as one write: everything they store is kept together,
  /// or nothing is when `writes` returns false or any write or the commit fails. Nested calls are
  /// undone with the outer one. A purchase stores its price and what it buys this way.
  bool WriteTogether(const std::function<bool()>& writes);

  /// Reads the stored JSON text as a T. Missing key: nothing. Text that is not valid JSON for a T:
  /// the JSON reader's error is logged with the key and nothing is returned. A list of integers
  /// only takes whole numbers that fit its element type ([1.5] and [1e300] are not lists of ints).
  template <typename T>
  std::optional<T> GetObject(std::string_view name) const;
  template <typename T>
  T GetObject(std::string_view name, T defaultValue) const;
  /// Writes the compact JSON text of the value as a string; false (logged) when it has no JSON form.
  template <typename T>
  bool SetObject(std::string_view name, const T& value);

 private:
  bool HasHelper(std::string_view operation) const;
  void LogObjectFailure(std::string_view operation, std::string_view name, const char* error) const;

  void Touch();

  std::unique_ptr<ISettingHelper> _helper;
  std::uint64_t _revision = NextRevision();
  static std::uint64_t NextRevision();
};

namespace detail {

template <typename T>
struct IsIntegerList : std::false_type {};
template <typename I, typename A>
struct IsIntegerList<std::vector<I, A>> : std::bool_constant<std::is_integral_v<I> && !std::is_same_v<I, bool>> {};

/// The JSON reader converts any number to an integer with a plain cast, which is undefined for a
/// value out of the integer's range; a list of integers is checked element by element first.
template <typename I>
void CheckIntegerList(const nlohmann::json& list) {
  if (!list.is_array()) return;  // the reader reports that itself
  for (const nlohmann::json& element : list) {
    const bool fits =
        (element.is_number_unsigned() && element.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<I>::max())) ||
        (element.is_number_integer() && !element.is_number_unsigned() &&
         element.get<std::int64_t>() >= std::int64_t(std::numeric_limits<I>::min()) &&
         (std::is_unsigned_v<I> || element.get<std::int64_t>() <= std::int64_t(std::numeric_limits<I>::max())));
    if (element.is_number() && !fits) {
      throw std::out_of_range("list element " + element.dump() + " is not a whole number in the range of the list");
    }
  }
}

}  // namespace detail

template <typename T>
std::optional<T> SettingManager::GetObject(std::string_view name) const {
  std::optional<std::string> text = GetString(name);
  if (!text) return std::nullopt;
  try {
    nlohmann::json parsed = nlohmann::json::parse(*text);
    if constexpr (detail::IsIntegerList<T>::value) detail::CheckIntegerList<typename T::value_type>(parsed);
    return parsed.template get<T>();
  } catch (const std::exception& e) {
    LogObjectFailure("GetObject", name, e.what());
    return std::nullopt;
  }
}

template <typename T>
T SettingManager::GetObject(std::string_view name, T defaultValue) const {
  std::optional<T> value = GetObject<T>(name);
  return value ? std::move(*value) : std::move(defaultValue);
}

template <typename T>
bool SettingManager::SetObject(std::string_view name, const T& value) {
  if (!HasHelper("SetObject")) return false;
  Touch();
  std::string text;
  try {
    text = nlohmann::json(value).dump();
  } catch (const std::exception& e) {
    LogObjectFailure("SetObject", name, e.what());
    return false;
  }
  return _helper->SetString(name, text);
}

}  // namespace vengine
