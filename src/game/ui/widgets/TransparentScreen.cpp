#include "game/ui/widgets/TransparentScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

velmora::UIFormLogic* TransparentScreen::Build(velmora::World& world, velmora::Transform& parent, std::string&) {
  velmora::SceneObject* o = world.CreateObject("TransparentScreen", &parent);
  o->AddComponent<velmora::RectTransform>()->SetStretch();
  o->AddComponent<velmora::Canvas>();
  auto* blocker = o->AddComponent<velmora::Image>();
  blocker->color = velmora::Color::Clear();
  blocker->raycastTarget = true;
  auto* screen = o->AddComponent<TransparentScreen>();
  screen->isFadeIn = false;
  return screen;
}

}  // namespace Velmora
