// The toolbox and native utility bridges over the desktop recorder of the Android bridge.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/app/GameEntry.h"
#include "game/app/SecureStoreSettingHelper.h"
#include "game/native/AndroidBridge.h"
#include "game/native/DesktopVibration.h"
#include "game/native/NativeUtil.h"
#include "game/native/ZorbitToolboxSDK.h"
#include "game/native/ZorbitToolboxSDKIOS.h"

using namespace Velmora;
namespace fs = std::filesystem;

namespace {

// Checks what the native bridges send and hand back while a DesktopAndroidBridge records their
// traffic. Each test gets its own store directory, settings and recorder, published through
// GameEntry::Setting and AndroidBridge's current bridge, because the calls under test are static
// and take neither as an argument. A test makes such a call, then reads the recorder, the captured
// log or the returned value. TearDown clears both globals while the fixture's world is still
// alive, so nothing static is left pointing at a destroyed component.
class NativeBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs in parallel processes apart, so one test's saved
    // "Setting.Vibrate" cannot leak into another's default.
    _dir = fs::temp_directory_path() / ("velmora-native-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(_dir);
    _store = std::make_shared<vengine::SecureKeyValueStore>(_dir);
    _setting = _world.CreateObject("Root")->AddComponent<vengine::SettingComponent>();
    _setting->SetSettingHelper(std::make_unique<SecureStoreSettingHelper>(_store));
    GameEntry::Setting = _setting;
    _bridge = std::make_shared<DesktopAndroidBridge>();
    AndroidBridge::SetCurrent(_bridge);
  }
  void TearDown() override {
    AndroidBridge::SetCurrent(nullptr);
    GameEntry::Setting = nullptr;
    fs::remove_all(_dir);
  }

  fs::path _dir;
  vengine::World _world;
  std::shared_ptr<vengine::SecureKeyValueStore> _store;
  // Borrowed: the component belongs to an object in _world.
  vengine::SettingComponent* _setting = nullptr;
  std::shared_ptr<DesktopAndroidBridge> _bridge;

  /// Method calls only (the activity field read left out).
  std::vector<DesktopAndroidBridge::Call> MethodCalls() const {
    std::vector<DesktopAndroidBridge::Call> out;
    for (auto& c : _bridge->Calls()) {
      if (!c.method.starts_with("<get>")) out.push_back(c);
    }
    return out;
  }
};

}  // namespace

TEST_F(NativeBridgeTest, VibrateSendsThePatternOnlyWhenVibrationIsOn) {
  std::vector<int> rumbles;
  // The lambda keeps only the duration, so `rumbles` shows both how often and how long the pad was
  // driven.
  InstallDesktopVibration(*_bridge, [&](float, float, int ms) {
    rumbles.push_back(ms);
    return true;
  });
  NativeUtil::Vibrate(50, 0, 1);  // "Setting.Vibrate" unset: on by default
  auto calls = MethodCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].javaClass, "com.velmora.util.NativeUtil");
  EXPECT_EQ(calls[0].method, "vibrate");
  ASSERT_EQ(calls[0].args.size(), 2u);
  // The duration 50 lands in the second slot. Android patterns alternate waiting and vibrating in
  // milliseconds, so this waits 0 and runs for 50; the -1 below is Android's "do not repeat". The
  // integer widths are part of the comparison too: 64-bit for the pattern, 32-bit for the repeat
  // index.
  EXPECT_EQ(calls[0].args[0], AndroidValue(std::vector<std::int64_t>{0, 50, 0, 0}));
  EXPECT_EQ(calls[0].args[1], AndroidValue(std::int32_t{-1}));
  EXPECT_EQ(rumbles, std::vector<int>{50});  // felt on a connected pad

  _setting->SetBool("Setting.Vibrate", false);
  // The first call is still recorded, so it has to go before emptiness can prove anything.
  // `rumbles` is left alone, which is why its size is expected to stay at 1.
  _bridge->ClearCalls();
  NativeUtil::Vibrate(50, 0, 1);
  EXPECT_TRUE(MethodCalls().empty());
  EXPECT_EQ(rumbles.size(), 1u);
}

TEST_F(NativeBridgeTest, ShareWithImageLogsTwoLinesAndNeverReachesAndroid) {
  vengine::ScopedLogCapture log;
  ZorbitToolboxSDK::shareWithImage("/tmp/settle.png");
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "[ZorbitToolboxAndroid] shareWithImage, imagePath:/tmp/settle.png");
  EXPECT_EQ(lines[1].text, "[ZorbitToolboxAndroid] shareWithImage: Currently, this function is not supported.");
  EXPECT_TRUE(MethodCalls().empty());
}

TEST_F(NativeBridgeTest, ToolboxCallsPassTheActivityFirstAndLog) {
  vengine::ScopedLogCapture log;
  ZorbitToolboxSDK::shareWithTitleAndUrl("Velmora", "https://example.org/v");
  ZorbitToolboxSDK::vibrateHeavy();
  const auto calls = MethodCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].javaClass, "com.zorbit.tools.api.ZorbitToolbox");
  EXPECT_EQ(calls[0].method, "shareWithTitleAndUrl");
  ASSERT_EQ(calls[0].args.size(), 3u);
  EXPECT_NE(std::get_if<std::int64_t>(&calls[0].args[0]), nullptr);  // the host activity's handle
  EXPECT_EQ(calls[0].args[1], AndroidValue(std::string("Velmora")));
  EXPECT_EQ(calls[0].args[2], AndroidValue(std::string("https://example.org/v")));
  // vibrateHeavy has no arguments of its own, so the single one recorded is the activity handle.
  EXPECT_EQ(calls[1].args.size(), 1u);
  EXPECT_TRUE(log.Contains("[ZorbitToolboxAndroid] shareWithTitleAndUrl, title:Velmora, url:https://example.org/v"));
}

TEST_F(NativeBridgeTest, QueriesReturnTheObjectsTextOrNothingForNull) {
  _bridge->RegisterClass(ZorbitToolboxSDK::ToolboxClass, [](const std::string& method, const AndroidArgs&) -> AndroidValue {
    // An integer answer comes back as text: 42 becomes "42".
    if (method == "getAppVersionCode") return std::int32_t{42};
    return {};  // null
  });
  EXPECT_EQ(ZorbitToolboxSDK::getAppVersionCode(), std::optional<std::string>("42"));
  EXPECT_EQ(ZorbitToolboxSDK::getPackageName(), std::nullopt);  // the Android side answered null
  // The iOS variant answers without the handler registered above. An empty string is a present
  // value here, unlike the nullopt that getIDFA gives.
  EXPECT_EQ(ZorbitToolboxSDKIOS::getPackageName(), std::optional<std::string>(""));
  EXPECT_EQ(ZorbitToolboxSDKIOS::getATTStatus(), ZorbitToolboxSDKBase::ATTStatusNotDetermined);
  EXPECT_EQ(ZorbitToolboxSDKIOS::getIDFA(), std::nullopt);
}

TEST_F(NativeBridgeTest, AMissingAndroidClassSurfacesFromTheCall) {
  // The handler runs only because vibration is on by default in a fresh store; with the setting
  // off, Vibrate would return before reaching the bridge and nothing would be thrown.
  _bridge->RegisterClass(NativeUtil::ClassName, [](const std::string&, const AndroidArgs&) -> AndroidValue {
    throw std::runtime_error("java.lang.ClassNotFoundException: com.velmora.util.NativeUtil");
  });
  EXPECT_THROW(NativeUtil::Vibrate(10, 0, 1), std::runtime_error);
}
