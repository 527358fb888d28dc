/*
 * Builds a stretched object whose image is fully clear yet remains a raycast target, so it takes
 * hits without showing anything. The screen component is added last, has its fade-in switched off,
 * and is returned as the form.
 */
#include "game/ui/widgets/TransparentScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

vengine::UIFormLogic* TransparentScreen::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  vengine::SceneObject* o = world.CreateObject("TransparentScreen", &parent);
  o->AddComponent<vengine::RectTransform>()->SetStretch();
  o->AddComponent<vengine::Canvas>();
  auto* blocker = o->AddComponent<vengine::Image>();
  blocker->color = vengine::Color::Clear();
  blocker->raycastTarget = true;
  auto* screen = o->AddComponent<TransparentScreen>();
  screen->isFadeIn = false;
  return screen;
}

}  // namespace Velmora
