// Stored objects read back through the settings service when their row holds hostile text (the
// row is written through the real tamper-protected store, so it verifies and reaches the JSON
// reader). The object kinds are the ones the game stores: the user record and the unlock lists.
//
// Checked: GetObject never throws or crashes and gives nothing for text that is not a valid
// object of the kind; what it does give writes back (SetObject) to a text that reads back to
// the same value.

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/framework/settings/SettingManager.h"
#include "game/app/SecureStoreSettingHelper.h"
#include "game/data/MapComponent.h"
#include "game/data/UserComponent.h"
#include "game/data/VehicleComponent.h"

namespace {

struct Fixture {
  vengine::fuzz::ScratchFolder folder;
  std::shared_ptr<vengine::SecureKeyValueStore> store = std::make_shared<vengine::SecureKeyValueStore>(folder.Path());
  vengine::SettingManager settings{std::make_unique<Velmora::SecureStoreSettingHelper>(store)};
};

template <typename T>
void ReadBack(vengine::SettingManager& settings, const char* key, std::string_view text) {
  FUZZ_CHECK(settings.SetString(key, text), "the store refused a write");
  std::optional<T> value = settings.GetObject<T>(key);
  if (!value) return;
  FUZZ_CHECK(settings.SetObject(key, *value));
  std::optional<T> again = settings.GetObject<T>(key);
  FUZZ_CHECK(again.has_value(), "a written object does not read back");
  FUZZ_CHECK(*again == *value, "a written object reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  static Fixture fixture;
  const std::string_view text = vengine::fuzz::AsText(data, size);
  ReadBack<Velmora::UserInfo>(fixture.settings, Velmora::UserComponent::UserInfoKey, text);
  ReadBack<std::vector<int>>(fixture.settings, Velmora::MapComponent::UnlockListKey, text);
  ReadBack<std::vector<int>>(fixture.settings, Velmora::VehicleComponent::UnlockListKey, text);
  return 0;
}
