// A restart in place and a level bonus in the real program: what a passed level earned stays
// earned, and nothing of the old run is left on screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/UIComponent.h"
#include "engine/render/Camera.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/run/GameScore.h"
#include "game/run/GameTips.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "game/ui/popups/GamePausedPopup.h"
#include "RunFixture.h"

using namespace Velmora;

namespace {

// Counts all gold that the score pays out through its AddGold callback. Stunts and level bonuses
// share that callback, so the tests subtract StuntGold to find the bonus alone.
class RunRestartTest : public Velmora::testing::RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function. Without this check the
    // next line could use a run that does not exist.
    if (HasFatalFailure()) return;
    _pay = Run()->Score()->AddGold;
    // Counts first, then passes the gold on to the original callback, so the player is still paid
    // as usual.
    Run()->Score()->AddGold = [this](int gold) {
      _scorePaid += gold;
      _pay(gold);
    };
  }
  void TearDown() override {
    // The wrapper captures this fixture, so the original goes back before the base TearDown
    // destroys the app. The run may be missing if the launch failed.
    if (Run() && Run()->Score()) Run()->Score()->AddGold = _pay;
    RunFixture::TearDown();
  }

  /// Drives until the first level distance of the map (100 m) has been passed.
  bool PassFirstLevel() {
    // Both are read before driving, because they describe the next level and may move on once it
    // is passed. LevelBonus relies on the level kept here.
    _level = GameEntry::Map->GetSelectedMapInfo()->Level();
    _levelDistance = static_cast<float>(GameEntry::Map->GetSelectedMapInfo()->NextLevelDistance);
    for (int i = 0; i < 3600 && Run()->DrivenDistance() <= _levelDistance; ++i) DriveFrame();
    return Run()->DrivenDistance() > _levelDistance;
  }
  int LevelBonus() const { return _level * GameScore::LevelBonus + GameScore::FirstLevelExtra; }  // the first bonus of a map

  /// Texts of the tips on screen.
  static std::vector<std::string> Tips() {
    std::vector<std::string> out;
    for (vengine::UIForm* form : GameEntry::UI->GetAllLoadedUIForms()) {
      if (auto* tip = dynamic_cast<GamePlayTipsPopup*>(form->Logic())) out.push_back(tip->TipsText());
    }
    return out;
  }
  GamePlayTipsPopup* TipReading(const std::string& text) const {
    for (vengine::UIForm* form : GameEntry::UI->GetAllLoadedUIForms()) {
      if (auto* tip = dynamic_cast<GamePlayTipsPopup*>(form->Logic()); tip && tip->TipsText() == text) return tip;
    }
    return nullptr;
  }

  std::function<void(int)> _pay;
  int _scorePaid = 0;
  int _level = 0;
  float _levelDistance = 0.0f;
};

}  // namespace

TEST_F(RunRestartTest, ALevelBonusIsPaidInFullWhenItsTipIsClosedEarly) {
  ASSERT_TRUE(PassFirstLevel());
  const std::string complete = GameTips::Text("UI/Game/LevelCompleteTips", _level);
  ASSERT_TRUE(FramesUntil([&] { return TipReading(complete) != nullptr; }, 10));
  TipReading(complete)->Close(true, {});  // gone within its first second
  // Both baselines are taken with no frame in between, so they describe the same moment. If the
  // score then pays 150 and stunts account for 50 of it, the remaining 100 is what must equal the
  // bonus.
  const int stuntsBefore = StuntGold(*Run()->Score());
  const int paidBefore = _scorePaid;
  // Four seconds with the pedals released, time for the bonus to be paid without its tip.
  for (int i = 0; i < 240; ++i) DriveFrame(false);
  EXPECT_EQ(_scorePaid - paidBefore - (StuntGold(*Run()->Score()) - stuntsBefore), LevelBonus());
}

