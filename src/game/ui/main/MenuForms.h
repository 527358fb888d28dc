#pragma once
// Registers the menu's forms: the main view and the popups of the garage, the pause and the
// tutorial.

namespace Velmora {

void RegisterMenuForms();

}  // namespace Velmora
