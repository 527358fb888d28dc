// Scoring of a run and the run's measures, driven with a scripted vehicle.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "game/run/GameController.h"
#include "game/run/GameScore.h"
#include "game/world/CameraController.h"
#include "game/world/FollowCamera.h"
#include "game/world/BackgroundController.h"

using namespace Velmora;

namespace {

// Feeds the run's scoring with scripted input and checks the measures, camera limits and parallax
// around it. Scripted replaces the vehicle with two plain fields and collects every gold payment
// in order, so a test sets the fields, advances the score and reads `paid`. Air time is scored in
// UpdateFrame and rotation in UpdateStep, both with a time step the test picks, while the level
// bonus is a routine that moves only when the world ticks. The remaining tests need no Scripted.
struct Scripted {
  vengine::World world;
  vengine::Component* host = world.CreateObject("Host")->AddComponent<vengine::Component>();
  GameScore score{*host};
  bool airborne = false;
  float spin = 0.0f;
  std::vector<int> paid;
  Scripted() {
    // These callbacks hold `this`, so a Scripted must stay where it was built; a copy's score
    // would still read the original's fields.
    score.IsAirborne = [this] { return airborne; };
    score.AngularVelocity = [this] { return spin; };
    score.AddGold = [this](int gold) { paid.push_back(gold); };
  }
  int Total() const {
    int t = 0;
    for (int g : paid) t += g;
    return t;
  }
};

}  // namespace

TEST(GameScoreTest, AirTimePaysGrowingTicksUpToTheCap) {
  Scripted s;
  s.airborne = true;
  const float dt = 0.01f;
  std::vector<std::pair<float, int>> cumulative;  // (time, total) whenever a tick paid
  float t = 0.0f;
  // 1300 steps of 0.01 s make 13 s in the air, far beyond the tenth payment at about 2.5 s, so the
  // cap is reached as well.
  for (int i = 0; i < 1300; ++i) {
    t += dt;
    const int before = s.Total();
    s.score.UpdateFrame(GameState::Started, dt);
    if (s.Total() != before) cumulative.emplace_back(t, s.Total());
  }
  // Running totals: four payments of 5, four of 10, then 20 each, which gives 20, 60 and 100 at
  // the ends of those groups.
  const std::vector<int> expected = {5, 10, 15, 20, 30, 40, 50, 60, 80, 100};
  ASSERT_GE(cumulative.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cumulative[i].second, expected[i]);
    // The first payment comes on the first step past 0.7 s and the others 0.2 s apart, so tick 9
    // is due at 2.51 s. The tolerance covers the step size and the rounding in the summed time.
    EXPECT_NEAR(cumulative[i].first, 0.71f + 0.2f * static_cast<float>(i), 0.02f) << "tick " << i;
  }
  EXPECT_EQ(s.score.AirTimeScorePerRound(), GameScore::MaxAirTimeScorePerRound) << "the phase stops at its cap";
  s.airborne = false;
  // The phase's tick index and score are checked after this grounded frame, which closes the
  // phase.
  s.score.UpdateFrame(GameState::Started, dt);
  EXPECT_EQ(s.score.AirTimeCount, 8) << "the phase adds the tick index it reached";
  EXPECT_EQ(s.score.AirTimeScore, GameScore::MaxAirTimeScorePerRound);
}

TEST(GameScoreTest, ExactlyFirstAirTimePaysNothing) {
  Scripted s;
  s.airborne = true;
  // The threshold itself does not pay; the time has to exceed 0.7 s.
  s.score.UpdateFrame(GameState::Started, 0.7f);
  EXPECT_TRUE(s.paid.empty());
  s.score.UpdateFrame(GameState::Initialized, 1.0f);
  EXPECT_TRUE(s.paid.empty()) << "nothing is scored before the run starts";
}

TEST(GameScoreTest, FlipsBackFlipsAndNeckFlips) {
  Scripted s;
  const float step = 0.02f;
  auto turn = [&](float degrees, GameState state) {
    // Dividing by the step makes one UpdateStep turn exactly the wanted angle: -370 degrees in
    // 0.02 s is a spin of -18500 per second.
    s.spin = degrees / step;
    s.score.UpdateStep(state, step);
  };
  turn(-370.0f, GameState::Started);
  EXPECT_EQ(s.score.FlipTimes, 1);
  // A counted turn takes 360 off and keeps the rest: -370 leaves -10, then +20 gives 10, then +355
  // makes 365, which is a back flip with 5 left. The sign decides between flip and back flip.
  EXPECT_NEAR(s.score.FlipRotation(), -10.0f, 1e-3);
  turn(20.0f, GameState::Started);
  EXPECT_NEAR(s.score.FlipRotation(), 10.0f, 1e-3);
  turn(355.0f, GameState::Started);
  EXPECT_EQ(s.score.BackFlipTimes, 1);
  EXPECT_NEAR(s.score.FlipRotation(), 5.0f, 1e-3);
  EXPECT_EQ(s.Total(), 600);
  turn(-730.0f, GameState::GameOver);
  EXPECT_EQ(s.score.NeckFlipTimes, 1) << "one full turn counted per step";
  EXPECT_EQ(s.score.FlipTimes, 1) << "no flips after the run ended";
  EXPECT_EQ(s.paid.back(), GameScore::NeckFlipAddScore);
}

