/*
 * Ties the names under which a run's forms and scene are opened to the functions that build them.
 */
#include "game/run/RunForms.h"

#include <string>

#include "engine/framework/SceneComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"
#include "game/run/GameScene.h"
#include "game/vehicle/VehicleEntity.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/game/GameView.h"
#include "game/ui/settle/SettleMultipleRewardPopup.h"
#include "game/ui/settle/SettlePopup.h"

namespace Velmora {

void RegisterRunForms() {
  // Joins the popup prefix to the name itself because it goes through RegisterForm, as the
  // full-screen view does without a prefix.
  UIExtension::RegisterForm(std::string(UIExtension::PopupPrefix) + GamePlayTipsPopup::FormName, &GamePlayTipsPopup::Build);
  UIExtension::RegisterForm(GameView::FormName, &GameView::Build);
  UIExtension::RegisterPopup(SettlePopup::FormName, &SettlePopup::Build);
  UIExtension::RegisterPopup(SettleMultipleRewardPopup::FormName, &SettleMultipleRewardPopup::Build);
  // The key is the asset name from GetSceneAsset, the same form FailureDialog passes to LoadScene.
  vengine::SceneComponent::RegisterSceneBuilder(AssetUtil::GetSceneAsset(Constant::Scene::Game), &BuildGameScene);
}

}  // namespace Velmora
