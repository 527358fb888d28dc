/*
 * Runs small procedures through a state machine that moves between them, traces each hook and
 * checks the resulting order. Launch moves to Game from its enter step, and Game moves to Settle
 * from its update step once a delay has run down. Changes requested from a leave step, from a
 * procedure that is no longer current or from outside the machine are refused and logged.
 * Procedures hand values to one another through named data stored in the manager.
 */
#include "engine/framework/ProcedureManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace vengine {
namespace testprocs {

// Points at the running fixture's list. TearDown clears it before the procedures are destroyed, so
// Trace must accept null.
std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
  if (g_trace) g_trace->push_back(std::move(s));
}

// Declared early because procedures name later ones as the target of a change.
class ProcedureSettle;
class ProcedureGame;
class ProcedureStuck;

// Leaves from its enter step, like a procedure that only prepares data.
class ProcedureLaunch final : public ProcedureBase {
 protected:
  void OnInit(ProcedureOwner&) override { Trace("init Launch"); }
  void OnEnter(ProcedureOwner& owner) override {
    Trace("enter Launch");
    // Stored before the change so that the next procedure can already read it when it is entered.
    // The literal is kept as a std::string, which is how the test reads it back.
    owner.SetData("NextSceneId", "Game");
    ChangeState<ProcedureGame>(owner);
  }
  void OnLeave(ProcedureOwner&, bool isShutdown) override { Trace(isShutdown ? "shutdown Launch" : "leave Launch"); }
};

// Counts down frame time, then leaves from its update step.
class ProcedureGame final : public ProcedureBase {
 public:
  float delayToSettle = 0.0f;
  bool tryTwice = false;

 protected:
  void OnEnter(ProcedureOwner&) override {
    Trace("enter Game");
    // Set on entry, so coming back to this procedure starts a full second again.
    delayToSettle = 1.0f;
  }
  void OnUpdate(ProcedureOwner& owner, float elapse, float) override {
    // Tested before the subtraction, so the procedure leaves on the update after the delay runs
    // out, not on the one that uses it up.
    if (delayToSettle <= 0.0f) {
      ChangeState<ProcedureSettle>(owner);
      if (tryTwice) ChangeState<ProcedureGame>(owner);  // no longer current: refused
      return;
    }
    delayToSettle -= elapse;
  }
  void OnLeave(ProcedureOwner&, bool isShutdown) override { Trace(isShutdown ? "shutdown Game" : "leave Game"); }
};

class ProcedureSettle final : public ProcedureBase {
 public:
  std::string Name() const override { return "ProcedureSettle"; }
  // A change asked for from outside the machine's own steps.
  bool ChangeFromOutside(ProcedureOwner& owner) { return ChangeState<ProcedureGame>(owner); }

 protected:
  void OnEnter(ProcedureOwner&) override { Trace("enter Settle"); }
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override {
    Trace(isShutdown ? "shutdown Settle" : "leave Settle");
    // Runs on shutdown as well, so each test that captures the log while Settle is left must
    // expect one error from here.
    ChangeState<ProcedureGame>(owner);  // from leave: refused
  }
  void OnDestroy(ProcedureOwner&) override { Trace("destroy Settle"); }
};

}  // namespace testprocs

namespace {
using namespace testprocs;

class ProcedureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    // Set before any procedure starts, so the first entry is observed too. The view is copied into
    // a string and stays valid after the call.
    procedures.SetOnProcedureEntered([this](std::string_view name) { entered.emplace_back(name); });
    ASSERT_TRUE(procedures.Initialize(std::make_unique<ProcedureLaunch>(), std::make_unique<ProcedureGame>(),
                                      std::make_unique<ProcedureSettle>()));
  }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
  std::vector<std::string> entered;
  // Declared last and so destroyed first, while the lists its callbacks write to still exist.
  ProcedureManager procedures;
};

