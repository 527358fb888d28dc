#pragma once
// Registers the forms of a run: the in-run tips, the in-game view and the settlement popups,
// and the game scene's composition.

namespace Velmora {

void RegisterRunForms();

}  // namespace Velmora
