/*
 * Checks the easing curves and the tween manager, which moves values over time through tweens and
 * sequences. A tween reads its start value when it begins, writes a new value on each Update and
 * leaves the manager when it completes or is killed. A sequence takes over the tweens added to it
 * and plays them on its own timeline. The fixture steps time by hand, mostly in frames of 0.1 s,
 * so expected values follow from the number of frames.
 */
#include "engine/core/TweenManager.h"

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vengine {
namespace {

// A vector-like value with only the operations tweens need.
struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KeyPoints) {
  // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutQuint at 0.5 is 1 - 0.5^5 = 0.96875. The
  // Out curves mirror the In curves: OutBack at 0.5 is 1 minus InBack at 0.5, so 1 + 0.0876975.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " t " << c.t;
  }
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutQuint,
                 Ease::InBack, Ease::OutBack}) {
    EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6f);
  }
  // OutBack overshoots past the end value, InBack dips below the start.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}

class TweenTest : public ::testing::Test {
 protected:
  TweenManager tweens;
  // A negative unscaledDt means the same as dt, so only tests about frozen time need to pass both.
  void Step(int frames, float dt = 0.1f, float unscaledDt = -1.0f) {
    for (int i = 0; i < frames; ++i) tweens.Update(dt, unscaledDt < 0 ? dt : unscaledDt);
  }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  float value = 0.0f;
  auto tween = tweens.To(&value, 10.0f, 1.0f);
  value = 2.0f;  // changed before the first update: the tween starts from here
  Step(5);
  // Halfway through, OutQuad gives 0.75 of the way from 2 to 10, so the value is 8.
  EXPECT_NEAR(value, 2.0f + 8.0f * 0.75f, 1e-4f);
  bool completed = false;
  tween->OnComplete([&] { completed = true; });
  Step(5);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, GetterSetterWithDelayOnVectorValue) {
  Vec2 pos{1, 1};
  // The getter supplies the start value and the setter receives each new one, so the target needs
  // no address of its own.
  auto tween = tweens.To([&] { return pos; }, [&](const Vec2& v) { pos = v; }, Vec2{3, 5}, 1.0f);
  tween->SetEase(Ease::Linear).SetDelay(0.5f);
  Step(5);  // 0.5 s: delay just over
  EXPECT_NEAR(pos.x, 1.0f, 1e-5f);
  Step(5);
  EXPECT_NEAR(pos.x, 2.0f, 1e-4f);
  EXPECT_NEAR(pos.y, 3.0f, 1e-4f);
  // 1.6 s in all, a frame more than the 0.5 s delay and 1 s run need, so rounding in the summed
  // steps can't leave it unfinished. The value still stops exactly at the end.
  Step(6);
  EXPECT_FLOAT_EQ(pos.x, 3.0f);
  EXPECT_FLOAT_EQ(pos.y, 5.0f);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileGameTimeIsFrozen) {
  float scaled = 0.0f, unscaled = 0.0f;
  tweens.To(&scaled, 1.0f, 1.0f)->SetEase(Ease::Linear);
  tweens.To(&unscaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(true);
  // The scaled step is 0 and the unscaled one 0.1, so only the tween with SetUpdate(true) gets any
  // time.
  Step(5, 0.0f, 0.1f);  // time scale 0
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, YoyoLoopsReturnAndInfiniteLoopsNeverComplete) {
  float yoyo = 0.0f, forever = 0.0f;
  int yoyoDone = 0;
  tweens.To(&yoyo, 1.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++yoyoDone; });
  auto endless = tweens.To(&forever, 1.0f, 1.0f);
  endless->SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  // Both are halfway through their second loop: the yoyo is on its way back from 1, the other has
  // started over from 0.
  Step(15);  // 1.5 s
  EXPECT_NEAR(yoyo, 0.5f, 1e-4f);
  EXPECT_NEAR(forever, 0.5f, 1e-4f);
  Step(6);  // 2.1 s
  // An even number of yoyo loops ends at the start value, and OnComplete runs once for the whole
  // tween, not once per loop.
  EXPECT_FLOAT_EQ(yoyo, 0.0f);
  EXPECT_EQ(yoyoDone, 1);
  Step(100);
  EXPECT_TRUE(endless->IsPlaying());
  // 15 + 6 + 100 frames make 12.1 s, which is 12 full loops and 0.1 of the next.
  EXPECT_NEAR(forever, std::fmod(12.1f, 1.0f), 1e-3f);
  EXPECT_GE(endless->CompletedLoops(), 12);
  endless->Complete();  // ends at the end of the current loop
  EXPECT_FLOAT_EQ(forever, 1.0f);
  EXPECT_FALSE(endless->IsActive());
}

