// The player profile, run counter, install time, ad-reward cool-downs, questionnaire and the
// tutorial flags.

#include <gtest/gtest.h>

#include "game/ui/framework/BasePopupVo.h"
#include "game/ui/framework/UIExtension.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgressionTestWorld.h"
#include "engine/core/Log.h"
#include "game/data/UserComponent.h"
#include "game/app/events/GameEvents.h"

namespace Velmora {
namespace {

using testing::ProgressionWorld;

TEST(ProfileTest, AStoredUserRecordWhoseDateIsNoWholeNumberReadsAsAbsent) {
  ProgressionWorld w;
  // Each text is valid JSON, but its date can't be held as a whole signed 64-bit number: too large
  // either way, a fraction, the largest unsigned 64-bit value, or a number in quotes. None may be
  // rounded, clamped or converted.
  for (const char* stored : {R"({"FirstPlayDate":1e300})", R"({"FirstPlayDate":-1e300})", R"({"FirstPlayDate":1.5})",
                             R"({"FirstPlayDate":18446744073709551615})", R"({"FirstPlayDate":"1766470000"})"}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(w.Settings->SetString(UserComponent::UserInfoKey, stored));
    // Opened anew for each case, so a message from an earlier one can't satisfy the check.
    vengine::ScopedLogCapture log;
    EXPECT_EQ(w.Settings->GetObject<UserInfo>(UserComponent::UserInfoKey), std::nullopt);
    EXPECT_TRUE(log.Contains("FirstPlayDate")) << "the log names the member";
  }
  // The same number without quotes reads back, which shows that the refusals above come from the
  // value and not from the key or the record.
  ASSERT_TRUE(w.Settings->SetString(UserComponent::UserInfoKey, R"({"FirstPlayDate":1766470000})"));
  EXPECT_EQ(w.Settings->GetObject<UserInfo>(UserComponent::UserInfoKey), UserInfo{1766470000});
}

TEST(ProfileTest, FreshInstallIsDetectedUntilGameInitStampsIt) {
  ProgressionWorld w;
  EXPECT_TRUE(w.Game->IsFirstInstall());
  // Writes the user record but not the install time, so the launch still counts as the first.
  // InitData below is what stamps it.
  w.User->Init();
  EXPECT_EQ(w.Settings->GetString("user_info"), "{\"FirstPlayDate\":" + std::to_string(w.Now()) + "}");
  EXPECT_TRUE(w.Game->IsFirstInstall()) << "only the install time marks the launch";
  w.InitData();
  EXPECT_FALSE(w.Game->IsFirstInstall());
  EXPECT_EQ(w.Settings->GetString("user_installed_time"), std::to_string(w.Now()));
  EXPECT_EQ(w.Game->InstalledTime(), w.Now());

  // A later launch keeps the install time and counts on from the stored play count.
  w.Game->GameStart();
  w.Game->GameStart();
  // Taken before the clock moves on, so an install time stamped again on the later launch would be
  // off by 3600 seconds.
  const std::int64_t installed = w.Now();
  w.Advance(3600);
  w.Reopen();
  w.Game->Init();
  EXPECT_EQ(w.Game->InstalledTime(), installed);
  // Two starts were stored before the reopening, and Init has to pick the count up again from
  // there.
  EXPECT_EQ(w.Game->PlayCount(), 2);
  EXPECT_EQ(w.Settings->GetInt("user_play_count"), 2);
}

TEST(ProfileTest, PlayDaysCountWholeDaysSinceTheFirstPlay) {
  ProgressionWorld w;
  w.User->Init();
  const std::int64_t first = w.User->GetUserFirstPlayDate();
  EXPECT_EQ(first, w.Now());
  EXPECT_EQ(w.User->GetUserPlayDays(), 0);
  // One second short of 86400 is still day 0, and the next second makes it day 1. Five more full
  // days then give 6.
  w.Advance(86399);
  EXPECT_EQ(w.User->GetUserPlayDays(), 0);
  w.Advance(1);
  EXPECT_EQ(w.User->GetUserPlayDays(), 1);
  w.Advance(86400 * 5);
  EXPECT_EQ(w.User->GetUserPlayDays(), 6);
  EXPECT_EQ(w.User->GetUserFirstPlayDate(), first) << "the profile never changes";
  EXPECT_NE(w.User->GetUserManager<EditorUserManager>(), nullptr);
}

TEST(ProfileTest, AdRewardIsAvailableAgainSixtySecondsAfterItWasTaken) {
  ProgressionWorld w;
  // No time is stored for the scene yet, and that counts as available.
  EXPECT_TRUE(w.Game->CheckAdRewardTime(AdTimeScene::FreeUpgrade));
  w.Game->UpdateAdRewardTime(AdTimeScene::FreeUpgrade);
  // The key ends in the name of the scene, and the value is the current time in seconds, written
  // as text.
  EXPECT_EQ(w.Settings->GetString("game_ad_reward_time_FreeUpgrade"), std::to_string(w.Now()));
  EXPECT_TRUE(w.Game->CheckAdRewardTime(AdTimeScene::SettleBonus)) << "each scene has its own clock";
  w.Advance(59);
  EXPECT_FALSE(w.Game->CheckAdRewardTime(AdTimeScene::FreeUpgrade));
  w.Advance(1);
  // The limit is inclusive: 59 seconds are too few and exactly 60 are enough.
  EXPECT_TRUE(w.Game->CheckAdRewardTime(AdTimeScene::FreeUpgrade));

  // An empty or unreadable stamp counts as long ago.
  w.Settings->SetString("game_ad_reward_time_SettleBonus", "");
  EXPECT_TRUE(w.Game->CheckAdRewardTime(AdTimeScene::SettleBonus));
  w.Settings->SetString("game_ad_reward_time_SettleBonus", "soon");
  EXPECT_TRUE(w.Game->CheckAdRewardTime(AdTimeScene::SettleBonus));
}

// A stand-in questionnaire popup that accepts as soon as it opens.
class AcceptingPopup : public vengine::UIFormLogic {
 public:
  // Static because the popup is created inside the factory below, where the test gets no pointer
  // to it. The count outlives a single popup, so the test sets it to 0 before use.
  static inline int Opened = 0;
  void OnOpen(const std::any& userData) override {
    ++Opened;
    // The pointer form of any_cast gives null on a type mismatch where the other form throws. The
    // stored type has to be exactly this shared pointer; one to a derived class would not match.
    if (const auto* vo = std::any_cast<std::shared_ptr<BasePopupVo>>(&userData); vo && *vo && (*vo)->OnAccepted) {
      (*vo)->OnAccepted();
    }
  }
};

TEST(ProfileTest, QuestionnaireOpensUntilItIsAnswered) {
  // Registered before the popup is asked for, so that opening it by name creates the accepting
  // class above.
  UIExtension::RegisterPopup(
      "QuestionnairePopup", [](vengine::World& world, vengine::Transform& parent, std::string&) -> vengine::UIFormLogic* {
        return world.CreateObject("QuestionnairePopup", &parent)->AddComponent<AcceptingPopup>();
      });
  ProgressionWorld w(testing::SmallTables(), /*withUI=*/true);
  AcceptingPopup::Opened = 0;
  int accepted = 0;
  EXPECT_FALSE(w.Game->HasFinishedQuestionnaires());
  // The callback runs later, during a frame, and captures by reference, so the world and the
  // counter must still exist then. The answer has to be stored before it is called.
  w.Game->TryShowQuestionnaire([&] {
    ++accepted;
    EXPECT_TRUE(w.Game->HasFinishedQuestionnaires()) << "stored before the caller hears of it";
  });
  // The popup doesn't open within the call itself; a few frames give it time to load, open and
  // accept.
  for (int i = 0; i < 3; ++i) w.Frame();
  EXPECT_EQ(AcceptingPopup::Opened, 1);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(w.Settings->GetString("questionnaire_answer_time"), std::to_string(w.Now()));

  w.Game->TryShowQuestionnaire([&] { ++accepted; });
  for (int i = 0; i < 3; ++i) w.Frame();
  EXPECT_EQ(AcceptingPopup::Opened, 1);
  // Nothing may be pending either, otherwise an unchanged count could simply mean that the popup
  // is late.
  EXPECT_FALSE(w.UI->IsLoadingUIForm(UIExtension::PopupAssetNameOf("QuestionnairePopup")));
  EXPECT_EQ(accepted, 1);
}

TEST(ProfileTest, GuideFlagsUseThePartNames) {
  ProgressionWorld w(testing::SmallTables(), /*withUI=*/true);
  std::vector<GuidePart> completed;
  auto subscription = w.Events->Subscribe<VLM::GuideCompletedEventArgs>(
      [&](const vengine::EventSender&, const VLM::GuideCompletedEventArgs& e) { completed.push_back(e.Part); });

  EXPECT_FALSE(w.Guide->IsCompleted(GuidePart::UpgradeGuide));
  w.Guide->Complete(GuidePart::UpgradeGuide);
  // Completing a part a second time isn't filtered out: the flag stays 1, but the event is raised
  // again, so two entries are expected.
  w.Guide->Complete(GuidePart::UpgradeGuide);
  w.Frame();
  EXPECT_EQ(completed, (std::vector<GuidePart>{GuidePart::UpgradeGuide, GuidePart::UpgradeGuide}));
  EXPECT_EQ(w.Settings->GetInt("guide_UpgradeGuide"), 1);
  // The key is built from the name of the part and not from its number, so reordering the enum
  // leaves stored progress readable.
  EXPECT_FALSE(w.Settings->HasSetting("guide_2"));
  EXPECT_TRUE(w.Guide->IsCompleted(GuidePart::UpgradeGuide));

  // TryGuide shows the overlay only for a part not yet done.
  EXPECT_FALSE(w.Guide->TryGuide(GuidePart::UpgradeGuide, nullptr, true, false));
  EXPECT_FALSE(w.UI->IsLoadingUIForm(UIExtension::AssetNameOf("Guide/GuidePopup")));
  EXPECT_TRUE(w.Guide->TryGuide(GuidePart::GasGuide, nullptr, true, false));
  // Checked before another frame runs, while the overlay is still loading.
  EXPECT_TRUE(w.UI->IsLoadingUIForm(UIExtension::AssetNameOf("Guide/GuidePopup")));
  EXPECT_FALSE(w.Guide->IsCompleted(GuidePart::GasGuide)) << "done only when the overlay completes";
}

}  // namespace
}  // namespace Velmora
