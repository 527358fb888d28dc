#include "game/ui/main/MenuForms.h"

#include "game/app/Constant.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/main/MainView.h"

namespace Velmora {

void RegisterMenuForms() {
  UIExtension::RegisterForm(Constant::UIForm::MainView, &MainView::Build);
}

}  // namespace Velmora
