/*
 * Declares the stored profile with its JSON conversion, the interface of the account service and
 * the component that joins them. UserComponent owns one manager through a base pointer and
 * forwards to it, so a subclass needs to override only the operations it supports.
 */
#pragma once
// The player's profile (first play date, stored as "user_info") and the door to the
// user-account service. The game's account service is the stand-alone one that does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class BuildConfig;

struct UserInfo {
  std::int64_t FirstPlayDate = 0;
  bool operator==(const UserInfo&) const = default;
};
// The JSON library finds this pair by argument-dependent lookup, so both functions have to stay in
// the namespace of UserInfo.
void to_json(nlohmann::json& j, const UserInfo& u);
// Throws when the field is missing or is not an integer that fits 64 signed bits (12.5 is
// refused); the target is then left unchanged.
void from_json(const nlohmann::json& j, UserInfo& u);

enum class CallbackCode {
  CALLBACK_CODE_ENTER_SUCCESS = 10001,
  CALLBACK_CODE_SWITCH_ACCOUNT = 10002,
  CALLBACK_CODE_REAL_NAME_SUCCESS = 10003,
  CALLBACK_CODE_REAL_NAME_FAIL = 10004,
  CALLBACK_CODE_PAY_NO_LIMIT = 10005,
  CALLBACK_CODE_PAY_LIMIT = 10006,
  CALLBACK_CODE_TIME_LIMIT = 10007,
  CALLBACK_CODE_OPEN_REAL_NAME = 10008,
  CALLBACK_CODE_CHAT_NO_LIMIT = 10009,
  CALLBACK_CODE_CHAT_LIMIT = 10010,
  CALLBACK_CODE_USER_TYPE_CHANGED = 10011,
  CALLBACK_CODE_AAT_WINDOW_SHOWN = 10012,
  CALLBACK_CODE_AAK_WINDOW_DISMISS = 10013,
};

class IUserInitListener {
 public:
  virtual ~IUserInitListener() = default;
  virtual void OnSuccess() = 0;
  virtual void OnFailure() = 0;
};

/// The user-account service. Every operation does nothing in the base.
class BaseUserManager {
 public:
  BaseUserManager();
  // Virtual because UserComponent destroys its manager through a pointer to this base.
  virtual ~BaseUserManager() = default;
  virtual void Init() {}
  virtual void onStop() {}
  virtual void onResume() {}
  virtual void Login() {}
  virtual void Logout() {}
  virtual void JumpToUserAgreement() {}
  virtual void JumpToPrivacyPolicy() {}
  virtual void OpenRealName() {}
  virtual void Jump() {}
  // The base drops onExit without calling it, so a caller that waits for it gets no answer from
  // this class. The same holds for both callbacks of Verify.
  virtual void Exit(std::function<void()> onExit) {}
  virtual void Verify(std::function<void(const std::string&)> onSuccess,
                      std::function<void(const std::string&, int)> onFailed) {}
  virtual void setInitListener(std::shared_ptr<IUserInitListener> listener) {}
  virtual void setAntiAddiction(std::function<void(int, const std::string&)> onResult) {}
  virtual void UseCustomInstallEvent() {}

  /// The build configuration, loaded once per process for every manager.
  static const BuildConfig& Config();
};

// Overrides nothing, so each operation keeps the empty body of the base.
class EditorUserManager : public BaseUserManager {};

class UserComponent : public vengine::FrameworkComponent {
 public:
  static constexpr const char* UserInfoKey = "user_info";

  // May be called without a callback. A second call adds its callback to the shared list and
  // replaces the manager.
  void Init(std::function<void(bool)> result = {});
  // Returns a copy: a change to it reaches the profile only through UpdateUserInfo.
  UserInfo GetUserInfo();
  void UpdateUserInfo(const UserInfo& info);
  std::int64_t GetUserFirstPlayDate();
  int GetUserPlayDays();

  void Logout();
  void Jump();
  void Exit(std::function<void()> onExit);
  void Verify(std::function<void(const std::string&)> onSuccess, std::function<void(const std::string&, int)> onFailed);
  void JumpToPrivacyPolicy();
  void JumpToUserAgreement();

  template <typename T>
  T* GetUserManager() const {
    // Null when the manager is of another type or Init has not run. The component keeps ownership,
    // and a later Init destroys the object, so the pointer must not be held across one.
    return dynamic_cast<T*>(_manager.get());
  }

 private:
  void LoadOrCreate();
  // Empty until the first LoadOrCreate, which fills it even without a settings store; GetUserInfo
  // relies on that when it dereferences the value.
  std::optional<UserInfo> _info;
  std::unique_ptr<BaseUserManager> _manager;
  static std::vector<std::function<void(bool)>>& InitCallbacks();
};

}  // namespace Velmora
