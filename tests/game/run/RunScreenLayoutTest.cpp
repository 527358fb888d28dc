// What a player sees of a run in the real program: the HUD's parts stay clear of each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/data/VehicleData.h"
#include "RunFixture.h"

using namespace Velmora;

namespace {

// Puts a live run into low fuel, waits until the warning shows and settles, then compares its
// screen rectangle with those of four other HUD objects found by name under the run's view.
class RunScreenLayoutTest : public Velmora::testing::RunFixture {
 protected:
  // A name that isn't found records a failure and gives a default rectangle, so the test goes on
  // to the next part. If a name occurs twice, the last match counts.
  vengine::RectF ScreenRectOf(const std::string& name) const {
    vengine::RectTransform* rect = nullptr;
    for (auto* r : View()->sceneObject().GetComponentsInChildren<vengine::RectTransform>(true)) {
      if (r->sceneObject().name() == name) rect = r;
    }
    EXPECT_NE(rect, nullptr) << name;
    return rect ? rect->ScreenRect() : vengine::RectF{};
  }
  // The comparisons are strict, so parts that merely share an edge don't overlap.
  static bool Overlap(const vengine::RectF& a, const vengine::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
};

}  // namespace

TEST_F(RunScreenLayoutTest, TheLowFuelWarningStaysClearOfTheGaugeAndTheCounters) {
  VehicleEntity* vehicle = Run()->Vehicle();
  vehicle->Data->_remainFuel = vehicle->Data->_fuel * 0.15f;
  ASSERT_TRUE(FramesUntil([&] { return View()->IsLowFuelWarningShown(); }, 60));
  Frames(30);  // faded in
  const vengine::RectF warning = ScreenRectOf("LowFuelWarning");
  for (const char* other : {"Fuel", "GoldBar", "GemBar", "Pause"}) {
    EXPECT_FALSE(Overlap(warning, ScreenRectOf(other))) << "LOW FUEL! over " << other;
  }
}
