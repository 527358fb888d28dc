// The in-game view's pedals, fuel warning and needles, the distance ruler and the balances.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/framework/EventComponent.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/events/GameEvents.h"
#include "game/data/MapInfo.h"
#include "game/ui/framework/FormWorld.h"
#include "game/ui/game/DistanceProgress.h"
#include "game/ui/game/GameView.h"
#include "game/ui/game/GoldBar.h"

namespace Velmora::test {
namespace {

// SDL gives touch positions as fractions of the window from 0 to 1, not as pixels. The finger id
// is what ties a later lift to its press.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Opens the real in-game view in a headless world and feeds it from a private input state, so a
// test decides exactly which events belong to which frame.
class GameViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp still runs TearDown, which is why TearDown touches nothing that depends on
    // the platform.
    if (!world.ui.platform) GTEST_SKIP() << "no headless platform";
    world.root->AddComponent<vengine::EventComponent>();
    // The event component is in place before the view opens, so it is available to whatever the
    // view does while opening.
    GameEntry::Event = world.root->GetComponent<vengine::EventComponent>();
    UIExtension::RegisterForm(GameView::FormName, &GameView::Build);
    // Hands the view a pointer to a fixture member. TearDown clears it before that member is
    // destroyed.
    GameView::SetInputSource(&input);
    UIExtension::OpenUI(*world.manager, GameView::FormName, "Default", false, false);
    // Gives the form two frames to open before its logic is looked up.
    world.Step(2);
    vengine::UIForm* form = UIExtension::GetUIForm(*world.manager, GameView::FormName);
    view = form ? dynamic_cast<GameView*>(form->Logic()) : nullptr;
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override { GameView::SetInputSource(nullptr); }

  // The order matters: BeginFrame starts the new input frame, the events fill it, and the world
  // step then lets the view read it. An empty list makes a frame in which nothing new happens.
  void Frame(std::initializer_list<SDL_Event> events) {
    input.BeginFrame();
    for (const SDL_Event& e : events) input.HandleEvent(e);
    world.Step();
  }

