#pragma once
// Puts the settings service onto the tamper-protected key-value store: one store operation per
// call. The store cannot count or list its keys, so Count is -1 and no names are listed.

#include <functional>
#include <memory>

#include "engine/framework/settings/ISettingHelper.h"
#include "engine/framework/settings/SecureKeyValueStore.h"

namespace Velmora {

class SecureStoreSettingHelper final : public vengine::ISettingHelper {
 public:
  /// @param store the store to use; never null. It may be shared with whoever needs its device
  /// preferences.
  explicit SecureStoreSettingHelper(std::shared_ptr<vengine::SecureKeyValueStore> store);

  vengine::SecureKeyValueStore& Store() const { return *_store; }

  /// Runs after every write, removal or save the store refused (the store has logged why, with
  /// the key); the game tells the player from here. Nothing by default.
  std::function<void()> onWriteFailed;

  /// Always -1: the store does not tell.
  int Count() const override { return -1; }
  /// Nothing to load: every read goes to the store. Always succeeds.
  bool Load() override { return true; }
  bool Save() override;

  /// Always nothing.
  std::optional<std::vector<std::string>> GetAllSettingNames() const override { return std::nullopt; }
  /// Only empties `results`. @warning Throws std::invalid_argument "Results is invalid." when null.
  void GetAllSettingNames(std::vector<std::string>* results) const override;

  bool HasSetting(std::string_view name) const override;
  bool RemoveSetting(std::string_view name) override;
  bool RemoveAllSettings() override;

  bool GetBool(std::string_view name, bool defaultValue) const override;
  bool SetBool(std::string_view name, bool value) override;
  std::int32_t GetInt(std::string_view name, std::int32_t defaultValue) const override;
  bool SetInt(std::string_view name, std::int32_t value) override;
  float GetFloat(std::string_view name, float defaultValue) const override;
  bool SetFloat(std::string_view name, float value) override;
  std::optional<std::string> GetString(std::string_view name) const override;
  bool SetString(std::string_view name, std::string_view value) override;
  /// One transaction of the store; a refused one runs onWriteFailed once.
  bool WriteTogether(const std::function<bool()>& writes) override;

 private:
  bool Written(bool ok) const;

  int _togetherDepth = 0;
  mutable bool _failedInside = false;

  std::shared_ptr<vengine::SecureKeyValueStore> _store;
};

}  // namespace Velmora