TEST(GameScoreTest, LevelBonusIsCountedUpInSteps) {
  Scripted s;
  s.host->StartRoutine(s.score.UpdateDistanceScore(1, 1));
  // 400 ticks of 0.02 s give the routine 8 s, enough for all ten payments.
  for (int i = 0; i < 400; ++i) s.world.Tick(0.02f);
  EXPECT_EQ(s.paid, std::vector<int>(10, 50)) << "500 in ten steps of 50";
  s.paid.clear();
  s.host->StartRoutine(s.score.UpdateDistanceScore(1, 2));
  for (int i = 0; i < 400; ++i) s.world.Tick(0.02f);
  EXPECT_EQ(s.paid, std::vector<int>(6, 50)) << "the next level pays 300 in six steps";
  s.score.Reset();
  // 500 from the first level plus 300 from the second.
  EXPECT_EQ(s.score.DistanceScore, 800) << "a reset keeps the level bonus accounted for";
}

TEST(RunMeasuresTest, DistanceAndAnalyticsTexts) {
  vengine::World world;
  auto* run = world.CreateObject("Run")->AddComponent<GameController>();
  EXPECT_NEAR(run->DistanceAt(run->StartPoint().x + 100.0f), 131.0f, 1e-3);
  // Stretches are numbered from 1, so a distance of 0 already lies in the first.
  EXPECT_EQ(GameController::DistanceStretch(250.7f), 3);
  EXPECT_EQ(GameController::DistanceStretch(0.0f), 1);
  EXPECT_EQ(GameController::DurationText(12.5f), "12.500");
}

TEST(CameraControllerTest, SizeStepAndScreenOffsetClamp) {
  EXPECT_NEAR(CameraController::EaseSize(5.0f, 4.0f, 1.0f / 60.0f), 4.988f, 1e-3);
  vengine::World world;
  auto* cameraObject = world.CreateObject("Camera");
  auto* rig = cameraObject->AddComponent<FollowCamera>();
  auto* controller = world.CreateObject("Controller")->AddComponent<CameraController>();
  controller->SetRig(rig, nullptr, nullptr);
  rig->ScreenX = 0.9f;
  controller->SetScreenOffset(true, 0.0f);
  EXPECT_FLOAT_EQ(rig->ScreenX, 0.25f) << "clamped into 0.15 .. 0.25 whatever the scene set";
  // Repeated calls move the offset step by step until the lower limit holds it.
  for (int i = 0; i < 200; ++i) controller->SetScreenOffset(true, 100.0f);
  EXPECT_FLOAT_EQ(rig->ScreenX, 0.15f);
}

TEST(ParallaxEffectTest, LayerJumpsOneWidthPerTwoWidthsOfCameraTravel) {
  vengine::World world;
  auto* camera = world.CreateObject("Camera");
  auto* layer = world.CreateObject("Layer")->AddComponent<ParallaxEffect>();
  layer->_parallaxSpeedX = 0.5f;
  layer->_spriteSizeX = 20.0f;
  layer->_cameraTransform = &camera->transform();
  // One tick before StartX() is first read, so that start-up work is not mistaken for a jump.
  world.Tick(0.016f);
  std::vector<float> jumps;
  float last = layer->StartX();
  for (int x = 0; x <= 130; ++x) {
    camera->transform().SetPosition(vengine::Vector2{static_cast<float>(x), 0});
    world.Tick(0.016f);
    if (layer->StartX() != last) {
      jumps.push_back(static_cast<float>(x));
      EXPECT_FLOAT_EQ(layer->StartX() - last, 20.0f);
      last = layer->StartX();
    }
  }
  ASSERT_GE(jumps.size(), 2u);
  // At speed 0.5 the layer falls behind the camera by half the distance travelled, so a width of
  // 20 is used up every 40 units. The gap is compared because the first jump depends on where the
  // layer starts.
  EXPECT_FLOAT_EQ(jumps[1] - jumps[0], 40.0f);
}
