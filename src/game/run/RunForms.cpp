#include "game/run/RunForms.h"

#include <string>

#include "engine/framework/SceneComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/run/GameScene.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "game/ui/framework/UIExtension.h"

namespace Velmora {

void RegisterRunForms() {
  UIExtension::RegisterForm(std::string(UIExtension::PopupPrefix) + GamePlayTipsPopup::FormName, &GamePlayTipsPopup::Build);
  velmora::SceneComponent::RegisterSceneBuilder(AssetUtil::GetSceneAsset(Constant::Scene::Game), &BuildGameScene);
}

}  // namespace Velmora
