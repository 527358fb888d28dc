// Remote configuration against a real HTTP server on 127.0.0.1, and the defaults that stay when
// the server fails.

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/framework/ConfigComponent.h"
#include "engine/framework/WebRequestComponent.h"
#include "game/ads/AdComponent.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/EditorAdManager.h"
#include "game/app/procedures/StartupProcedures.h"
#include "game/remote_config/EditorRemoteConfigManager.h"
#include "game/remote_config/FirebaseRemoteConfigManager.h"
#include "game/remote_config/RemoteConfigComponent.h"

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

/// Serves GET /config with whatever status and body the test sets.
class ConfigServer {
 public:
  ConfigServer() {
    // The handler runs on the server's thread while the test changes and reads the same fields, so
    // the status, the body and the counter are touched only under the mutex.
    _server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(_mutex);
      ++_requests;
      res.status = _status;
      res.set_content(_body, "application/json");
    });
    // Binding before the thread starts means _port is set before anyone can ask for Url(), and
    // letting the system choose the port keeps parallel runs from colliding.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~ConfigServer() {
    // stop() has to come first: it makes listen_after_bind() return, and without that the join
    // would wait forever.
    _server.stop();
    _thread.join();
  }
  // Status and body change under one lock, so a request cannot see the new status with the old
  // body. The reply stays in force for later requests until the next call.
  void Reply(int status, std::string body) {
    std::lock_guard lock(_mutex);
    _status = status;
    _body = std::move(body);
  }
  // Counts requests that reached the handler, whatever status they were answered with.
  int Requests() {
    std::lock_guard lock(_mutex);
    return _requests;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/config"; }
  int Port() const { return _port; }

 private:
  httplib::Server _server;
  std::thread _thread;
  std::mutex _mutex;
  int _status = 200;
  std::string _body = "{}";
  int _requests = 0;
  int _port = 0;
};

// Runs the remote configuration and the ad pacing that depends on it through whole launches.
// Launch() builds the components and starts the fetch, the test steps frames until `changes` rises
// or no request is pending, and Pacing() shows whether the values reached the ads.
class RemoteConfigComponentTest : public ::testing::Test {
 protected:
  RemoteConfigComponentTest() {
    GameEntry::WebRequest = world.root->AddComponent<vengine::WebRequestComponent>();
    GameEntry::WebRequest->SetTimeoutSeconds(3.0f);
    GameEntry::Config = world.root->AddComponent<vengine::ConfigComponent>();
    SetUrl(server.Url());
  }

  // A separate void method because ASSERT_TRUE returns from the function it stands in, which a
  // constructor does not allow. A failure therefore leaves only this method, not the caller.
  void SetUrl(const std::string& url) {
    std::string error;
    ASSERT_TRUE(GameEntry::Config->ParseConfig(nlohmann::json{{"RemoteConfig.Url", url}}.dump(), error)) << error;
  }

  /// What the start-up procedure does, on a fresh launch object; the fetch runs when `fetch` is set.
  void Launch(bool fetch = true) {
    if (_launch) world.world.Destroy(_launch);  // the previous launch's components go first
    world.Frame();
    auto* launch = _launch = world.world.CreateObject("Launch" + std::to_string(++_launches));
    GameEntry::RemoteConfig = launch->AddComponent<RemoteConfigComponent>();
    GameEntry::Ad = launch->AddComponent<AdComponent>();
    // Installed ahead of Ad->Init below, so that the launch runs on the editor backend.
    GameEntry::Ad->SetBackendFactory([](const AdConfig& c, std::shared_ptr<AdListener> l, bool) {
      return std::make_unique<EditorAdManager>(c, std::move(l));
    });
    changes = 0;
    // Starts as true so that a later false can only come from the change handler having run and
    // found the component not ready.
    readyDuringChange = true;
    GameEntry::RemoteConfig->OnConfigChanged(&ProcedureSDK::OnRemoteConfigChanged);
    GameEntry::RemoteConfig->OnConfigChanged([this] {
      ++changes;
      readyDuringChange = GameEntry::RemoteConfig->IsRemoteConfigsReady();
    });
    // `fetch` is captured by value, since the callback is handed to the component and must not
    // depend on this call's parameter. With false, the test calls FetchConfig itself at a moment
    // of its choosing.
    GameEntry::RemoteConfig->Init([fetch] {
      if (fetch) GameEntry::RemoteConfig->FetchConfig();
    });
    // The pacing in force until a remote change arrives; the failure cases look for this 60 again
    // in DelayBetween().
    GameEntry::Ad->Init(60, 60, 2, 10);
    world.Frame();  // the initialised event, then the request
  }
  // Says only that no request is pending, not that it succeeded: a 500 reply ends the wait as
  // well.
  bool RequestDone() {
    return world.FramesUntilWithin([] { return GameEntry::WebRequest->PendingCount() == 0; });
  }
  // The reference belongs to the current launch's ad manager, so fetch it again after each
  // Launch() instead of keeping it.
  InterstitialAdDisplayConditions& Pacing() { return GameEntry::Ad->AdManager()->InterstitialConditions(); }

