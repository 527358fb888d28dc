#pragma once
// The drawing materials a UI graphic can carry. Pictures have two: their own colours and the
// grey one (the disabled look, drawn from the sprite's grey variant). Texts always draw with
// their own.

namespace vengine {
class Graphic;
}

namespace Velmora {

enum class UIMaterial { Default = 0, Grey = 1 };

UIMaterial GetMaterial(const vengine::Graphic* graphic);
void SetMaterial(vengine::Graphic* graphic, UIMaterial material);

}  // namespace Velmora