TEST_F(RunRestartTest, ARestartRightAfterALevelKeepsItsBonusAndClearsTheOldRunsTips) {
  ASSERT_TRUE(PassFirstLevel());
  // Taken before the count-up frames, so the part of the bonus paid during them is included in the
  // sum checked after the restart.
  const int paidBefore = _scorePaid;
  const int stuntsBefore = StuntGold(*Run()->Score());
  for (int i = 0; i < 30; ++i) DriveFrame();  // half a second into the count-up
  // Pause, then the restart button, both tapped.
  ASSERT_TRUE(Tap(View()->PauseButton()));
  auto paused = [] {
    return dynamic_cast<GamePausedPopup*>(UIExtension::GetPopup(*GameEntry::UI, GamePausedPopup::FormName));
  };
  ASSERT_TRUE(FramesUntil([&] { return paused() != nullptr; }, 30));
  Frames(5);
  // Must be worked out before the restart, which resets the score's stunt counts.
  const int stunts = StuntGold(*Run()->Score()) - stuntsBefore;
  ASSERT_TRUE(Tap(paused()->RestartButton()));
  ASSERT_TRUE(FramesUntil([&] { return Run()->State() != GameState::Paused; }, 30));
  EXPECT_EQ(_scorePaid - paidBefore - stunts, LevelBonus()) << "the whole bonus, at the restart";
  ASSERT_TRUE(FramesUntil([&] { return Run()->State() == GameState::Started; }, 900));
  const int paidAtRestart = _scorePaid;
  for (int i = 0; i < 180; ++i) DriveFrame(false);
  // The new run's score began at zero, so its whole stunt gold, not a difference, is what may have
  // been paid.
  EXPECT_EQ(_scorePaid - paidAtRestart, StuntGold(*Run()->Score())) << "nothing more of the old bonus";
  const std::string complete = GameTips::Text("UI/Game/LevelCompleteTips", _level);
  std::string bonus = GameTips::Text("UI/Game/LevelBonusTips", 0);
  // Formatted with 0, the text ends in that digit. Dropping it leaves the prefix shared by bonus
  // tips of any amount.
  bonus.pop_back();  // "Level bonus +"
  for (const std::string& text : Tips()) {
    EXPECT_NE(text, complete);
    // With a start position of 0, rfind tests only the beginning of the text and returns 0 exactly
    // when the prefix is there.
    EXPECT_NE(text.rfind(bonus, 0), 0u) << text;
  }
}

namespace {

/// Where the main camera stood, and how wide it looked, in the first frame of a run's vehicle.
struct StartView {
  // Stays false when there was no main camera in that frame; position and size then mean nothing.
  bool seen = false;
  vengine::Vector3 position;
  float size = 0.0f;
};

class RunRestartViewTest : public Velmora::testing::RunFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp, because the launch and the first run's start happen inside it and
    // would otherwise go unrecorded.
    _afterFrame = [this] {
      GameController* run = Run();
      const bool shown = run && run->State() == GameState::Initialized;
      // Records only the change into Initialized. However many frames a run spends in that state,
      // it adds one view, so a launch and one restart give two.
      if (shown && !_wasShown) {
        StartView& v = _views.emplace_back();
        if (vengine::Camera* camera = vengine::Camera::Main()) {
          v.seen = true;
          v.position = camera->transform().position();
          v.size = camera->orthographicSize;
        }
      }
      _wasShown = shown;
    };
    RunFixture::SetUp();
  }
  std::vector<StartView> _views;
  bool _wasShown = false;
};

}  // namespace

TEST_F(RunRestartViewTest, ARestartInPlaceFramesTheStartAsTheFirstRunDid) {
  ASSERT_EQ(_views.size(), 1u);
  ASSERT_TRUE(_views[0].seen);
  // Four seconds of driving take the vehicle away from the start, so a camera left where the old
  // run ended would show up in the comparison.
  for (int i = 0; i < 240; ++i) DriveFrame();
  ASSERT_TRUE(Tap(View()->PauseButton()));
  auto paused = [] {
    return dynamic_cast<GamePausedPopup*>(UIExtension::GetPopup(*GameEntry::UI, GamePausedPopup::FormName));
  };
  ASSERT_TRUE(FramesUntil([&] { return paused() != nullptr; }, 30));
  Frames(5);
  ASSERT_TRUE(Tap(paused()->RestartButton()));
  ASSERT_TRUE(FramesUntil([&] { return Run()->State() == GameState::Started; }, 900));
  ASSERT_EQ(_views.size(), 2u);
  const StartView& first = _views[0];
  const StartView& again = _views[1];
  ASSERT_TRUE(again.seen);
  EXPECT_NEAR(again.size, first.size, 0.01f);
  EXPECT_NEAR(again.position.x, first.position.x, 0.01f);
  EXPECT_NEAR(again.position.y, first.position.y, 0.01f);
}