  AdWorld world;
  TestClock clock;
  // Declared after `world`, so it is destroyed first and its thread has ended before the world
  // goes.
  ConfigServer server;
  int changes = 0;
  bool readyDuringChange = true;

 private:
  int _launches = 0;
  vengine::SceneObject* _launch = nullptr;
};

}  // namespace

TEST_F(RemoteConfigComponentTest, ASuccessfulFetchRaisesOneChangeAndSetsThePacing) {
  // One number is plain and the other quoted; GetIntValue must read both, as 30 and 3.
  server.Reply(200, R"({"InterstitialAdCd": 30, "InterstitialAdUnlockPlayCount": "3", "Other": true})");
  Launch();
  ASSERT_TRUE(world.FramesUntilWithin([&] { return changes > 0; }));
  ASSERT_TRUE(RequestDone());
  world.Frame();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_FALSE(readyDuringChange) << "ready only after the change handlers ran";
  EXPECT_TRUE(GameEntry::RemoteConfig->IsRemoteConfigsReady());
  EXPECT_EQ(GameEntry::RemoteConfig->GetIntValue("InterstitialAdCd", 60), 30);
  EXPECT_EQ(GameEntry::RemoteConfig->GetIntValue("InterstitialAdUnlockPlayCount", 2), 3);
  EXPECT_TRUE(GameEntry::RemoteConfig->GetBooleanValue("Other", false));
  EXPECT_EQ(Pacing().DelayBeforeFirst(), 30);
  EXPECT_EQ(Pacing().DelayBetween(), 30);
  // Both delays follow InterstitialAdCd, but the fetched play count of 3 leaves MaxGames at the 2
  // given to Init.
  EXPECT_EQ(Pacing().MaxGames(), 2);

  GameEntry::RemoteConfig->FetchConfig();  // one fetch per launch
  world.Frame();
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteConfigComponentTest, ARemoteChangeRestartsTheInterstitialCountdown) {
  // The same 60 as the default, so the later "too early" can only come from the countdown
  // restarting, not from a longer delay.
  server.Reply(200, R"({"InterstitialAdCd": "60"})");
  Launch(false);
  clock.Advance(50);
  GameEntry::RemoteConfig->FetchConfig();
  ASSERT_TRUE(world.FramesUntilWithin([&] { return changes == 1; }));
  clock.Advance(10);  // 60 s after start-up, 10 s after the change
  EXPECT_EQ(Pacing().GetCurrentState(), InterstitialAdConditionState::FirstInterstitialTooEarly);
  // Now 60 s after the change: 50 + 10 + 50 = 110 s since start-up, less the 50 s at which the
  // change came.
  clock.Advance(50);
  EXPECT_EQ(Pacing().GetCurrentState(), InterstitialAdConditionState::FirstInterstitialReadyToShow);
}

TEST_F(RemoteConfigComponentTest, FailuresAndBadRepliesKeepTheDefaultsAndRaiseNothing) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  // The 500 reply carries a well-formed body, so its 5 must be refused for the status alone. The
  // malformed body lacks its closing brace.
  const Case cases[] = {
      {"server error", 500, R"({"InterstitialAdCd": 5})"},
      {"not found", 404, ""},
      {"malformed body", 200, R"({"InterstitialAdCd": 5)"},
      {"not an object", 200, "[5]"},
      {"plain text", 200, "InterstitialAdCd=5"},
  };
  for (const Case& c : cases) {
    server.Reply(c.status, c.body);
    // A new capture for each case, opened before the launch, so the single warning expected below
    // belongs to this case.
    vengine::ScopedLogCapture log;
    Launch();
    ASSERT_TRUE(RequestDone()) << c.name;
    world.Frame();
    EXPECT_EQ(changes, 0) << c.name;
    EXPECT_FALSE(GameEntry::RemoteConfig->IsRemoteConfigsReady()) << c.name;
    // Asking with 99 tells the two defaults apart: 60 is the registered one, 99 would mean the key
    // was unknown.
    EXPECT_EQ(GameEntry::RemoteConfig->GetIntValue("InterstitialAdCd", 99), 60) << c.name << ": the registered default";
    EXPECT_EQ(Pacing().DelayBetween(), 60) << c.name;
    EXPECT_EQ(log.Count(vengine::LogLevel::Warning), 1) << c.name;
  }

  // Nobody listening on the port at all.
  SetUrl("http://127.0.0.1:1/config");
  Launch();
  ASSERT_TRUE(RequestDone());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(GameEntry::RemoteConfig->GetIntValue("InterstitialAdUnlockPlayCount", 9), 2);
}

