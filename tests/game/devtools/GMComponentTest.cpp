// Developer mode: who may open the overlay, the endpoint probe, the overlay's commands and the
// tuning record.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/ConfigComponent.h"
#include "engine/framework/MiscComponents.h"
#include "engine/framework/WebRequestComponent.h"
#include "game/app/GameEntry.h"
#include "game/data/ProgressionTestWorld.h"
#include "game/devtools/GMComponent.h"
#include "game/devtools/GMView.h"

namespace Velmora::testing {
namespace {

/// A loopback developer endpoint answering "/version" with the given status.
class VersionServer {
 public:
  // Answers any request for the version with the chosen status but the same body, so that the
  // status alone tells a good probe from a failed one. It returns only once the server is running.
  explicit VersionServer(int status) {
    _server.Get("/version", [status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content("{\"version\":\"1.0.0\"}", "application/json");
    });
    // Binding comes before the thread starts, so the system has already picked a free port and Url
    // is valid as soon as the constructor ends.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~VersionServer() {
    // Stopping makes the listening call return. Without it the join would wait forever, and
    // destroying a thread that was not joined would end the program.
    _server.stop();
    _thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
};

/// The progression components plus the developer pieces: configuration, web requests, the
/// debugger switch and the GM component.
class GMWorld : public ProgressionWorld {
 public:
  // The order matters: the developer components are created and configured first, then looked up
  // by GameEntry, then given their data, and a last frame starts them. An empty endpoint is
  // written to the configuration as an empty text.
  explicit GMWorld(bool enable, std::string endpoint = {}) {
    vengine::SceneObject* dev = world().CreateObject("Dev");
    auto* config = dev->AddComponent<vengine::ConfigComponent>();
    std::string error;
    EXPECT_TRUE(config->ParseConfig(nlohmann::json{{GMComponent::EndpointConfigKey, endpoint}}.dump(), error)) << error;
    dev->AddComponent<vengine::WebRequestComponent>();
    Debugger = dev->AddComponent<vengine::DebuggerComponent>();
    GM = dev->AddComponent<GMComponent>();
    // Set before the components are initialised and started, so they see the chosen build mode
    // from the beginning.
    GM->SetEnable(enable);
    GameEntry::InitBuiltinComponents();
    GameEntry::InitCustomComponents();
    InitData();
    Frame();  // components start: the success subscription is made
  }
  /// Frames until `done` or 5 s of real time.
  template <typename F>
  bool FramesUntil(F done) {
    // Limited by real time and not by a number of frames, because the answer comes from a real
    // server on another thread.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frame();
      // Gives the server and the request time to progress between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asks once more, so a condition met right at the deadline still counts.
    return done();
  }
  vengine::DebuggerComponent* Debugger = nullptr;
  GMComponent* GM = nullptr;
};

TEST(GMComponentTest, IsOpenGMFromTheBuildOrTheDevice) {
  struct Case {
    bool enable;
    bool storedUser;
    bool open;
  };
  for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}, Case{true, true, true}}) {
    GMWorld w(c.enable);
    // Stored after the world is built, so IsOpenGM has to look at the setting when it is called.
    if (c.storedUser) w.Settings->SetBool(GMComponent::GMUserKey, true);
    EXPECT_EQ(w.GM->IsOpenGM(), c.open) << "enable " << c.enable << ", GMUser " << c.storedUser;
    // The stored mark opens the overlay but does not alter the build's own switch.
    EXPECT_EQ(w.GM->Enable(), c.enable);
  }
}

TEST(GMComponentTest, EndpointAnswerOpensTheOverlayAndMarksTheDevice) {
  VersionServer server(200);
  GMWorld w(true, server.Url());
  w.GM->Init();
  // The overlay opens in a later frame, when the answer has arrived, so the test has to keep the
  // world running.
  ASSERT_TRUE(w.FramesUntil([&] { return w.GM->IsShowView(); }));
  EXPECT_TRUE(w.Settings->GetBool(GMComponent::GMUserKey, false));
  EXPECT_TRUE(w.Debugger->ActiveWindow());
  GMView* view = w.GM->View();
  ASSERT_NE(view, nullptr);
  // Automatic opening shows every section of the reduced-mode list.
  EXPECT_FALSE(view->IsHidePart());
  EXPECT_FALSE(w.GM->IsHidePart());
  for (const auto& o : view->HideObjects()) EXPECT_TRUE(o->activeSelf()) << o->name();
  // The device stays marked after a relaunch.
  w.Reopen();
  EXPECT_TRUE(w.Settings->GetBool(GMComponent::GMUserKey, false));
}

