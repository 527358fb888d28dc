/*
 * Packs the target, the two flags, the mask scale and the callback into a shared GuidePopupVo and
 * opens the guide form in the popup group with it.
 */
#include "game/ui/GuidePopupLauncher.h"

#include <any>
#include <memory>

#include "engine/framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/ui/framework/BasePopupVo.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/guide/GuidePopup.h"

namespace Velmora {

void OpenGuidePopup(vengine::Transform* target, bool isConstraint, bool isClicked, vengine::Vector2 maskScale,
                    std::function<void()> onAccepted) {
  // Without a UI component nothing opens, and `onAccepted` is dropped without being called.
  if (!GameEntry::UI) return;
  auto vo = std::make_shared<GuidePopupVo>();
  vo->SourceTransform = target;
  vo->IsConstraint = isConstraint;
  vo->IsClicked = isClicked;
  vo->MaskScale = maskScale;
  vo->OnAccepted = std::move(onAccepted);
  UIExtension::OpenUI(*GameEntry::UI, GuidePopup::FormName, UIExtension::PopupGroup, false, false, UIExtension::PopupData(vo));
}

}  // namespace Velmora
