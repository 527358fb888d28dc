// Tween effects and idle motions of UI objects.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/Effect.h"
#include "game/ui/widgets/LeftRightYoyo.h"
#include "game/ui/widgets/UpDownYoyo.h"

using namespace Velmora;

namespace {

// Runs the tween effects and idle motions on a bare world holding one object at (100, 50), with no
// canvas or platform. Seconds advances it in small ticks, and the checks compare scale, position
// or alpha with the expected end values. Freezing the time scale separates effects on real time
// from the bob on game time. Effects in the first test share the object, so each starts from what
// the previous one left.
struct Scene {
  vengine::World world;
  vengine::SceneObject* o = nullptr;
  vengine::RectTransform* rect = nullptr;
  Scene() {
    o = world.CreateObject("Thing");
    rect = o->AddComponent<vengine::RectTransform>();
    rect->anchoredPosition = {100, 50};
  }
  void Seconds(float s, float dt = 0.01f) {
    for (int i = 0; i < static_cast<int>(s / dt + 0.5f); ++i) world.Tick(dt);
  }
};

}  // namespace

TEST(EffectTest, ScaleMoveAndFadeEffectsEndWhereTheySayAndRunWhileFrozen) {
  Scene s;
  vengine::Time::SetTimeScale(0.0f);
  int done = 0;
  Effect::PlayScaleAnimOut(s.o, [&] { ++done; });
  // The starting scale is applied by the call itself, before any tick, so the object is never
  // drawn at full size first.
  EXPECT_FLOAT_EQ(s.o->transform().localScale().x, 0.3f);
  s.Seconds(0.35f);
  EXPECT_FLOAT_EQ(s.o->transform().localScale().x, 1.0f);
  Effect::PlayScaleAnimIn(s.o, [&] { ++done; });
  s.Seconds(0.35f);
  EXPECT_FLOAT_EQ(s.o->transform().localScale().y, 0.0f);

  Effect::PlayDownAnim(s.o, [&] { ++done; }, 400);
  EXPECT_FLOAT_EQ(s.rect->anchoredPosition.y, 400);
  s.Seconds(0.45f);
  // The drop starts at 400 and lands on the y the object had before the call, 50. The upward move
  // then leaves from there and ends at its argument.
  EXPECT_FLOAT_EQ(s.rect->anchoredPosition.y, 50);
  Effect::PlayUpAnim(s.o, [&] { ++done; }, -200);
  s.Seconds(0.55f);
  EXPECT_FLOAT_EQ(s.rect->anchoredPosition.y, -200);

  auto* group = s.o->AddComponent<vengine::CanvasGroup>();
  Effect::PlayFade(group, 1.0f, 0.25f, 0.2f, [&] { ++done; });
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  s.Seconds(0.25f);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  // Five effects were played, and each reported its end exactly once.
  EXPECT_EQ(done, 5);
  vengine::Time::SetTimeScale(1.0f);
}

TEST(YoyoTest, SwingsAwayAndBackForEverAndPausesWhileDisabled) {
  Scene s;
  auto* yoyo = s.o->AddComponent<LeftRightYoyo>();
  s.Seconds(0.51f);
  // 100 - 30 = 70. The tolerance of 2 absorbs the tick that runs past the turning point.
  EXPECT_NEAR(s.rect->anchoredPosition.x, 70.0f, 2.0f);  // left first by 30
  s.Seconds(0.5f);
  EXPECT_NEAR(s.rect->anchoredPosition.x, 100.0f, 2.0f);
  s.Seconds(0.5f);
  EXPECT_NEAR(s.rect->anchoredPosition.x, 70.0f, 2.0f);  // and again
  yoyo->SetEnabled(false);
  const float held = s.rect->anchoredPosition.x;
  s.Seconds(0.3f);
  EXPECT_FLOAT_EQ(s.rect->anchoredPosition.x, held);
  yoyo->SetEnabled(true);
  s.Seconds(0.3f);
  EXPECT_NE(s.rect->anchoredPosition.x, held);

  Scene up;
  up.o->SetActive(false);  // authored values are in place before the first enable
  up.o->AddComponent<UpDownYoyo>()->offset = 10;
  up.o->SetActive(true);
  // Frozen game time holds the bob: it runs on game time.
  vengine::Time::SetTimeScale(0.0f);
  up.Seconds(0.5f);
  EXPECT_FLOAT_EQ(up.rect->anchoredPosition.y, 50.0f);
  vengine::Time::SetTimeScale(1.0f);
  up.Seconds(0.51f);
  // 50 + 10 = 60: the upward swing begins only once game time runs again.
  EXPECT_NEAR(up.rect->anchoredPosition.y, 60.0f, 1.0f);
}