  FormWorld world;
  vengine::InputState input;
  GameView* view = nullptr;
};

TEST_F(GameViewTest, LiftingTheFirstTouchReleasesGasButKeepsTheBrake) {
  // Finger positions are scaled by this size: 0.9 and 0.8 become 1728 and 864.
  input.SetDrawableSize({1920, 1080});
  Frame({Finger(SDL_FINGERDOWN, 11, 0.9f, 0.8f), Finger(SDL_FINGERDOWN, 12, 0.1f, 0.8f)});
  // The pedals are pressed through the view's methods and not by hitting buttons, so the test
  // covers the release logic alone.
  view->Gas(true);
  view->Brake(true);
  Frame({});
  EXPECT_TRUE(view->IsPressGas());
  EXPECT_TRUE(view->IsPressBrake());
  // The first finger lifts while the second still holds: gas goes, the brake stays.
  Frame({Finger(SDL_FINGERUP, 11, 0.9f, 0.8f)});
  EXPECT_FALSE(view->IsPressGas());
  EXPECT_TRUE(view->IsPressBrake());
  // With its finger still down, the brake ends by an explicit call, and the following frame must
  // not bring it back.
  view->Brake(false);
  Frame({});
  EXPECT_FALSE(view->IsPressBrake());
}

TEST_F(GameViewTest, MouseReleaseAnywhereReleasesGas) {
  view->Gas(true);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  Frame({down});
  // The frame that carries the mouse press must not be taken for a release.
  EXPECT_TRUE(view->IsPressGas());
  // Copying the press keeps the left button set, so just the event type differs.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  Frame({up});
  EXPECT_FALSE(view->IsPressGas());
}

TEST_F(GameViewTest, LowFuelWarningFollowsTheThresholds) {
  auto* slider = view->sceneObject().GetComponentInChildren<vengine::Slider>(true);
  ASSERT_NE(slider, nullptr);
  EXPECT_FALSE(view->IsLowFuelWarningShown());  // opened full
  struct Case {
    float fuel;
    bool shown;
  };
  // The warning shows above 0.001 and up to 0.2 inclusive: 0.2 and 0.0015 show it, 0.2001 and
  // 0.001 do not. The order switches it on and off several times, so a warning that stuck in one
  // state would fail.
  for (const Case c : {Case{0.5f, false}, Case{0.2f, true}, Case{0.2001f, false}, Case{0.1f, true}, Case{0.0015f, true},
                       Case{0.001f, false}, Case{0.0f, false}, Case{0.15f, true}}) {
    slider->SetValue(c.fuel);
    // The view picks up the slider's value during a frame, while IsLowFuel is asked directly. Both
    // must give the same answer.
    world.Step();
    EXPECT_EQ(view->IsLowFuelWarningShown(), c.shown) << "fuel " << c.fuel;
    EXPECT_EQ(GameView::IsLowFuel(c.fuel), c.shown) << "fuel " << c.fuel;
  }
  // A restart refills the gauge and hides the warning.
  GameEntry::Event->FireNow(vengine::EventSender{}, VLM::GameRestartedEventArgs::Create());
  EXPECT_FLOAT_EQ(view->FuelValue(), 1.0f);
  EXPECT_FALSE(view->IsLowFuelWarningShown());
}

TEST(GameViewNeedles, EngineSpeedJittersWithinFiveDegreesOnlyWhileAPedalIsHeld) {
  // The fixed seed makes the jitter the same on each run.
  std::mt19937 rng(7);
  const float dt = 1.0f / 60.0f;
  struct Case {
    bool gas, brake;
    float vx;
    bool jitter;
  };
  // Jitter is expected with the brake at either sign of speed, and with gas just while moving
  // forward.
  for (const Case c : {Case{true, false, 3.0f, true}, Case{false, true, 3.0f, true}, Case{false, true, -1.0f, true},
                       Case{true, false, -1.0f, false}, Case{false, false, 3.0f, false}}) {
    NeedleState s;
    float biggest = 0.0f;
    for (int i = 0; i < 600; ++i) {
      // The expected value starts from the actual reading of each frame, so earlier jitter does
      // not add up in the comparison.
      const float before = s.rpm;
      GameView::StepNeedles(s, c.gas, c.brake, c.vx, dt, rng);
      float expected = before;
      if (c.brake) {
        // The brake is tested before gas. Moving forward, it pulls the needle to the minimum by
        // 8/60 of the gap per frame; otherwise it pulls it to the maximum by 5/60.
        expected = c.vx > 0 ? vengine::Mathf::Lerp(before, s.minRpm, 8 * dt) : vengine::Mathf::Lerp(before, s.maxRpm, 5 * dt);
      } else if (c.gas && c.vx > 0) {
        expected = vengine::Mathf::Lerp(before, s.maxRpm, 5 * dt);
      } else {
        expected = vengine::Mathf::Lerp(before, s.minRpm, 8 * dt);
      }
      // What remains after removing the smooth movement is the jitter alone.
      const float d = s.rpm - expected;
      EXPECT_LE(std::fabs(d), 5.0f + 1e-4f);
      biggest = std::max(biggest, std::fabs(d));
    }
    if (c.jitter) {
      // Over 600 frames, ten seconds, the largest jitter must pass 3, which shows that it uses
      // much of its range of 5.
      EXPECT_GT(biggest, 3.0f) << "gas " << c.gas << " brake " << c.brake;
    } else {
      // Without jitter the view does the same arithmetic as the test, so the difference is exactly
      // zero.
      EXPECT_EQ(biggest, 0.0f) << "gas " << c.gas << " brake " << c.brake;
    }
  }
}

// Sets up a distance ruler with a best distance of 300, a level at 250 and the next level at 700.
// The map values are filled in before InitState reads them.
class RulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!world.ui.platform) GTEST_SKIP() << "no headless platform";
    canvas = vengine::UIFactory::CreateCanvas(*world.ui.world, "Canvas", 0);
    map.MaxDistance = 300.0f;
    map.LevelDistance = 250;
    map.NextLevelDistance = 700;
    ruler = DistanceProgress::Create(canvas, {0.5f, 1}, {0, 0});
    // The ruler is given the address of the map, so a test can change a value and call InitState
    // again to apply it.
    ruler->SetMapInfo(&map);
    ruler->InitState();
  }

  // Positions come in the ruler's own segment order, unsorted, so comparing two results for
  // equality detects any movement.
  std::vector<float> Xs() const {
    std::vector<float> xs;
    for (auto* rt : ruler->Segments()) xs.push_back(rt->anchoredPosition.x);
    return xs;
  }

  FormWorld world;
  vengine::SceneObject* canvas = nullptr;
  MapInfo map;
  DistanceProgress* ruler = nullptr;
};

