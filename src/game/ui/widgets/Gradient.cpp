/*
 * Copies both colours to the text on the same object; switching off clears only its gradient flag.
 */
#include "game/ui/widgets/Gradient.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Velmora {

void Gradient::Apply(bool on) {
  auto* text = GetComponent<vengine::Text>();
  if (!text) return;
  text->gradient = on;
  if (!on) return;
  text->gradientTop = topColor;
  text->gradientBottom = bottomColor;
}

}  // namespace Velmora
