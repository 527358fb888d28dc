#include "game/ui/GuidePopupLauncher.h"

#include <any>
#include <memory>

#include "engine/framework/UIComponent.h"
#include "game/app/GameEntry.h"

namespace Velmora {

struct GuidePopupRequest {
  velmora::Vector3 GuidePoint;
  bool IsConstraint = false;
  bool IsClicked = false;
  velmora::Vector2 MaskScale{1.5f, 1.5f};
  std::function<void()> OnAccepted;
};

void OpenGuidePopup(velmora::Vector3 guidePoint, bool isConstraint, bool isClicked, velmora::Vector2 maskScale,
                    std::function<void()> onAccepted) {
  if (!GameEntry::UI) return;
  auto request = std::make_shared<GuidePopupRequest>(
      GuidePopupRequest{guidePoint, isConstraint, isClicked, maskScale, std::move(onAccepted)});
  GameEntry::UI->OpenUIForm("Guide/GuidePopup", "Popup", 50, false, std::any(request));
}

}  // namespace Velmora
