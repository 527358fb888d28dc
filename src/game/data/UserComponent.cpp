/*
 * Loads or creates the stored player profile and passes account calls on to a manager object. Init
 * registers the caller's callback, makes sure that a profile exists, then creates the manager and
 * gives it a listener before starting it, so that the listener is in place when the manager
 * initialises. The profile is served from memory once it is loaded, and an update replaces both
 * the memory and the stored copy. Account calls made before Init do nothing, because there is no
 * manager yet.
 */
#include "game/data/UserComponent.h"

#include <cstdint>
#include <stdexcept>

#include "engine/framework/SettingComponent.h"
#include "game/app/BuildConfig.h"
#include "game/app/DateUtil.h"
#include "game/app/GameEntry.h"

namespace Velmora {

void to_json(nlohmann::json& j, const UserInfo& u) { j = nlohmann::json{{"FirstPlayDate", u.FirstPlayDate}}; }
void from_json(const nlohmann::json& j, UserInfo& u) {
  // A whole number of seconds; the reader's plain cast of a fraction or of a value out of range
  // (1e300) would be undefined, so anything else is refused.
  const nlohmann::json& date = j.at("FirstPlayDate");
  // An unsigned value above INT64_MAX would not fit the signed field. The range test applies to
  // unsigned numbers only, so a negative integer is accepted.
  if (!date.is_number_integer() || (date.is_number_unsigned() && date.get<std::uint64_t>() > INT64_MAX)) {
    throw std::out_of_range("FirstPlayDate " + date.dump() + " is not a whole number of seconds");
  }
  date.get_to(u.FirstPlayDate);
}

BaseUserManager::BaseUserManager() { (void)Config(); }

const BuildConfig& BaseUserManager::Config() { return BuildConfig::Load(); }

std::vector<std::function<void(bool)>>& UserComponent::InitCallbacks() {
  // One list serves the whole process, so the callbacks of repeated Init calls add up, and the
  // reference a listener holds stays good however long the manager keeps that listener.
  static std::vector<std::function<void(bool)>> callbacks;
  return callbacks;
}

namespace {
class InitListener : public IUserInitListener {
 public:
  explicit InitListener(std::vector<std::function<void(bool)>>& callbacks) : _callbacks(callbacks) {}
  void OnSuccess() override {
    // Empty functions are skipped because calling one throws; Init's default argument puts such an
    // entry in the list.
    for (auto& cb : _callbacks) if (cb) cb(true);
  }
  void OnFailure() override {
    for (auto& cb : _callbacks) if (cb) cb(false);
  }

 private:
  std::vector<std::function<void(bool)>>& _callbacks;
};
}  // namespace

void UserComponent::Init(std::function<void(bool)> result) {
  InitCallbacks().push_back(std::move(result));
  LoadOrCreate();
  _manager = std::make_unique<EditorUserManager>();
  _manager->setInitListener(std::make_shared<InitListener>(InitCallbacks()));
  _manager->Init();
}

void UserComponent::LoadOrCreate() {
  if (_info) return;
  if (GameEntry::Setting) _info = GameEntry::Setting->GetObject<UserInfo>(UserInfoKey);
  if (!_info) {
    // When the store yields no profile, the current timestamp becomes the first play date and is
    // stored, so that later sessions count from it.
    _info = UserInfo{DateUtil::GetTimeStamp(true)};
    if (GameEntry::Setting) GameEntry::Setting->SetObject(UserInfoKey, *_info);
  }
}

UserInfo UserComponent::GetUserInfo() {
  LoadOrCreate();
  return *_info;
}

void UserComponent::UpdateUserInfo(const UserInfo& info) {
  _info = info;
  if (GameEntry::Setting) GameEntry::Setting->SetObject(UserInfoKey, info);
}

std::int64_t UserComponent::GetUserFirstPlayDate() { return GetUserInfo().FirstPlayDate; }

int UserComponent::GetUserPlayDays() {
  // Counts full periods of 86,400 seconds, not calendar days: 0 during the first 24 hours, and
  // 200,000 seconds give 2.
  return static_cast<int>((DateUtil::GetTimeStamp(true) - GetUserFirstPlayDate()) / 86400);
}

void UserComponent::Logout() { if (_manager) _manager->Logout(); }
void UserComponent::Jump() { if (_manager) _manager->Jump(); }
void UserComponent::Exit(std::function<void()> onExit) { if (_manager) _manager->Exit(std::move(onExit)); }
void UserComponent::Verify(std::function<void(const std::string&)> onSuccess,
                           std::function<void(const std::string&, int)> onFailed) {
  if (_manager) _manager->Verify(std::move(onSuccess), std::move(onFailed));
}
void UserComponent::JumpToPrivacyPolicy() { if (_manager) _manager->JumpToPrivacyPolicy(); }
void UserComponent::JumpToUserAgreement() { if (_manager) _manager->JumpToUserAgreement(); }

}  // namespace Velmora