TEST_F(RulerTest, PlacesTheCrownEvenWhenTheBestBlockIsHidden) {
  const float item = ruler->ItemLength();
  ASSERT_GT(item, 0.0f);
  EXPECT_FALSE(ruler->MaxDistanceBlock()->activeSelf());  // 300 m is not above 350 m
  EXPECT_TRUE(ruler->LevelDistanceBlock()->activeSelf());
  // One item stands for 100 m and the zero point is half an item in, so 300 m lies at 3.5 item
  // lengths.
  EXPECT_FLOAT_EQ(ruler->Crown()->anchoredPosition.x, item / 2 + 300.0f * item / 100.0f);
  EXPECT_TRUE(ruler->Crown()->sceneObject().activeSelf());
  // The flag 700 m ahead lies beyond the frame until the ruler scrolls it in.
  EXPECT_FALSE(ruler->Flag()->sceneObject().activeSelf());
  ruler->Advance(200.0f);
  EXPECT_TRUE(ruler->Flag()->sceneObject().activeSelf());
}

TEST_F(RulerTest, NeverScrollsBackwardsAndStaysSeamless) {
  const float item = ruler->ItemLength();
  ruler->Advance(120.0f);
  // A snapshot of the strip at 120 m. Both smaller distances below must leave it untouched.
  const std::vector<float> at120 = Xs();
  const float crown = ruler->Crown()->anchoredPosition.x;
  ruler->Advance(80.0f);  // rolled back
  EXPECT_EQ(Xs(), at120);
  EXPECT_FLOAT_EQ(ruler->Crown()->anchoredPosition.x, crown);
  EXPECT_FLOAT_EQ(ruler->ScrolledDistance(), 120.0f);
  ruler->Advance(119.0f);
  EXPECT_EQ(Xs(), at120);
  // Far on, in uneven steps: the segments still form one unbroken strip covering the frame.
  for (float d = 120.0f; d < 5000.0f; d += 37.3f) ruler->Advance(d);
  std::vector<float> xs = Xs();
  // Segments are reused as the ruler scrolls, so their stored order need not run from left to
  // right.
  std::sort(xs.begin(), xs.end());
  EXPECT_GT(xs.front(), -item - 1e-3f);
  // Neighbours must be exactly one item apart: a larger gap would be a hole and a smaller one an
  // overlap.
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], item, 1e-2f);
  // A new record takes the crown away for the rest of the run; a restart brings it back.
  ruler->OnNewRecord();
  ruler->Advance(5100.0f);
  EXPECT_FALSE(ruler->Crown()->sceneObject().activeSelf());
  // The new best is entered before InitState, which clears the record flag and places the crown
  // again from this value.
  map.MaxDistance = 5100.0f;
  ruler->InitState();
  EXPECT_FALSE(ruler->HasNewRecord());
  EXPECT_FALSE(ruler->Crown()->sceneObject().activeSelf());  // 5100 m is far off the frame
  // At 4900 m the crown is 200 m ahead, near enough to be shown.
  ruler->Advance(4900.0f);
  EXPECT_TRUE(ruler->Crown()->sceneObject().activeSelf());
}

TEST(GoldBarTest, FollowsGoldChangesOnly) {
  FormWorld world;
  if (!world.ui.platform) GTEST_SKIP() << "no headless platform";
  auto* events = world.root->AddComponent<vengine::EventComponent>();
  GameEntry::Event = events;
  vengine::SceneObject* canvas = vengine::UIFactory::CreateCanvas(*world.ui.world, "Canvas", 0);
  vengine::Text* text = vengine::UIFactory::CreateCounter(canvas, "Gold", "icon/coin", "", {0.5f, 0.5f}, {0, 0});
  auto* bar = canvas->AddComponent<GoldBar>();
  // Binding writes a balance at once: the text was created empty and reads "0" before any event
  // arrives.
  bar->Bind(text);
  EXPECT_EQ(text->text, "0");
  events->FireNow(vengine::EventSender{}, Event::CurrencyChangedEventArgs::Create(CurrencyType::Gold, 1250, 1, 50, false, 0));
  EXPECT_EQ(text->text, "1250");
  // The event for the other currency carries 9, so a bar that ignored the currency type would show
  // "9" here.
  events->FireNow(vengine::EventSender{}, Event::CurrencyChangedEventArgs::Create(CurrencyType::Gem, 9, 1, 1, false, 0));
  EXPECT_EQ(text->text, "1250");
  // Disabled, it stops listening.
  bar->SetEnabled(false);
  events->FireNow(vengine::EventSender{}, Event::CurrencyChangedEventArgs::Create(CurrencyType::Gold, 1300, 1, 50, false, 0));
  EXPECT_EQ(text->text, "1250");
}

}  // namespace
}  // namespace Velmora::test