// Each case fails one condition: a status of 500 with developer mode on, or a good answer with it
// off. Neither may mark the device, since the mark would open the overlay on later launches.
TEST(GMComponentTest, FailedProbeOrABuildWithoutDeveloperModeChangesNothing) {
  struct Case {
    int status;
    bool enable;
  };
  for (const Case c : {Case{500, true}, Case{200, false}}) {
    VersionServer server(c.status);
    GMWorld w(c.enable, server.Url());
    w.GM->Init();
    // The request completes one way or the other; afterwards nothing has opened.
    for (int i = 0; i < 200; ++i) {
      w.Frame();
      // With nothing to wait for, the loop simply allows at least 400 ms in total for the answer
      // to arrive.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(w.GM->IsShowView()) << c.status << " " << c.enable;
    EXPECT_FALSE(w.Settings->HasSetting(GMComponent::GMUserKey)) << c.status << " " << c.enable;
    EXPECT_FALSE(w.Debugger->ActiveWindow());
  }
}

TEST(GMComponentTest, OpenTwiceAndCloseWithoutOverlayDoNothing) {
  GMWorld w(true);
  w.GM->CloseGM();  // nothing open
  EXPECT_FALSE(w.GM->IsShowView());
  EXPECT_FALSE(w.Debugger->ActiveWindow());

  w.GM->OpenGM(false);
  GMView* first = w.GM->View();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsHidePart());  // opened by hand: reduced mode
  for (const auto& o : first->HideObjects()) EXPECT_FALSE(o->activeSelf());
  // The argument asks for the full view, but an open overlay keeps both its object and its reduced
  // mode.
  w.GM->OpenGM(true);
  EXPECT_EQ(w.GM->View(), first);
  EXPECT_TRUE(first->IsHidePart());

  w.GM->CloseGM();
  EXPECT_FALSE(w.GM->IsShowView());
  EXPECT_EQ(w.GM->View(), nullptr);
  EXPECT_FALSE(w.Debugger->ActiveWindow());
  // The view pointer is cleared at once, while the scene object is looked for only after a frame
  // has passed.
  w.Frame();
  EXPECT_EQ(w.world().Find("GMView"), nullptr);
  w.GM->OpenGM(true);
  EXPECT_NE(w.GM->View(), nullptr);
  EXPECT_TRUE(w.Debugger->ActiveWindow());
}

TEST(GMComponentTest, AddGoldTwiceAndUpgradeAllParts) {
  GMWorld w(true);
  w.GM->OpenGM(false);
  GMView* view = w.GM->View();
  // The difference is compared, so the test does not depend on the starting gold.
  const int before = w.Currency->Get(CurrencyType::Gold);
  view->AddGold();
  view->AddGold();
  EXPECT_EQ(w.Currency->Get(CurrencyType::Gold), before + 2 * GMView::AddGoldAmount);

  view->UpgradeAllParts();
  const VehicleInfo* selected = w.Vehicle->GetSelectedVehicle();
  ASSERT_NE(selected, nullptr);
  for (const VehiclePartInfo& part : selected->VehiclePartList) {
    EXPECT_EQ(w.Vehicle->GetVehiclePartLevel(selected->Id, part.Id), part.MaxLevel) << part.Id;
    EXPECT_EQ(w.Vehicle->GetVehiclePartUsedLevel(selected->Id, part.Id), part.MaxLevel) << part.Id;
  }
}

TEST(GMComponentTest, TuningRecordFromThePartLevelsAndTheTemplateMasses) {
  GMWorld w(true);
  w.GM->OpenGM(false);  // the selected vehicle (1, the Jeep) gets its record
  // Opening the overlay created the record; the test does not call InitVehicleParam for it.
  const VehicleTestData* data = w.GM->TestData();
  ASSERT_NE(data, nullptr);
  // Level 1 of the engine (100,300 / 40,80 / 0.1,0.2) and of the suspension (0.3,0.7 / 4,8 / -0.3,-0.5).
  EXPECT_FLOAT_EQ(data->MotorSpeed, 100.0f);
  EXPECT_FLOAT_EQ(data->MaxMotorTorque, 40.0f);
  EXPECT_FLOAT_EQ(data->Acceleration, 0.1f);
  EXPECT_FLOAT_EQ(data->DampingRatio, 0.3f);
  EXPECT_FLOAT_EQ(data->Frequency, 4.0f);
  EXPECT_FLOAT_EQ(data->SuspensionHeight, -0.3f);
  // The Jeep template: wheels 1, driver body 0.5, head 0.2, a body built from its density.
  EXPECT_FLOAT_EQ(data->FrontWheelWeight, 1.0f);
  EXPECT_FLOAT_EQ(data->BackWheelWeight, 1.0f);
  EXPECT_FLOAT_EQ(data->BodyWeight, 0.5f);
  EXPECT_FLOAT_EQ(data->HeadWeight, 0.2f);
  EXPECT_GT(data->CarWeight, 1.0f);
  // Only once: a later vehicle does not replace the record.
  VehicleInfo other = *w.Vehicle->GetSelectedVehicle();
  // The copy is raised to the highest levels, where the engine would give 300. The record still
  // showing 100 proves that the second call was ignored.
  for (auto& part : other.VehiclePartList) part.Level = part.MaxLevel;
  w.GM->InitVehicleParam(other);
  EXPECT_FLOAT_EQ(w.GM->TestData()->MotorSpeed, 100.0f);
}

