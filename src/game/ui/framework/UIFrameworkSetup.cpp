/*
 * Registers the shared sprites, attaches the UI groups' canvases, then creates the loading page
 * and the failure dialog in the given world; without a renderer only the sprite step is skipped
 * and the rest still runs.
 */
#include "game/ui/framework/UIFrameworkSetup.h"

#include "engine/framework/UIComponent.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIStyle.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/ui/FailureDialog.h"
#include "game/ui/framework/UGuiGroupHelper.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/widgets/LoadingPage.h"

namespace Velmora {

void UIFrameworkSetup::Install(vengine::World& world, vengine::UIComponent& ui, BuiltinDataComponent& builtinData) {
  // The style's panels, buttons and icons every screen is drawn with.
  if (vengine::Renderer* renderer = UIExtension::Renderer()) vengine::UIStyle::RegisterSprites(renderer->sprites());
  UGuiGroupHelper::AttachToGroups(ui);
  builtinData.SetLoadingPage(LoadingPage::Create(world));
  FailureDialog::Create(world);
}

}  // namespace Velmora
