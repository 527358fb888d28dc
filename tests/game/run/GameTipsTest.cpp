// A run's tip popup taken down while its tweens run, in each way a world lets its objects go: the
// whole world (before or after its systems), the popup's form object, the text object under it,
// or the popup component alone; at each moment of the tip (swinging in, shown, closing by growth).
// The sanitizer builds see any tween or routine that touches freed memory on the way.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/UIComponent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/run/GameTips.h"
#include "game/run/RunForms.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "game/ui/framework/FormWorld.h"

using namespace Velmora;

namespace {

enum class TipMoment { SwingingIn = 0, Shown = 1, Growing = 2 };
enum class Teardown { WorldFirst = 0, SystemsFirst = 1, FormObject = 2, TextObject = 3, PopupComponent = 4 };

const char* Name(TipMoment m) {
  switch (m) {
    case TipMoment::SwingingIn: return "swinging in";
    case TipMoment::Shown: return "shown";
    case TipMoment::Growing: return "growing";
  }
  return "?";
}

const char* Name(Teardown t) {
  switch (t) {
    case Teardown::WorldFirst: return "world, then its systems";
    case Teardown::SystemsFirst: return "systems, then the world";
    case Teardown::FormObject: return "the form object";
    case Teardown::TextObject: return "the text object";
    case Teardown::PopupComponent: return "the popup component";
  }
  return "?";
}

/// Seconds after opening at which the tip is at `moment`: its swing and fade start at 0.3 s and
/// last 0.2 s, it grows out 5 s after that, for 0.2 s.
float SecondsTo(TipMoment moment) {
  switch (moment) {
    case TipMoment::SwingingIn: return 0.4f;
    case TipMoment::Shown: return 1.5f;
    case TipMoment::Growing: return 5.6f;
  }
  return 0.0f;
}

}  // namespace

TEST(GameTipsTeardownTest, ATipWithRunningTweensGoesSafelyInEveryOrderAndMoment) {
  RegisterRunForms();
  for (TipMoment moment : {TipMoment::SwingingIn, TipMoment::Shown, TipMoment::Growing}) {
    for (Teardown teardown : {Teardown::WorldFirst, Teardown::SystemsFirst, Teardown::FormObject, Teardown::TextObject,
                              Teardown::PopupComponent}) {
      SCOPED_TRACE(std::string(Name(moment)) + ", taken down by " + Name(teardown));
      test::FormWorld fw;
      ASSERT_TRUE(fw.ui.platform);
      vengine::World& world = *fw.ui.world;
      const int baseline = world.tweens().Count();

      GamePlayTipsPopupVo vo;
      vo.Content = "Air time x3";
      vo.Angle = 12.0f;
      const int serial = GameTips::Open(vo, true);
      ASSERT_GT(serial, 0);
      fw.Step(static_cast<int>(SecondsTo(moment) * 60.0f));
      GamePlayTipsPopup* tip = GameTips::Find(serial);
      ASSERT_NE(tip, nullptr);
      // Shown: the swing and fade have ended, the tip waits to grow out.
      if (moment == TipMoment::Shown) {
        ASSERT_EQ(world.tweens().Count(), baseline);
      } else {
        ASSERT_GT(world.tweens().Count(), baseline) << "the tip's tweens are running";
      }
      auto* text = tip->sceneObject().GetComponentInChildren<vengine::Text>();
      ASSERT_NE(text, nullptr);
      if (moment == TipMoment::Growing) {
        EXPECT_GT(text->transform().localScale().x, 1.0f);
      }

      switch (teardown) {
        case Teardown::WorldFirst:
          fw.ui.world.reset();
          continue;
        case Teardown::SystemsFirst:
          continue;  // the fixture's own order
        case Teardown::FormObject:
          world.Destroy(tip->form()->Handle());
          break;
        case Teardown::TextObject:
          world.Destroy(&text->sceneObject());
          break;
        case Teardown::PopupComponent:
          world.Destroy(tip);
          break;
      }
      // The world plays on: no tween may write into what went, and none is left running.
      fw.Step(60 * 7);
      EXPECT_EQ(world.tweens().Count(), baseline);
      if (teardown == Teardown::TextObject) {
        // Without its text the tip still closes when its time is up.
        EXPECT_EQ(GameTips::Find(serial), nullptr);
      }
    }
  }
}