TEST_F(ProcedureManagerTest, FlowFromEnterAndUpdateWithObserverAndShutdown) {
  // Launch requests its change while being entered, so Game is already current when this call
  // returns.
  ASSERT_TRUE(procedures.StartProcedure<ProcedureLaunch>());
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<ProcedureGame>());
  EXPECT_EQ(procedures.GetData<std::string>("NextSceneId"), "Game");

  // Ten steps of 0.1 s only use up the delay. Two more follow because rounding may leave a tiny
  // positive rest: then the eleventh subtracts once more and the twelfth leaves.
  for (int i = 0; i < 10; ++i) procedures.Update(0.1f, 0.1f);
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<ProcedureGame>()) << "1 s not yet counted down";
  procedures.Update(0.1f, 0.1f);
  procedures.Update(0.1f, 0.1f);
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<ProcedureSettle>());

  {
    ScopedLogCapture log;
    procedures.Shutdown();
    // The shutdown leaves Settle, whose leave step asks for Game; that request is the one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "change from OnLeave is refused";
  }
  EXPECT_EQ(procedures.CurrentProcedure(), nullptr);
  EXPECT_EQ(entered, (std::vector<std::string>{"ProcedureLaunch", "ProcedureGame", "ProcedureSettle"}));
  EXPECT_EQ(trace, (std::vector<std::string>{"init Launch", "enter Launch", "leave Launch", "enter Game", "leave Game",
                                             "enter Settle", "shutdown Settle", "destroy Settle"}));
}

TEST_F(ProcedureManagerTest, ChangesRequestedOutsideOwnStepsAreRefused) {
  ASSERT_TRUE(procedures.StartProcedure<ProcedureLaunch>());
  auto* game = procedures.GetProcedure<ProcedureGame>();
  game->tryTwice = true;
  ScopedLogCapture log;
  for (int i = 0; i < 12; ++i) procedures.Update(0.1f, 0.1f);
  ASSERT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<ProcedureSettle>());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "second change after leaving is refused";

  // Settle is current, but it is not inside its enter or update step, so being current is not
  // enough. This adds the second error.
  EXPECT_FALSE(procedures.GetProcedure<ProcedureSettle>()->ChangeFromOutside(procedures.Owner()));
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<ProcedureSettle>());
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("outside its own enter or update step"));
}

TEST_F(ProcedureManagerTest, StartErrorsAndRegistry) {
  // Never passed to Initialize, so starting it fails with an error and it is not found in the
  // registry.
  struct ProcedureUnknown final : ProcedureBase {};
  ScopedLogCapture log;
  EXPECT_FALSE(procedures.StartProcedure<ProcedureUnknown>());
  EXPECT_FALSE(procedures.HasProcedure<ProcedureUnknown>());
  EXPECT_TRUE(procedures.HasProcedure<ProcedureSettle>());
  EXPECT_EQ(procedures.GetProcedure<ProcedureGame>()->Name(), "ProcedureGame");
  ASSERT_TRUE(procedures.StartProcedure<ProcedureSettle>());
  EXPECT_FALSE(procedures.StartProcedure<ProcedureGame>()) << "already running";
  // One error for the unregistered procedure and one for starting while another is running.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(ProcedureDataTest, VariantValuesAndTypeMismatch) {
  ProcedureManager procedures;
  procedures.SetData("NextSceneId", std::string("Game"));
  procedures.SetData("Count", 3);
  procedures.SetData("Scale", 0.5f);
  procedures.SetData("Flag", true);
  EXPECT_EQ(procedures.GetData<int>("Count"), 3);
  EXPECT_EQ(procedures.GetData<float>("Scale"), 0.5f);
  EXPECT_EQ(procedures.GetData<bool>("Flag"), true);
  // An empty string is still a stored value, so HasData stays true.
  procedures.SetData("NextSceneId", std::string());
  EXPECT_EQ(procedures.GetData<std::string>("NextSceneId"), "");
  EXPECT_TRUE(procedures.HasData("NextSceneId"));
  {
    ScopedLogCapture log;
    // Types must match exactly: the float 0.5 is not converted to int, and the mismatch is logged
    // as well as returned as nullopt.
    EXPECT_EQ(procedures.GetData<int>("Scale"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  EXPECT_EQ(procedures.GetData<int>("Missing"), std::nullopt);
  EXPECT_TRUE(procedures.RemoveData("Count"));
  EXPECT_FALSE(procedures.HasData("Count"));
  EXPECT_FALSE(procedures.RemoveData("Count"));
}

}  // namespace
}  // namespace vengine
