#include "game/app/StandardForms.h"

#include "engine/core/World.h"
#include "engine/framework/SceneComponent.h"
#include "engine/framework/UIComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/widgets/TransparentScreen.h"

namespace Velmora {
namespace {

/// A form with a name and nothing on it yet.
class BareForm : public vengine::UIFormLogic {};

void RegisterBare(const char* shortName) {
  if (vengine::UIComponent::HasFormBuilder(UIExtension::AssetNameOf(shortName))) return;
  UIExtension::RegisterForm(shortName,
                            [shortName](vengine::World& world, vengine::Transform& parent, std::string&) -> vengine::UIFormLogic* {
                              vengine::SceneObject* object = world.CreateObject(shortName, &parent);
                              return object->AddComponent<BareForm>();
                            });
}

}  // namespace

void RegisterStandardForms() {
  RegisterBare(Constant::UIForm::MainView);
  RegisterBare(Constant::UIForm::GameView);
  // The input blocker is opened by the common component under its short name and by the
  // form extension under the asset name; both get the real screen.
  vengine::UIComponent::RegisterFormBuilder(TransparentScreen::FormName, &TransparentScreen::Build);
  UIExtension::RegisterForm(TransparentScreen::FormName, &TransparentScreen::Build);
  const std::string game = AssetUtil::GetSceneAsset(Constant::Scene::Game);
  if (!vengine::SceneComponent::HasSceneBuilder(game)) {
    vengine::SceneComponent::RegisterSceneBuilder(game, [](vengine::World&, vengine::Scene&, std::string&) { return true; });
  }
}

}  // namespace Velmora
