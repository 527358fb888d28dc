#pragma once
// The forms and scenes the start-up flow opens, registered under their asset names. Parts of
// the game that bring the full screens register their own builders, which replace these; a
// builder registered here only gives the flow a form with the right name and life cycle.

namespace Velmora {

void RegisterStandardForms();

}  // namespace Velmora
