// The stored quality level in a real run: a device set low drives without wheel dust, one on
// the default level throws it up, and a stored level out of range falls to the nearer end.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/QualityLevel.h"
#include "game/vehicle/WheelDust.h"
#include "RunFixture.h"

using namespace Velmora;

namespace {

class RunQualityTest : public Velmora::testing::RunFixture {
 protected:
  /// The most puffs any wheel shows at once over `frames` frames of driving.
  int PeakDust(int frames) {
    int peak = 0;
    for (int i = 0; i < frames; ++i) {
      DriveFrame();
      for (WheelDust* dust : Run()->Vehicle()->sceneObject().GetComponentsInChildren<WheelDust>()) {
        peak = std::max(peak, dust->liveCount());
      }
    }
    return peak;
  }
};

template <int Stored>
class StoredQuality : public RunQualityTest {
 protected:
  StoredQuality() {
    _prepare = [](vengine::SecureKeyValueStore& store) { store.SetInt("Setting.QualityLevel", Stored); };
  }
};
using LowQualityTest = StoredQuality<1>;
using OutOfRangeQualityTest = StoredQuality<-3>;

}  // namespace

TEST_F(RunQualityTest, TheDefaultLevelThrowsUpWheelDust) {
  EXPECT_EQ(QualityLevel::Current(), QualityLevel::Default);
  EXPECT_GT(PeakDust(180), 0);
}

TEST_F(LowQualityTest, ALowLevelDrivesWithoutDust) {
  EXPECT_EQ(QualityLevel::Current(), 1);
  EXPECT_EQ(PeakDust(180), 0);
}

TEST_F(OutOfRangeQualityTest, AStoredLevelBelowTheRangeIsTheLowest) {
  EXPECT_EQ(QualityLevel::Current(), QualityLevel::Lowest);
  EXPECT_EQ(PeakDust(60), 0);
}