// First checks the parser on its own, then follows a value from a field into the tuning record and
// back into the text.
TEST(GMComponentTest, TuningFieldsParseTheirTextAndRefill) {
  struct Case {
    const char* text;
    float value;
  };
  // Surrounding spaces, a sign and an exponent are accepted, but the whole text has to be a finite
  // number. "12abc" therefore gives 0 and not 12, and a decimal comma is refused too.
  for (const Case c : {Case{"12.5", 12.5f}, Case{" 3 ", 3.0f}, Case{"+4", 4.0f}, Case{"-0.25", -0.25f}, Case{"1e3", 1000.0f},
                       Case{"abc", 0.0f}, Case{"12abc", 0.0f}, Case{"", 0.0f}, Case{"inf", 0.0f}, Case{"1,5", 0.0f}}) {
    EXPECT_FLOAT_EQ(GMView::ParseField(c.text), c.value) << "'" << c.text << "'";
  }

  GMWorld w(true);
  w.GM->OpenGM(true);
  GMView* view = w.GM->View();
  w.Frame();  // the overlay starts: InitData
  EXPECT_FALSE(view->VehiclePanel()->activeSelf());
  EXPECT_EQ(view->FieldText(0), "");  // not filled while the tuning panel is off

  // Turning the panel on is what fills the fields from the record, so field 0 now shows the motor
  // speed of 100.
  view->ToggleVehicle();
  EXPECT_TRUE(w.GM->UsedCustomVehicleData);
  EXPECT_TRUE(view->VehiclePanel()->activeSelf());
  EXPECT_EQ(view->FieldText(0), "100");
  EXPECT_EQ(view->FieldText(10), "0.1");

  view->OnFieldChanged(0, "250");
  EXPECT_FLOAT_EQ(w.GM->TestData()->MotorSpeed, 250.0f);
  // Text that is not a number writes 0 to the record; the earlier 250 is not kept.
  view->OnFieldChanged(0, "abc");
  EXPECT_FLOAT_EQ(w.GM->TestData()->MotorSpeed, 0.0f);
  view->OnFieldChanged(9, "0.75");
  EXPECT_FLOAT_EQ(w.GM->TestData()->BodyWeight, 0.75f);
  // Refills the texts from the record, which is why field 0 shows "0" and no longer what was
  // typed.
  view->InitVehicleData();
  EXPECT_EQ(view->FieldText(0), "0");
  EXPECT_EQ(view->FieldText(9), "0.75");

  view->ToggleVehicle();
  EXPECT_FALSE(w.GM->UsedCustomVehicleData);
  EXPECT_FALSE(view->VehiclePanel()->activeSelf());
}

TEST(GMComponentTest, SwitchesReadOutAndReducedMode) {
  GMWorld w(true);
  // Set before the overlay exists, to show that the view takes over the component's state and does
  // not reset it.
  w.GM->IsInvincible = true;
  w.GM->OpenGM(true);
  GMView* view = w.GM->View();
  w.Frame();
  EXPECT_TRUE(view->InvincibleSwitch());  // InitData takes the component's switches
  EXPECT_FALSE(view->InfiniteFuelSwitch());
  EXPECT_FALSE(view->Content()->activeSelf());  // hidden whenever the overlay is enabled
  // From here the direction is reversed: the view's switches write to the component.
  view->SetInfiniteFuelSwitch(true);
  view->SetInvincibleSwitch(false);
  EXPECT_TRUE(w.GM->IsInfiniteFuel);
  EXPECT_FALSE(w.GM->IsInvincible);

  EXPECT_FALSE(view->VehicleState()->activeSelf());
  view->ToggleVehicleState();
  EXPECT_TRUE(view->VehicleState()->activeSelf());
  view->ToggleVehicleState();
  EXPECT_FALSE(view->VehicleState()->activeSelf());
  std::string text = "old";
  // The old text is replaced, not extended, and the negative motor speed of −1200 is shown without
  // its sign.
  GMView::FormatVehicleState(text, 4.5f, 1036.25f, -1200.0f, 8.0f, 0.1f);
  EXPECT_EQ(text, "时间：4.5s\nRPM: 1036.25\n最大转速：1200\n速度：8\n高度：0.1");
  // No run: the read-out stays empty.
  w.Frame();
  EXPECT_EQ(view->VehicleStateText(), "");

  // Hiding and showing must change the component's flag and the listed objects together, in both
  // directions.
  view->SetHide(true);
  EXPECT_TRUE(w.GM->IsHidePart());
  for (const auto& o : view->HideObjects()) EXPECT_FALSE(o->activeSelf());
  view->SetHide(false);
  EXPECT_FALSE(w.GM->IsHidePart());
  for (const auto& o : view->HideObjects()) EXPECT_TRUE(o->activeSelf());
}

}  // namespace
}  // namespace Velmora::testing
