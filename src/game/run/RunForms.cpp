#include "game/run/RunForms.h"

#include <string>

#include "engine/framework/SceneComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/ProcedureHooks.h"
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
  UIExtension::RegisterForm(std::string(UIExtension::PopupPrefix) + GamePlayTipsPopup::FormName, &GamePlayTipsPopup::Build);
  UIExtension::RegisterForm(GameView::FormName, &GameView::Build);
  UIExtension::RegisterPopup(SettlePopup::FormName, &SettlePopup::Build);
  UIExtension::RegisterPopup(SettleMultipleRewardPopup::FormName, &SettleMultipleRewardPopup::Build);
  ProcedureHooks::HideGameView = [] {
    if (!GameEntry::UI) return;
    vengine::UIForm* form = UIExtension::GetUIForm(*GameEntry::UI, GameView::FormName);
    if (auto* view = form ? dynamic_cast<GameView*>(form->Logic()) : nullptr) view->Hide();
  };
  ProcedureHooks::StopVehicle = [] {
    GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
    if (VehicleEntity* vehicle = run ? run->Vehicle() : nullptr) vehicle->Stop();
  };
  ProcedureHooks::OpenSettlePopup = [](std::function<void()> onClosed) { SettlePopup::OpenForRun(std::move(onClosed)); };
  vengine::SceneComponent::RegisterSceneBuilder(AssetUtil::GetSceneAsset(Constant::Scene::Game), &BuildGameScene);
}

}  // namespace Velmora
