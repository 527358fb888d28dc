#pragma once
// The offer to double the run's gold for a rewarded video, opened by the settlement at most
// once a minute. Watching credits through the record's OnAccepted and closes without OnClosed;
// the close button closes and runs OnClosed.

#include <memory>

#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/BasePopupVo.h"

namespace vengine {
class Button;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class SettleMultipleRewardPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "SettleMultipleRewardPopup";
  static constexpr const char* RewardGoldTextKey = "UI/Settle/RewardBonus";

  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void DoubleGet(vengine::SceneObject* clicked);
  void OnAdReward();
  void OnCloseButtonClick(vengine::SceneObject* clicked) override;

  vengine::Text* RewardText() const { return _rewardGold; }
  vengine::Button* WatchButton() const { return _btnGet; }

  void OnOpen(const std::any& userData) override;

 private:
  vengine::Text* _rewardGold = nullptr;
  vengine::Button* _btnGet = nullptr;
  std::shared_ptr<SettleMultipleRewardPopupVo> _vo;
};

}  // namespace Velmora
