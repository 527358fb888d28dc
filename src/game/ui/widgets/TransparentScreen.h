#pragma once
// A see-through screen in the "Mask" group that swallows every touch while it is open. The
// common component opens it as "Common/TransparentScreen" (several may be stacked) and closes
// them again.

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class TransparentScreen : public BasePopup {
 public:
  static constexpr const char* FormName = "Common/TransparentScreen";

  /// The form builder: a full-screen transparent picture that takes the hits.
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);
};

}  // namespace Velmora