TEST_F(TweenTest, SequenceWithIntervalsCallbacksAndJoin) {
  float a = 0.0f, b = 0.0f;
  std::vector<std::string> log;
  auto seq = tweens.CreateSequence();
  // Timeline: a rises from 0 to 1 s with b joined to it from 0 to 0.5 s, the interval lasts until
  // 1.5 s, the second callback sits there, and a falls until 2 s.
  seq->AppendCallback([&] { log.push_back("start"); })
      .Append(tweens.To(&a, 1.0f, 1.0f))
      .Join(tweens.To(&b, 2.0f, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("after interval a=" + std::to_string(static_cast<int>(a))); })
      .Append(tweens.To(&a, 0.0f, 0.5f));
  seq->OnComplete([&] { log.push_back("done"); });
  EXPECT_EQ(tweens.Count(), 1) << "tweens in a sequence are played by the sequence";
  EXPECT_FLOAT_EQ(seq->Duration(), 2.0f);

  Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Step(5);  // 0.6 s
  EXPECT_FLOAT_EQ(b, 2.0f);
  EXPECT_LT(a, 1.0f);
  Step(8);  // 1.4 s
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(log.size(), 1u);
  Step(2);  // 1.6 s
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "after interval a=1");
  Step(5);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_EQ(log.back(), "done");
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, RestartLoopedSequenceRewindsAndRepeatsCallbacks) {
  float a = 0.0f;
  int calls = 0;
  auto seq = tweens.CreateSequence();
  // SetEase returns a reference to the tween, so shared_from_this is needed to get back the shared
  // pointer that Append takes.
  seq->Append(tweens.To(&a, 1.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this())
      .AppendCallback([&] { ++calls; });
  seq->SetLoops(3, LoopType::Restart);
  // The callback sits at 1 s, the end of each round. At 1.5 s it has been passed once; the 20
  // further frames go beyond the end at 3 s and make it three.
  Step(15);  // second loop, halfway
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Step(20);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwardsWithInsertedTweenAndCallbacks) {
  float a = 0.0f, b = 0.0f;
  std::vector<float> callbackSawA;
  auto seq = tweens.CreateSequence();
  // Insert places things at a fixed time on the timeline instead of after the last entry: b runs
  // from 0.5 to 1 s and the callback sits at 0.25 s.
  seq->Append(tweens.To(&a, 1.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this())
      .Insert(0.5f, tweens.To(&b, 2.0f, 0.5f)->SetEase(Ease::Linear).shared_from_this())
      .InsertCallback(0.25f, [&] { callbackSawA.push_back(a); });
  seq->SetLoops(2, LoopType::Yoyo);
  Step(3);  // 0.3 s
  ASSERT_EQ(callbackSawA.size(), 1u);
  EXPECT_FLOAT_EQ(b, 0.0f) << "inserted tween has not started";
  Step(7);  // 1.0 s: end of the forward pass
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 2.0f);
  Step(3);  // 1.3 s: backwards, 0.7 s on the timeline
  EXPECT_NEAR(a, 0.7f, 1e-4f);
  // At 0.7 s on the timeline b is 0.2 s into its 0.5 s, so it stands at 2 * 0.4 = 0.8.
  EXPECT_NEAR(b, 0.8f, 1e-4f);
  Step(7);  // 2.0 s: back at the start
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_EQ(callbackSawA.size(), 2u) << "the callback runs again when the play head passes it backwards";
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, EngineVectorAndColourTypes) {
  Vector3 scale{1, 1, 1};
  Color tint{1, 1, 1, 0};
  tweens.Punch(&scale, Vector3{0.2f, 0.2f, 0.0f}, 0.5f);
  tweens.To(&tint, Color{1, 1, 1, 1}, 0.5f)->SetEase(Ease::Linear);
  Step(3);
  // 0.3 s of 0.5 s, linear from 0 to 1.
  EXPECT_NEAR(tint.a, 0.6f, 1e-4f);
  Step(3);
  EXPECT_EQ(scale, (Vector3{1, 1, 1}));
  EXPECT_FLOAT_EQ(tint.a, 1.0f);
}

TEST_F(TweenTest, DelayedCallAndKillFromInsideCallbacks) {
  float a = 0.0f, b = 0.0f;
  auto victim = tweens.To(&b, 1.0f, 1.0f);
  std::shared_ptr<Tween> self;
  int updates = 0;
  self = tweens.To(&a, 1.0f, 1.0f);
  self->OnUpdate([&] {
    ++updates;
    if (updates == 2) {
      self->Kill();    // itself
      victim->Kill();  // another tween, later in the same pass
    }
  });
  bool fired = false;
  tweens.DelayedCall(0.25f, [&] { fired = true; });
  // By the fifth frame the two tweens were killed in the second, and the delayed call at 0.25 s
  // has fired in the third.
  Step(5);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(self->IsActive());
  EXPECT_FALSE(victim->IsActive());
  const float frozen = b;
  Step(5);
  EXPECT_FLOAT_EQ(b, frozen);
  EXPECT_TRUE(fired);
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, KillWithCompleteInsideOwnCallbackFinishesOnce) {
  float a = 0.0f;
  int completes = 0;
  std::shared_ptr<Tween> t = tweens.To(&a, 4.0f, 1.0f);
  // Kill(true) jumps to the end value and runs OnComplete while the manager is still updating this
  // same tween. The rest of that update must not complete it again.
  t->OnUpdate([&] { t->Kill(true); }).OnComplete([&] { ++completes; });
  Step(1);
  EXPECT_FLOAT_EQ(a, 4.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
  Step(3);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillByIdPauseAndLink) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  int owner = 0;
  tweens.To(&a, 1.0f, 1.0f)->SetId("hud");
  // An id can also be an address; the value of owner plays no part.
  tweens.To(&b, 1.0f, 1.0f)->SetId(&owner);
  auto link = std::make_shared<int>(1);
  auto linked = tweens.To(&c, 1.0f, 1.0f);
  linked->SetLink(link);
  EXPECT_TRUE(tweens.IsTweening("hud"));
  EXPECT_EQ(tweens.KillById("hud"), 1);
  EXPECT_EQ(tweens.KillById(&owner, true), 1);
  EXPECT_FLOAT_EQ(b, 1.0f) << "killed with complete";
  linked->Pause();
  Step(3);
  EXPECT_FLOAT_EQ(c, 0.0f);
  linked->Play();
  Step(1);
  EXPECT_GT(c, 0.0f);
  // This frees the last strong reference. The tween itself may hold only a weak one, or the link
  // could never expire.
  link.reset();  // owner gone
  const float last = c;
  Step(3);
  EXPECT_FLOAT_EQ(c, last);
  EXPECT_FALSE(linked->IsActive());
}

TEST_F(TweenTest, ScopedTweenKillsWithItsOwner) {
  float a = 0.0f;
  {
    // Its destructor kills the tween at the end of the block without completing it, so a stays
    // where the single step left it.
    ScopedTween handle(tweens.To(&a, 1.0f, 1.0f));
    Step(1);
  }
  const float last = a;
  Step(3);
  EXPECT_FLOAT_EQ(a, last);
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, PunchSwingsAndSettlesOnStart) {
  Vec2 scale{1, 1};
  auto punch = tweens.Punch(&scale, Vec2{0.5f, 0.0f}, 1.0f, 4, 0.5f);
  float maxX = 1.0f, minX = 1.0f;
  // 100 steps of 0.01 s cover the 1 s duration, fine enough to catch the peaks of the swings.
  for (int i = 0; i < 100; ++i) {
    tweens.Update(0.01f, 0.01f);
    maxX = std::max(maxX, scale.x);
    minX = std::min(minX, scale.x);
  }
  EXPECT_FLOAT_EQ(scale.x, 1.0f);
  EXPECT_FLOAT_EQ(scale.y, 1.0f);
  EXPECT_GT(maxX, 1.3f);
  EXPECT_LT(minX, 1.0f);
  // The punch is 0.5 wide, so half of it allows at most 0.25 below the start: x has to stay above
  // 0.75.
  EXPECT_GT(minX, 1.0f - 0.5f * 0.5f) << "elasticity 0.5 limits the back swing";
  EXPECT_FALSE(punch->IsActive());
}

TEST_F(TweenTest, TweenCreatedDuringUpdateStartsNextFrame) {
  float a = 0.0f, b = 0.0f;
  std::shared_ptr<Tweener<float>> spawned;
  // Lasts a single frame, so the new tween is created inside the manager's update pass and must
  // not be advanced by that pass.
  tweens.To(&a, 1.0f, 0.1f)->OnComplete([&] { spawned = tweens.To(&b, 1.0f, 1.0f); });
  Step(1);
  ASSERT_TRUE(spawned);
  EXPECT_FLOAT_EQ(b, 0.0f);
  Step(1);
  EXPECT_GT(b, 0.0f);
}

TEST_F(TweenTest, FinishedSequenceHoldingItselfIsFreed) {
  float a = 0.0f;
  std::weak_ptr<Sequence> watch;
  {
    auto seq = tweens.CreateSequence();
    // The captured seq makes a cycle: the sequence owns the callback and the callback owns the
    // sequence. It is freed only if finishing drops the callbacks.
    seq->Append(tweens.To(&a, 1.0f, 0.2f)).AppendCallback([seq] { seq->IsActive(); });
    watch = seq;
  }
  Step(5);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_TRUE(watch.expired()) << "a callback that captures its own sequence must not leak it";
}

TEST(TweenManagerLifetimeTest, DestroyingTheManagerRunsNoCallbacks) {
  int calls = 0;
  float a = 0.0f;
  {
    TweenManager tweens;
    auto t = tweens.To(&a, 1.0f, 1.0f);
    t->OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    tweens.CreateSequence()->AppendInterval(1.0f).OnKill([&] { ++calls; });
    // One update, so that the tween and the sequence are both underway, far from their end, when
    // the manager is destroyed.
    tweens.Update(0.1f, 0.1f);
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vengine
