#include "game/run/RunForms.h"

#include "game/ui/GamePlayTipsPopup.h"
#include "game/ui/framework/UIExtension.h"

namespace Velmora {

void RegisterRunForms() {
  UIExtension::RegisterForm(GamePlayTipsPopup::FormName, &GamePlayTipsPopup::Build);
}

}  // namespace Velmora
