/*
 * Puts a scale effect between a button's click and onClick: Bind sends the click to one of the two
 * effects, and the effect's call-back raises the signal.
 */
#include "game/ui/widgets/ButtonRebound.h"

#include "engine/ui/Button.h"
#include "game/ui/widgets/Effect.h"

namespace Velmora {

void ButtonRebound::btnClick() {
  Effect::rebound(&sceneObject(), [this] { onClick.Invoke(); });
}

void ButtonRebound::ClickQuickly() {
  Effect::ReboundImmediate(&sceneObject(), [this] { onClick.Invoke(); });
}

void ButtonRebound::Bind(vengine::Button& button, bool quickly) {
  button.onClick.AddListener([this, quickly] { quickly ? ClickQuickly() : btnClick(); });
}

}  // namespace Velmora
