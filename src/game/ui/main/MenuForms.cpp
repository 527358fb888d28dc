/*
 * Connects the names of the menu's forms with the static Build functions that create them. The
 * main view and the tutorial overlay are registered as plain forms, the others as popups. Nothing
 * is opened here.
 */
#include "game/ui/main/MenuForms.h"

#include "game/app/Constant.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/guide/GuidePopup.h"
#include "game/ui/main/MainView.h"
#include "game/ui/popups/GameExitConfirmPopup.h"
#include "game/ui/popups/GamePausedPopup.h"
#include "game/ui/popups/GameRestartConfirmPopup.h"
#include "game/ui/popups/MapPopup.h"
#include "game/ui/popups/MapUnlockPopup.h"
#include "game/ui/popups/QuestionnairePopup.h"
#include "game/ui/popups/SaveNoticePopup.h"
#include "game/ui/popups/SettingPopup.h"
#include "game/ui/popups/TipsPopup.h"
#include "game/ui/popups/VehiclePartUpgradePopup.h"
#include "game/ui/popups/VehicleUnlockPopup.h"

namespace Velmora {

// Has to run before one of these forms is opened by name. A new popup needs its own line here
// besides its class.
void RegisterMenuForms() {
  UIExtension::RegisterForm(Constant::UIForm::MainView, &MainView::Build);
  // Popups are opened elsewhere by a string, such as "SettingPopup" in MainView::OpenSetting, so a
  // change to a FormName has to be checked against those calls.
  UIExtension::RegisterPopup(VehicleUnlockPopup::FormName, &VehicleUnlockPopup::Build);
  UIExtension::RegisterPopup(VehiclePartUpgradePopup::FormName, &VehiclePartUpgradePopup::Build);
  UIExtension::RegisterPopup(MapPopup::FormName, &MapPopup::Build);
  UIExtension::RegisterPopup(MapUnlockPopup::FormName, &MapUnlockPopup::Build);
  UIExtension::RegisterPopup(GamePausedPopup::FormName, &GamePausedPopup::Build);
  UIExtension::RegisterPopup(GameExitConfirmPopup::FormName, &GameExitConfirmPopup::Build);
  UIExtension::RegisterPopup(GameRestartConfirmPopup::FormName, &GameRestartConfirmPopup::Build);
  UIExtension::RegisterPopup(TipsPopup::FormName, &TipsPopup::Build);
  UIExtension::RegisterPopup(SaveNoticePopup::FormName, &SaveNoticePopup::Build);
  UIExtension::RegisterPopup(SettingPopup::FormName, &SettingPopup::Build);
  UIExtension::RegisterPopup(QuestionnairePopup::FormName, &QuestionnairePopup::Build);
  // The tutorial overlay keeps its own name ("Guide/GuidePopup") in the popup group.
  UIExtension::RegisterForm(GuidePopup::FormName, &GuidePopup::Build);
}

}  // namespace Velmora
