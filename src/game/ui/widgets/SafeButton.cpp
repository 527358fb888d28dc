/*
 * Raises the touch flag, then clears it through a delayed call linked to this component.
 */
#include "game/ui/widgets/SafeButton.h"

#include "engine/core/World.h"
#include "game/ui/framework/UIFormSupport.h"

namespace Velmora {

void SafeButton::touch() {
  isTouching = true;
  world().tweens().DelayedCall(GuardTime, [this] { isTouching = false; }, true)->SetLink(UIFormSupport::LinkOf(*this));
}

}  // namespace Velmora
