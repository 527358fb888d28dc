#pragma once
// The records an opener hands to a popup as the open call's user data. The caller creates the
// record (a shared_ptr, so the popup can keep it while it is open) and the popup reads it on
// every open that passes one; an open without a record keeps the previous one.
//
//   auto vo = std::make_shared<VehicleUnlockPopupVo>();
//   vo->VehicleId = 3;
//   vo->OnAccepted = [] { ... };
//   UIExtension::OpenPopup(*GameEntry::UI, "VehicleUnlockPopup", UIExtension::PopupData(vo));

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/GamePlayTipsPosition.h"

namespace vengine {
class Transform;
}

namespace Velmora {

class BasePopupVo {
 public:
  virtual ~BasePopupVo() = default;
  std::function<void()> OnClosed;
  std::function<void()> OnAccepted;
};

class SettlePopupVo : public BasePopupVo {};

class SettleMultipleRewardPopupVo : public BasePopupVo {
 public:
  int RewardGold = 0;
};

class VehicleUnlockPopupVo : public BasePopupVo {
 public:
  int VehicleId = 0;
  std::string VehicleName;  // already localised
  std::string VehicleDesc;  // already localised
  int UnlockGold = 0;
  std::string VehicleIcon;  // sprite name of the picture
  bool IsDefault = false;
  int UnlockType = 0;  // 1 = by gold, 2 = by rewarded ad
};

class VehiclePartUpgradePopupVo : public BasePopupVo {
 public:
  std::string VehiclePartName;  // localised
  std::string VehiclePartDesc;  // localised
  int UpgradeGold = 0;
  bool IsFreeUpgrade = false;
  /// The gold button: buys the level for UpgradeGold (OnAccepted is the video's reward).
  std::function<void()> OnUpgradeWithGold;
};

class MapUnlockPopupVo : public BasePopupVo {
 public:
  int MapId = 0;
  std::string MapName;  // localised
  std::string MapDesc;  // localised
  int UnlockGold = 0;
  std::string MapIcon;  // sprite name of the picture
};

class GuidePopupVo : public BasePopupVo {
 public:
  bool IsConstraint = true;
  bool IsClicked = true;
  vengine::Vector2 MaskScale{1.5f, 1.5f};
  /// The UI or world object to highlight.
  vengine::Transform* SourceTransform = nullptr;
};

class GamePlayTipsPopupVo : public BasePopupVo {
 public:
  std::string Content;
  float Angle = 0.0f;  // degrees
  int FontSize = 100;
  GamePlayTipsPosition TipsPosition = GamePlayTipsPosition::Center;
  bool IsAutoClosed = true;
};

}  // namespace Velmora