TEST_F(RemoteConfigComponentTest, AnUnreadableServerValueGivesTheCallersDefault) {
  server.Reply(200, R"({"InterstitialAdCd": "soon", "Big": 4294967341})");
  Launch();
  ASSERT_TRUE(world.FramesUntilWithin([&] { return changes == 1; }));
  // Opened only after the change has been handled, so the handler's own failed read of "soon" is
  // not counted and the one error comes from the next line.
  vengine::ScopedLogCapture log;
  EXPECT_EQ(GameEntry::RemoteConfig->GetIntValue("InterstitialAdCd", 60), 60);
  EXPECT_EQ(log.Count(vengine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("InterstitialAdCd"));
  EXPECT_EQ(Pacing().DelayBetween(), 60) << "the change handler read the default too";
  // 4294967341 is 4294967296 (2 to the 32nd) plus 45, so 45 remains.
  EXPECT_EQ(GameEntry::RemoteConfig->GetIntValue("Big", 0), 45) << "a 64-bit value is narrowed to its low 32 bits";
  EXPECT_EQ(GameEntry::RemoteConfig->GetStringValue("Missing", "x"), "x");
}

TEST(RemoteConfigDefaultsTest, DefaultsParseByTypeAndBothBackendsAnswerThem) {
  const std::vector<RemoteConfigItem> items = {
      {"InterstitialAdCd", ConfigValueDataType::Int, "45"}, {"Broken", ConfigValueDataType::Int, "abc"},
      {"Ratio", ConfigValueDataType::Double, "0.25"},       {"Flag", ConfigValueDataType::Boolean, "TRUE"},
      {"Off", ConfigValueDataType::Boolean, "yes"},         {"Name", ConfigValueDataType::String, "velmora"},
      {"InterstitialAdCd", ConfigValueDataType::Int, "7"},
  };
  std::vector<std::string> errors;
  const auto defaults = RemoteConfigComponent::GetDefaultValues(items, &errors);
  // Only the repeated key is reported; the unparsable "abc" is not.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("InterstitialAdCd"), std::string::npos);
  EXPECT_EQ(std::get<int>(defaults.at("InterstitialAdCd")), 45) << "the first value is kept";
  // A broken number is stored as 0 and counts as a known default, which is why both backends below
  // answer 0 for it and not the caller's 60.
  EXPECT_EQ(std::get<int>(defaults.at("Broken")), 0);
  EXPECT_DOUBLE_EQ(std::get<double>(defaults.at("Ratio")), 0.25);
  EXPECT_TRUE(std::get<bool>(defaults.at("Flag")));
  EXPECT_FALSE(std::get<bool>(defaults.at("Off")));

  FirebaseRemoteConfigManager firebase(defaults, "");
  EditorRemoteConfigManager editor(defaults);
  // The casts give both pointers one type, which the braced list needs for its element type to be
  // deduced.
  for (BaseRemoteConfigManager* m : {static_cast<BaseRemoteConfigManager*>(&firebase), static_cast<BaseRemoteConfigManager*>(&editor)}) {
    EXPECT_EQ(m->GetIntValue("InterstitialAdCd", 60), 45);
    EXPECT_EQ(m->GetIntValue("Broken", 60), 0);
    EXPECT_DOUBLE_EQ(m->GetDoubleValue("Ratio", 1.0), 0.25);
    EXPECT_TRUE(m->GetBooleanValue("Flag", false));
    EXPECT_EQ(m->GetStringValue("Name", ""), "velmora");
    EXPECT_EQ(m->GetIntValue("Unknown", 8), 8);
  }
  bool initialised = false;
  editor.OnConfigInitialized.push_back([&] { initialised = true; });
  // The handler must be in place beforehand, because the event is raised inside this call, with no
  // frame in between. The Firebase manager is never initialised here: it answers defaults but is
  // not ready.
  editor.InitConfig();
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(editor.IsRemoteConfigsReady());
  EXPECT_FALSE(firebase.IsRemoteConfigsReady());
}
