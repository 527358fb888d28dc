/*
 * Forwards each settings call to the shared store and passes the results of writes through
 * Written, which turns a refusal into a call of onWriteFailed. Inside WriteTogether, Written only
 * remembers the refusal, and the outermost transaction reports it once at its end. Reads fall back
 * to the caller's default when the store has no value.
 */
#include "game/app/SecureStoreSettingHelper.h"

#include <cassert>
#include <stdexcept>

namespace Velmora {

SecureStoreSettingHelper::SecureStoreSettingHelper(std::shared_ptr<vengine::SecureKeyValueStore> store)
    : _store(std::move(store)) {
  assert(_store && "SecureStoreSettingHelper needs a store");
}

bool SecureStoreSettingHelper::Written(bool ok) const {
  if (ok) return true;
  // Inside a transaction the failure is told once, when the whole of it is given up.
  if (_togetherDepth > 0) {
    _failedInside = true;
  } else if (onWriteFailed) {
    onWriteFailed();
  }
  return false;
}

bool SecureStoreSettingHelper::WriteTogether(const std::function<bool()>& writes) {
  // Only the outermost call clears the flag, so a refusal inside a nested transaction is still
  // known when the outer one ends.
  if (_togetherDepth == 0) _failedInside = false;
  ++_togetherDepth;
  bool gaveUp = false;
  // The store returns only one bool, so gaveUp records whether the callback itself asked to stop.
  // False with gaveUp unset means the store refused the transaction.
  const bool ok = _store->WriteTogether([&] {
    gaveUp = !writes();
    return !gaveUp;
  });
  // Lowered before Written is called below: at depth 1 Written would only set the flag again and
  // onWriteFailed would not run.
  --_togetherDepth;
  if (ok) return true;
  // A transaction the caller gave up on by itself (nothing refused) is no storage failure.
  if (!gaveUp) _failedInside = true;
  if (_togetherDepth == 0 && _failedInside) Written(false);
  return false;
}

bool SecureStoreSettingHelper::Save() { return Written(_store->Save()); }

void SecureStoreSettingHelper::GetAllSettingNames(std::vector<std::string>* results) const {
  if (results == nullptr) throw std::invalid_argument("Results is invalid.");
  results->clear();
}

bool SecureStoreSettingHelper::HasSetting(std::string_view name) const { return _store->HasKey(name); }
// An absent key is no failure, so a removal is not reported.
bool SecureStoreSettingHelper::RemoveSetting(std::string_view name) { return _store->DeleteKey(name); }
bool SecureStoreSettingHelper::RemoveAllSettings() { return Written(_store->DeleteAll()); }

bool SecureStoreSettingHelper::GetBool(std::string_view name, bool defaultValue) const {
  // Flags share the integer storage: SetBool writes 1 or 0, and any other non-zero number reads as
  // true.
  std::optional<std::int32_t> value = _store->GetInt(name);
  return value ? *value != 0 : defaultValue;
}
bool SecureStoreSettingHelper::SetBool(std::string_view name, bool value) { return Written(_store->SetInt(name, value ? 1 : 0)); }

std::int32_t SecureStoreSettingHelper::GetInt(std::string_view name, std::int32_t defaultValue) const {
  return _store->GetInt(name).value_or(defaultValue);
}
bool SecureStoreSettingHelper::SetInt(std::string_view name, std::int32_t value) { return Written(_store->SetInt(name, value)); }

float SecureStoreSettingHelper::GetFloat(std::string_view name, float defaultValue) const {
  return _store->GetFloat(name).value_or(defaultValue);
}
bool SecureStoreSettingHelper::SetFloat(std::string_view name, float value) { return Written(_store->SetFloat(name, value)); }

std::optional<std::string> SecureStoreSettingHelper::GetString(std::string_view name) const {
  return _store->GetString(name);
}
bool SecureStoreSettingHelper::SetString(std::string_view name, std::string_view value) {
  return Written(_store->SetString(name, value));
}

}  // namespace Velmora
