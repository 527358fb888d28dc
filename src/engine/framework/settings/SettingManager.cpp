/*
 * Forwards each settings call to the installed helper and keeps no values itself. HasHelper stands
 * before each forwarded call, so a missing helper ends in a warning and a neutral result instead
 * of a null dereference. Calls that may change stored data also take a new revision, which lets
 * callers notice that a value they kept may be stale. Replacing or destroying the manager saves
 * the current helper first.
 */
#include "engine/framework/settings/SettingManager.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/Log.h"

namespace vengine {

SettingManager::~SettingManager() {
  if (_helper) _helper->Save();
}

void SettingManager::SetSettingHelper(std::unique_ptr<ISettingHelper> helper) {
  // The save must come before the assignment, which destroys the old helper. A null replacement is
  // accepted and leaves the manager without one.
  if (_helper) _helper->Save();
  _helper = std::move(helper);
  Touch();
}

std::uint64_t SettingManager::NextRevision() {
  // One counter serves all managers, so two of them cannot hold equal revisions. The first number
  // handed out is 1, never 0.
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

void SettingManager::Touch() { _revision = NextRevision(); }

bool SettingManager::HasHelper(std::string_view operation) const {
  if (_helper) return true;
  Log::Warningf("SettingManager: {} called without a setting helper", operation);
  return false;
}

void SettingManager::LogObjectFailure(std::string_view operation, std::string_view name, const char* error) const {
  Log::Errorf("SettingManager: {} of '{}' failed: {}", operation, name, error);
}

int SettingManager::Count() const { return HasHelper("Count") ? _helper->Count() : -1; }
bool SettingManager::Load() {
  // Taken before the outcome is known, so a failed load also changes the revision.
  Touch();
  return HasHelper("Load") && _helper->Load();
}
bool SettingManager::Save() { return HasHelper("Save") && _helper->Save(); }

std::optional<std::vector<std::string>> SettingManager::GetAllSettingNames() const {
  return HasHelper("GetAllSettingNames") ? _helper->GetAllSettingNames() : std::nullopt;
}

void SettingManager::GetAllSettingNames(std::vector<std::string>* results) const {
  if (results == nullptr) throw std::invalid_argument("Results is invalid.");
  if (!HasHelper("GetAllSettingNames")) {
    // Emptied so the caller does not take names left from an earlier call for current ones.
    results->clear();
    return;
  }
  _helper->GetAllSettingNames(results);
}

bool SettingManager::HasSetting(std::string_view name) const {
  return HasHelper("HasSetting") && _helper->HasSetting(name);
}
bool SettingManager::RemoveSetting(std::string_view name) {
  Touch();
  return HasHelper("RemoveSetting") && _helper->RemoveSetting(name);
}
bool SettingManager::RemoveAllSettings() {
  Touch();
  return HasHelper("RemoveAllSettings") && _helper->RemoveAllSettings();
}

bool SettingManager::GetBool(std::string_view name, bool defaultValue) const {
  return HasHelper("GetBool") ? _helper->GetBool(name, defaultValue) : defaultValue;
}
bool SettingManager::SetBool(std::string_view name, bool value) {
  Touch();
  return HasHelper("SetBool") && _helper->SetBool(name, value);
}

std::int32_t SettingManager::GetInt(std::string_view name, std::int32_t defaultValue) const {
  return HasHelper("GetInt") ? _helper->GetInt(name, defaultValue) : defaultValue;
}
bool SettingManager::SetInt(std::string_view name, std::int32_t value) {
  Touch();
  return HasHelper("SetInt") && _helper->SetInt(name, value);
}

float SettingManager::GetFloat(std::string_view name, float defaultValue) const {
  return HasHelper("GetFloat") ? _helper->GetFloat(name, defaultValue) : defaultValue;
}
bool SettingManager::SetFloat(std::string_view name, float value) {
  Touch();
  return HasHelper("SetFloat") && _helper->SetFloat(name, value);
}

std::optional<std::string> SettingManager::GetString(std::string_view name) const {
  return HasHelper("GetString") ? _helper->GetString(name) : std::nullopt;
}
std::string SettingManager::GetString(std::string_view name, std::string_view defaultValue) const {
  std::optional<std::string> value = GetString(name);
  // Only an absent value selects the default; a present but empty string is returned as it is.
  return value ? std::move(*value) : std::string(defaultValue);
}
bool SettingManager::SetString(std::string_view name, std::string_view value) {
  Touch();
  return HasHelper("SetString") && _helper->SetString(name, value);
}
bool SettingManager::WriteTogether(const std::function<bool()>& writes) {
  // If a write inside takes revision 8 and a caller keeps what it read then, an undone group makes
  // that value wrong; moving on to 9 exposes it.
  const bool written = HasHelper("WriteTogether") && _helper->WriteTogether(writes);
  // Again after the end: a group undone at the end changes what its writes had stored.
  Touch();
  return written;
}

}  // namespace vengine
